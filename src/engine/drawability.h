#pragma once

#include "model/rugdesign.h"

#include <optional>
#include <string>

// The most pieces of strip a drawing may take. A 100 by 200 inch rug at 20 picks per inch with
// short segments takes about two million; a design past this limit would freeze the window.
inline constexpr double kMostPieces = 100'000'000;

// Why the design cannot be drawn, as one sentence that tells the weaver what to change, or
// nothing when it can: values that are no numbers, a width, length, picks per inch, ratio or
// segment size not above 0, no segments, a shwoosh so far below 0 that the repeats shrink to
// nothing before the rug is full, or more pieces than kMostPieces.
std::optional<std::string> DrawingProblem(const RugDesign& design);

// Whether the rug's outline can be drawn: its width and length are numbers above 0.
bool HasOutline(const RugDesign& design);
