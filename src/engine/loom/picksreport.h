#pragma once

#include "engine/loom/picklist.h"
#include "engine/plan/planreport.h"
#include "model/fabrics.h"

#include <string>
#include <vector>

// The picks listed, in words and as CSV: one place for every way the pick list is written.

// "pick 39 to the right: color 9 from 0 in to 10 in", a line for each stretch, then one for
// each join of the pick.
std::string PicksText(const std::vector<PickLine>& lines, PlanUnits units, const Fabrics& fabrics);
// The lines of one pick.
std::string PickText(const PickLine& line, PlanUnits units, const Fabrics& fabrics);

// "pick,direction,color,from,to" and a row for each stretch, its measures to a hundredth.
std::string PicksCsv(const std::vector<PickLine>& lines, PlanUnits units);
// The header row, and the rows of one pick.
inline constexpr const char* kPicksCsvHeader = "pick,direction,color,from,to\n";
std::string PickCsv(const PickLine& line, PlanUnits units);
