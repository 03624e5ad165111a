/*
 * Counts filled boxes without drawing them, ignoring position and color.
 */
#include "countingsurface.h"

void CountingSurface::FilledBox(float, float, float, float, Rgb) {
    ++boxes;
}
