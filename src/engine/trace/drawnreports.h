#pragma once

#include "engine/trace/drawrug.h"

#include <optional>
#include <ostream>
#include <string>
#include <vector>

// What the drawing tells in words, as the command line and the web page give it alike.

// The summary lines the drawing prints under the rug; nothing, with the one line that says why
// in `problem`, when it cannot be drawn.
std::optional<std::vector<std::string>> SummaryLines(const RugDesign& design, std::string& problem);

// Every box of the drawing at `place`, written to `out` as it is drawn ("O x1 y1 x2 y2",
// "F x1 y1 x2 y2 C"): the fault where the drawing stopped on one, and whether writing to `out`
// failed (the drawing stops then, since nothing after could reach it).
struct BoxesListed {
    std::optional<DrawingFault> fault;
    bool writeFailed = false;
};
BoxesListed ListBoxes(const RugDesign& design, const DeviceTransform& place, std::ostream& out);
