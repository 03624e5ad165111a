#pragma once

#include "engine/trace/drawingsurface.h"
#include "model/fabrics.h"
#include "model/rugdesign.h"

#include <vector>

// The palette numbers the design's segments are drawn in, each once, in the order the segments
// first use them. Numbers without a palette color (0, 65 and up, text) are left out.
std::vector<int> ColorsUsed(const RugDesign& design);

// The legend of a printed design: under the heading "Fabrics", one row for each color the
// design uses that has a fabric, its swatch in the color drawn and "9  blue denim", from (x, y)
// down. Draws nothing when no color used has a fabric.
void DrawFabricLegend(const RugDesign& design, const Fabrics& fabrics, DrawingSurface& page,
                      float x, float y);
