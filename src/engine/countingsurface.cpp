/*
 * Counts the boxes it is given without drawing them.
 */
#include "countingsurface.h"

void CountingSurface::FilledBox(float, float, float, float, Rgb) {
    ++boxes;
}

void CountingSurface::FilledBoxes(const SurfaceBox*, std::size_t count) {
    boxes += static_cast<double>(count);
}
