#pragma once

#include "engine/trace/drawingsurface.h"
#include "engine/trace/drawrug.h"
#include "model/fabrics.h"
#include "model/rugdesign.h"

#include <optional>
#include <string>

// Draws the whole design on a printed page: first the rug and its summary lines as the design
// view places them (the summary in 10 points), then the panel of current values as rows that
// follow each other from y = 500, the segment bar, and under it the legend of the fabrics when
// the colors used have any. Gives the reason when the rug could not be drawn (the panel is
// printed all the same). The design is as it was afterwards. `stop` counts the picks laid, and
// ends the laying when asked.
std::optional<std::string> DrawPrintedPage(RugDesign& design, const Fabrics& fabrics,
                                           DrawingSurface& page, const DrawingStop* stop = nullptr);
