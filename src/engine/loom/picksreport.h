#pragma once

#include "engine/loom/picklist.h"
#include "engine/plan/planreport.h"
#include "model/fabrics.h"

#include <functional>
#include <optional>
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

// The pick list of picks `first` to `last` as the command line and the page write it: in words or
// as CSV (its header before the first row), each piece of text handed to `write` as its pick is
// laid, so that a rug of millions of picks is listed in the memory of one. The fault where the
// laying stopped on one; `listed` counts the picks written.
std::optional<std::string> WritePickList(const RugDesign& design, long first, long last,
                                         PlanUnits units, const Fabrics& fabrics, bool csv,
                                         const std::function<void(const std::string&)>& write,
                                         long& listed, const DrawingStop* stop = nullptr);
