#pragma once

#include "engine/plan/cuttingplan.h"

#include <optional>
#include <string>

// Units the plan is told in: inches, or centimeters (2.54 to the inch).
enum class PlanUnits { Inches, Centimeters };

// "The fabrics on hand make a rug of this design up to 23 in long", naming the colors the fabric
// file gives no amount of, which it counts as none.
std::string LongestRugText(const CuttingPlan& plan, PlanUnits units);

// "Warp: 288 ends (12 an inch), each 69.6 in: the rug's length, 10% take-up, 6 in of fringe at
// each end and 18 in of loom waste; 556.8 yd of warp yarn in all."
std::string WarpText(const CuttingPlan& plan, PlanUnits units);

// "Each strip: its repeat, 10% for take-up and 1.5 in for its join (sewn on the bias)." The
// take-up: a pick goes over and under the warp and turns at the selvedges, so it takes more
// strip than the rug is wide.
std::string StripAllowanceText(const CuttingPlan& plan, PlanUnits units);

// "Sample and headers: 6 in of sample and 1 in of header at each end, 32 picks: 32 strips like
// the first, the banner's first."
std::string ExtraStripsText(const CuttingPlan& plan, PlanUnits units);

// How a band narrower than the fabric is cut: ", in 7 lengths of 14 in (9 strips each) cut at
// widths 3.05, 3.95, ... in as the band tapers, joined end to end between strips".
std::string LengthsText(const PlanBand& band, PlanUnits units);

// "The rags weigh 1.23 kg (2.71 lb), not counting color 33, which the fabric file gives no weight
// of.", or the empty text when it gives none.
std::string WeightText(const CuttingPlan& plan);

// "Strip joins: 143 of the 143 fall within 1 in of a selvedge, at the end of picks 1, 2, 3, 4,
// 5 and more: sew those flat and trim their allowance close, so the edge stays straight and
// strong." or "Strip joins: none of the 58 falls within 1 in of a selvedge."
std::string SelvedgeJoinsText(const CuttingPlan& plan, PlanUnits units);

// The plan as lines of text: the banner, its bands, the fabric per color and every strip.
std::string PlanText(const CuttingPlan& plan, PlanUnits units);

// The plan as CSV: one header line, then one row per band, per color and per strip; the first
// column says which. Lengths in the given units, areas in their squares.
std::string PlanCsv(const CuttingPlan& plan, PlanUnits units);

// The plan of `design` cut by `options` from `fabrics`, as the command line and the page give
// it: its text, or its CSV; nothing, with the reason in `problem`, when it cannot be planned.
std::optional<std::string> PlanReport(const RugDesign& design, const PlanOptions& options,
                                      const Fabrics& fabrics, PlanUnits units, bool csv,
                                      std::string& problem);

// A number with at most `decimals` decimals and no trailing zeros, whatever the locale. From 1e15
// up, where fixed notation would claim digits that double precision does not hold (and soon would
// not fit at all), the number takes an exponent: "1.5e+62".
std::string Amount(double value, int decimals);

// A length in the units: inches as they are, or centimeters.
double InUnits(double inches, PlanUnits units);
// An amount given in `units`, in inches.
double FromUnits(double amount, PlanUnits units);

// A length for the weaver: the number in the units, to two decimals at most, and the unit.
std::string PlanLength(double inches, PlanUnits units);

// A length of fabric as it is bought: the length in the units with yards or meters beside it,
// "72 in (2 yd)", "182.88 cm (1.83 m)".
std::string FabricLength(double inches, PlanUnits units);

// A length of fabric rounded up, never down, to what a shop sells: an eighth of a yard (4.5 in),
// or 10 cm. In inches.
double ShopLength(double inches, PlanUnits units);

// A length of fabric needed as a shop sells it: rounded up by ShopLength, "58.5 in (1.625 yd)",
// "140 cm (1.4 m)".
std::string BoughtLength(double inches, PlanUnits units);

// Where a color's fabric is bought at a width of its own (what is on hand says it), that width:
// ", of its own width 60 in"; nothing where it is the plan's.
std::string OwnWidthText(const PlanColor& color, const CuttingPlan& plan, PlanUnits units);

// A color of the plan as the weaver knows it: "color 9 (blue denim)", or "color 9" unnamed.
std::string ColorCalled(int color, const std::string& fabric);
