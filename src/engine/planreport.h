#pragma once

#include "cuttingplan.h"

#include <string>

// Units the plan is told in: inches, or centimeters (2.54 to the inch).
enum class PlanUnits { Inches, Centimeters };

// The plan as lines of text: the banner, its bands, the fabric per color and every strip.
std::string PlanText(const CuttingPlan& plan, PlanUnits units);

// The plan as CSV: one header line, then one row per band, per color and per strip; the first
// column says which. Lengths in the given units, areas in their squares.
std::string PlanCsv(const CuttingPlan& plan, PlanUnits units);

// A length for the weaver: the number in the units, to two decimals at most, and the unit.
std::string PlanLength(double inches, PlanUnits units);
