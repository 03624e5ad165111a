#pragma once

#include "engine/trace/drawingsurface.h"

// A surface that draws nothing and counts what it is handed: what remains of a drawing on it is
// the arithmetic the design itself requires. Benchmarks measure against it, and fuzz targets
// check the work a drawing takes.
class CountingSurface final : public DrawingSurface {
public:
    void Clear() override {}
    float CurrentX() const override { return m_x; }
    float CurrentY() const override { return m_y; }
    void SetCurrentX(float x) override { m_x = x; }
    void SetCurrentY(float y) override { m_y = y; }
    void PrintText(std::string_view) override { ++texts; }
    void EndLine() override {
        m_x = 0;
        m_y += LineHeight();
    }
    float LineHeight() const override { return 266; }
    void SetFontSize(float) override {}
    void SetItalic(bool) override {}
    void SetForeColor(Rgb) override {}
    void BoxOutline(float, float, float, float) override { ++outlines; }
    // Out of line, as a real surface's is: the count of a drawing's cost includes the call.
    void FilledBox(float x1, float y1, float x2, float y2, Rgb color) override;

    double boxes = 0;
    int outlines = 0;
    int texts = 0;

private:
    float m_x = 0;
    float m_y = 0;
};
