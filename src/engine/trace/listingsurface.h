#pragma once

#include "engine/trace/drawingsurface.h"
#include "engine/trace/drawrug.h"

#include <ostream>
#include <string>
#include <vector>

// A surface that keeps a list of what is drawn on it instead of pixels: the lines of text as
// printed (items joined, texts unchanged) and, when given a stream, every box as a line of text.
// The command-line tool lists drawings with it, and tests read it.
//
// Text widths and line heights follow a fixed rule (a character is 0.55 em wide, a line 1.11 em
// high), close to the window's font, so positions that depend on them are plausible but not the
// window's own.
class ListingSurface final : public DrawingSurface {
public:
    struct Text {
        float x = 0;
        float y = 0;
        std::string text;
        float points = 12;
        bool italic = false;
        Rgb color = kBlack;
    };

    // What becomes of the boxes drawn: kept in Boxes(), or passed over, so that a listing of the
    // text alone takes the same memory whatever the rug's size.
    enum class BoxKeeping { Keep, Drop };

    explicit ListingSurface(BoxKeeping keeping = BoxKeeping::Keep)
        : m_keepBoxes(keeping == BoxKeeping::Keep) {}

    // Every box is written to `boxes` as it is drawn ("O x1 y1 x2 y2" for an outline,
    // "F x1 y1 x2 y2 C" for a filled box, coordinates in their shortest exact form) and none is
    // kept. The lines reach the stream in large writes: at FlushBoxes, and at the end.
    explicit ListingSurface(std::ostream* boxes)
        : m_boxStream(boxes), m_keepBoxes(false), m_buffer(1 << 16), m_at(m_buffer.data()) {}
    ~ListingSurface() override;
    ListingSurface(const ListingSurface&) = delete;
    ListingSurface& operator=(const ListingSurface&) = delete;

    // Writes the lines of the boxes drawn so far to the stream.
    void FlushBoxes();
    // Asks `stop` to end the drawing as soon as a write to the stream fails: nothing drawn after
    // that could reach it.
    void StopOnWriteFailure(DrawingStop& stop) { m_stopOnFailure = &stop; }
    // Whether a write to the stream has failed; nothing more is written once one has.
    bool WriteFailed() const { return m_writeFailed; }

    struct Box {
        bool filled = false;
        float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        Rgb color = kBlack;
        friend bool operator==(const Box&, const Box&) = default;
    };

    const std::vector<Text>& Texts() const { return m_texts; }
    const std::vector<Box>& Boxes() const { return m_boxes; }
    // Every line ended so far, its items joined as printed.
    const std::vector<std::string>& Lines() const { return m_lines; }
    int Clears() const { return m_clears; }

    void Clear() override;
    float CurrentX() const override { return m_x; }
    float CurrentY() const override { return m_y; }
    void SetCurrentX(float x) override { m_x = x; }
    void SetCurrentY(float y) override { m_y = y; }
    void PrintText(std::string_view text) override;
    void EndLine() override;
    float LineHeight() const override;
    void SetFontSize(float points) override { m_points = points; }
    void SetItalic(bool italic) override { m_italic = italic; }
    void SetForeColor(Rgb color) override { m_foreColor = color; }
    void BoxOutline(float x1, float y1, float x2, float y2) override;
    void FilledBox(float x1, float y1, float x2, float y2, Rgb color) override;

    float Points() const { return m_points; }
    bool Italic() const { return m_italic; }

private:
    void WriteBox(char kind, float x1, float y1, float x2, float y2, const Rgb* color);

    std::ostream* m_boxStream = nullptr;
    DrawingStop* m_stopOnFailure = nullptr;
    bool m_writeFailed = false;
    bool m_keepBoxes = true;
    std::vector<char> m_buffer;
    char* m_at = nullptr;
    std::vector<Text> m_texts;
    std::vector<Box> m_boxes;
    std::vector<std::string> m_lines;
    std::string m_line;
    int m_clears = 0;
    float m_x = 0;
    float m_y = 0;
    float m_points = 12;
    bool m_italic = false;
    Rgb m_foreColor = kBlack;
};
