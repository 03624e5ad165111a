/*
 * Records drawing calls instead of painting them. Text is stored with the pen position and font
 * state current when printed, and also joined into a line that EndLine closes. Boxes go to a list,
 * to a buffered stream, or nowhere, depending on the constructor used.
 */
#include "listingsurface.h"

#include "model/numberchars.h"

#include <charconv>

namespace {

constexpr float kTwipsPerPoint = 20;
constexpr float kCharacterWidthEm = 0.55f;
constexpr float kLineHeightEm = 1.11f;

} // namespace

void ListingSurface::Clear() {
    ++m_clears;
    m_x = 0;
    m_y = 0;
}

void ListingSurface::PrintText(std::string_view text) {
    m_texts.push_back({m_x, m_y, std::string(text), m_points, m_italic, m_foreColor});
    m_line += text;
    // The width counts bytes: 10 of them at 12 points advance the pen 10 * 0.55 * 12 * 20 = 1320
    // twips.
    m_x += static_cast<float>(text.size()) * kCharacterWidthEm * m_points * kTwipsPerPoint;
}

void ListingSurface::EndLine() {
    m_lines.push_back(std::move(m_line));
    // A moved-from string has an unspecified value, so it is emptied before the next line is
    // joined.
    m_line.clear();
    m_x = 0;
    m_y += LineHeight();
}

float ListingSurface::LineHeight() const {
    return kLineHeightEm * m_points * kTwipsPerPoint;
}

// Writes out what is still buffered, so the stream must outlive this surface.
ListingSurface::~ListingSurface() {
    FlushBoxes();
}

void ListingSurface::FlushBoxes() {
    if (m_boxStream && !m_writeFailed && m_at != m_buffer.data()) {
        m_boxStream->write(m_buffer.data(), m_at - m_buffer.data());
        if (!*m_boxStream) {
            m_writeFailed = true;
            if (m_stopOnFailure)
                m_stopOnFailure->Request();
        }
    }
    // The buffer is emptied even after a failed write: later boxes are dropped, but WriteBox still
    // finds room.
    m_at = m_buffer.data();
}

void ListingSurface::BoxOutline(float x1, float y1, float x2, float y2) {
    if (m_keepBoxes)
        m_boxes.push_back({false, x1, y1, x2, y2, m_foreColor});
    if (m_boxStream)
        WriteBox('O', x1, y1, x2, y2, nullptr);
}

void ListingSurface::FilledBox(float x1, float y1, float x2, float y2, Rgb color) {
    if (m_keepBoxes)
        m_boxes.push_back({true, x1, y1, x2, y2, color});
    if (m_boxStream)
        WriteBox('F', x1, y1, x2, y2, &color);
}

void ListingSurface::WriteBox(char kind, float x1, float y1, float x2, float y2, const Rgb* color) {
    // A rug lists millions of boxes: they are formatted straight into a buffer, which goes to
    // the stream in large writes.
    constexpr std::ptrdiff_t kLongestLine = 2 + 4 * 16 + 12;
    char* const end = m_buffer.data() + m_buffer.size();
    // Room for a whole line is ensured first: 2 + 64 + 12 = 78 bytes, covering kind, newline, four
    // spaced coordinates and a spaced color.
    if (end - m_at < kLongestLine)
        FlushBoxes();
    char* at = m_at;
    *at++ = kind;
    for (const float value : {x1, y1, x2, y2}) {
        *at++ = ' ';
        at = ShortestChars(at, end, value);
    }
    if (color) {
        *at++ = ' ';
        at = std::to_chars(at, end, *color).ptr;
    }
    *at++ = '\n';
    m_at = at;
}
