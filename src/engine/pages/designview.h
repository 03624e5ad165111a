#pragma once

#include "engine/trace/drawingsurface.h"
#include "engine/trace/drawrug.h"
#include "model/rugdesign.h"

#include <optional>
#include <string>

// Clears the surface and draws the design view: the panel of current values (each row level
// with the red button that edits it), the segment bar showing one repeat to scale, and the rug
// with its summary lines. Gives the reason when the rug could not be drawn. `stop` may end the
// drawing between picks (the reason then says it was stopped).
std::optional<std::string> ShowDesign(RugDesign& design, DrawingSurface& surface,
                                      const DrawingStop* stop = nullptr);
// The same, with the design prepared already.
std::optional<std::string> ShowDesign(RugDesign& design, const PreparedRug& rug,
                                      DrawingSurface& surface, const DrawingStop* stop = nullptr);

// Clears the surface and draws what the design view shows before the rug: the panel of current
// values and the segment bar. The font is 12 points upright afterwards.
void DrawDesignPanel(const RugDesign& design, DrawingSurface& surface);

// Draws the segment bar: each segment a box in its palette color, 35 twips per percent from
// x = 600 between y = 3800 and 4100, its size printed above at y = 3500 and its color number
// below at y = 4200, both starting 175 twips left of the segment's middle.
void DrawSegmentBar(const RugDesign& design, DrawingSurface& surface);
