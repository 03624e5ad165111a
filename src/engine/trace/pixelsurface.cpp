/*
 * Picks go straight to the averager, which is built on the same picture as this surface; the
 * surface itself only whitens pixels and moves a cursor.
 */
#include "pixelsurface.h"

#include <algorithm>

PixelSurface::PixelSurface(PixelRows picture, double twipsPerPixel)
    : m_picture(picture),
      m_averager(picture, PicturePlace{0, 0, 1 / twipsPerPixel, 1 / twipsPerPixel, 1}) {}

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
