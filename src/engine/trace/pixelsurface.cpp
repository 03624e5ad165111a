#include "pixelsurface.h"

#include <algorithm>

PixelSurface::PixelSurface(PixelRows picture, double twipsPerPixel)
    : m_picture(picture), m_perTwip(1 / twipsPerPixel), m_averager(picture, 1) {}

void PixelSurface::Finish() {
    m_averager.Finish();
}

void PixelSurface::Clear() {
    for (int row = 0; row < m_picture.height; ++row)
        std::fill_n(m_picture.pixels + row * m_picture.stride, m_picture.width, 0xffffffffu);
    m_x = m_y = 0;
}

void PixelSurface::EndLine() {
    m_x = 0;
    m_y += kLineHeight;
}

bool PixelSurface::ShowsPick(float y1, float y2) {
    return m_averager.CoversRows(y1 * m_perTwip, y2 * m_perTwip);
}

void PixelSurface::TakePick(float y1, float y2, const PickPiece* pieces, std::size_t count) {
    m_averager.AddPick(y1 * m_perTwip, y2 * m_perTwip, pieces, count, 0, m_perTwip);
}
