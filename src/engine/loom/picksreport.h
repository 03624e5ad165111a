#pragma once

#include "engine/loom/picklist.h"
#include "engine/plan/planreport.h"
#include "model/fabrics.h"

#include <string>

// The picks listed, in words and as CSV, one pick at a time as they are laid: one place for every
// way the pick list is written.

// "pick 39 to the right: color 9 from 0 in to 10 in", a line for each stretch of the pick, then
// one for each join in it.
std::string PickText(const PickLine& line, PlanUnits units, const Fabrics& fabrics);

// The CSV's header, "pick,direction,color,from,to", and a pick's rows: one for each stretch, its
// measures to a hundredth.
inline constexpr const char* kPicksCsvHeader = "pick,direction,color,from,to\n";
std::string PickCsv(const PickLine& line, PlanUnits units);
