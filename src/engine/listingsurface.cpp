/*
 * Records text runs, finished lines and boxes. Text moves a cursor in twips, which EndLine returns
 * to the left and lowers. Boxes bring their own coordinates and may go to memory, a stream or
 * both.
 */
#include "listingsurface.h"

#include <charconv>

namespace {

constexpr float kTwipsPerPoint = 20;
constexpr float kCharacterWidthEm = 0.55f;
constexpr float kLineHeightEm = 1.11f;

} // namespace

std::string ShortestFloatText(float value) {
    char buffer[32];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, end);
}

// The cursor returns to the origin, but what was recorded stays.
void ListingSurface::Clear() {
    ++m_clears;
    m_x = 0;
    m_y = 0;
}

void ListingSurface::PrintText(std::string_view text) {
    m_texts.push_back({m_x, m_y, std::string(text), m_points, m_italic, m_foreColor});
    m_line += text;
    // An estimated width: 10 characters at 10 points advance 1100 twips.
    m_x += static_cast<float>(text.size()) * kCharacterWidthEm * m_points * kTwipsPerPoint;
}

void ListingSurface::EndLine() {
    m_lines.push_back(std::move(m_line));
    // A moved-from string has unspecified contents, hence the clear.
    m_line.clear();
    m_x = 0;
    m_y += LineHeight();
}

float ListingSurface::LineHeight() const {
    return kLineHeightEm * m_points * kTwipsPerPoint;
}

void ListingSurface::BoxOutline(float x1, float y1, float x2, float y2) {
    Add({false, x1, y1, x2, y2, m_foreColor});
}

void ListingSurface::FilledBox(float x1, float y1, float x2, float y2, Rgb color) {
    Add({true, x1, y1, x2, y2, color});
}

void ListingSurface::Add(const Box& box) {
    if (m_keepBoxes)
        m_boxes.push_back(box);
    if (!m_boxStream)
        return;
    std::ostream& out = *m_boxStream;
    out << (box.filled ? 'F' : 'O') << ' ' << ShortestFloatText(box.x1) << ' '
        << ShortestFloatText(box.y1) << ' ' << ShortestFloatText(box.x2) << ' '
        << ShortestFloatText(box.y2);
    // An outline's color is left out of the stream, though the kept box has it.
    if (box.filled)
        out << ' ' << box.color;
    out << '\n';
}
