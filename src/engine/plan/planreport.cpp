/*
 * Turns a cutting plan into readable lines or CSV rows. PlanReport makes the plan and hands it to
 * PlanText or PlanCsv, which only read it. Lengths and areas stay in inches and square inches
 * until they are printed: InUnits or AreaInUnits converts them and Amount writes the digits.
 * PlanText joins the output of small builders, of which some return whole sentences and others
 * fragments that bring their own leading comma, so the caller adds line ends and indents. No state
 * is kept between calls.
 */
#include "planreport.h"

#include "model/displaytext.h"
#include "model/numberchars.h"
#include "model/units.h"

#include <cmath>
#include <string_view>

namespace {

// An area takes the factor twice, once for each side: 1 square inch is 2.54 * 2.54 = 6.4516 square
// centimeters. InUnits would convert it wrongly.
double AreaInUnits(double squareInches, PlanUnits units) {
    return units == PlanUnits::Centimeters
               ? squareInches * kCentimetersPerInch * kCentimetersPerInch
               : squareInches;
}

const char* Unit(PlanUnits units) {
    return units == PlanUnits::Centimeters ? "cm" : "in";
}

// A field of CSV as spreadsheets read it: quoted, its quotes doubled, when it holds a comma, a
// quote or a line end. A fabric named "=HYPERLINK(...)" or "+1" would be run by a spreadsheet
// as a formula: such a name starts with an apostrophe, which spreadsheets read as "this is text".
std::string CsvField(const std::string& name) {
    const bool formula =
        !name.empty() && std::string_view("=+-@\t\r").find(name[0]) != std::string_view::npos;
    const std::string text = formula ? "'" + name : name;
    // A name given the apostrophe is quoted in every case, even with no comma in it: =A1 is
    // written as "'=A1". Other names are quoted only when a character in them would break the row.
    if (!formula && text.find_first_of(",\"\r\n") == std::string::npos)
        return text;
    std::string quoted = "\"";
    // Inside a quoted field a quote is written twice, so that it does not end the field: 12" wide
    // becomes "12"" wide".
    for (const char c : text)
        quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

std::string Area(double squareInches, PlanUnits units) {
    return Amount(AreaInUnits(squareInches, units), 2) + " sq " + Unit(units);
}

} // namespace

std::string Amount(double value, int decimals) {
    constexpr double kLargestFixed = 1e15;
    constexpr int kSignificantDigits = 15;
    char buffer[64];
    // Written as a negated "less than" so that NaN, which compares false with everything, takes
    // this branch along with infinities and huge values. What goes on to fixed notation then has
    // at most 16 digits before the point, which leaves ample room in the buffer for the few
    // decimals asked for here.
    if (!(std::fabs(value) < kLargestFixed)) {
        char* const end = GeneralChars(buffer, buffer + sizeof buffer, value, kSignificantDigits);
        return end ? std::string(buffer, end) : std::string("?");
    }
    char* const end = FixedChars(buffer, buffer + sizeof buffer, value, decimals);
    if (!end)
        return "?";
    std::string text(buffer, end);
    // Zeros are dropped only behind a decimal point. Without this check a whole number asked for
    // at 0 decimals would shrink, 100 to 1. With it, 1.50 becomes 1.5, and 2.00 loses its zeros
    // and then its point.
    if (text.find('.') != std::string::npos) {
        while (text.back() == '0')
            text.pop_back();
        if (text.back() == '.')
            text.pop_back();
    }
    // A small negative value such as -0.001 at two decimals rounds to -0.00, which the trimming
    // leaves as "-0"; the sign is dropped here.
    return text == "-0" ? "0" : text;
}

double InUnits(double inches, PlanUnits units) {
    return units == PlanUnits::Centimeters ? inches * kCentimetersPerInch : inches;
}

double FromUnits(double amount, PlanUnits units) {
    return units == PlanUnits::Centimeters ? amount / kCentimetersPerInch : amount;
}

std::string PlanLength(double inches, PlanUnits units) {
    return Amount(InUnits(inches, units), 2) + " " + Unit(units);
}

namespace {

// A length with yards or meters beside it, these to `decimals` decimals at most.
std::string WithYardsOrMeters(double inches, PlanUnits units, int decimals) {
    constexpr double kInchesPerYard = 36;
    constexpr double kCentimetersPerMeter = 100;
    // Worked from the unrounded length, not from the number PlanLength prints, so the rounding of
    // the first figure does not carry into the second.
    const std::string bought =
        units == PlanUnits::Centimeters
            ? Amount(InUnits(inches, units) / kCentimetersPerMeter, decimals) + " m"
            : Amount(inches / kInchesPerYard, decimals) + " yd";
    return PlanLength(inches, units) + " (" + bought + ")";
}

} // namespace

std::string FabricLength(double inches, PlanUnits units) {
    return WithYardsOrMeters(inches, units, 2);
}

// Rounds up first and formats after, so both figures tell the shop's length: 50 in is 11.1 eighths
// of a yard, is raised to 12, and reads "54 in (1.5 yd)".
std::string BoughtLength(double inches, PlanUnits units) {
    // Eighths of a yard take three decimals: 1.625 yd.
    return WithYardsOrMeters(ShopLength(inches, units), units, 3);
}

double ShopLength(double inches, PlanUnits units) {
    // Rounded up from a hair below, so that a length that is already whole stays as it is.
    constexpr double kEighthYard = 4.5;
    // The step is held in inches, about 3.937, because this function takes and returns inches
    // whatever the units.
    constexpr double kTenCentimeters = 10 / kCentimetersPerInch;
    const double unit = units == PlanUnits::Centimeters ? kTenCentimeters : kEighthYard;
    // 13.5 in is 3 eighths and stays 13.5; 13.6 in is 3.02 eighths and becomes 4, which is 18 in.
    // The hair also absorbs rounding errors of division and summing that would otherwise add a
    // whole step. A length of zero comes out as negative zero, which Amount prints as "0".
    return std::ceil(inches / unit - 1e-9) * unit;
}

std::string ColorCalled(int color, const std::string& fabric) {
    std::string called = "color " + std::to_string(color);
    return fabric.empty() ? called : called + " (" + fabric + ")";
}

std::string LengthsText(const PlanBand& band, PlanUnits units) {
    std::string text = ", in " + std::to_string(band.lengths) + " lengths of " +
                       PlanLength(band.lengthToCut, units) + " (" +
                       std::to_string(band.stripsPerLength) + " strips each)";
    const auto& widths = band.lengthWidths;
    // The widths are compared exactly with the band's cut width. One that differs is enough to
    // list them all, including those that equal it; a band whose lengths share the cut width gets
    // no list.
    if (std::any_of(widths.begin(), widths.end(), [&](double w) { return w != band.cutWidth; })) {
        text += " cut at widths ";
        for (std::size_t k = 0; k < widths.size(); ++k)
            text += (k > 0 ? ", " : "") + Amount(InUnits(widths[k], units), 2);
        text += std::string(" ") + Unit(units) + " as the band tapers";
    }
    return text + ", joined end to end between strips";
}

std::string StripAllowanceText(const CuttingPlan& plan, PlanUnits units) {
    const PlanOptions& o = plan.options;
    return "Each strip: its repeat, " + Amount(o.loom.takeUp * 100, 1) + "% for take-up and " +
           PlanLength(JoinAllowance(o, plan.stripWidth), units) + " for its join (" +
           JoinMethodName(o) + ").";
}

// Returns empty text when the widths are equal, so the caller can append the result without a test
// of its own.
std::string OwnWidthText(const PlanColor& color, const CuttingPlan& plan, PlanUnits units) {
    return color.fabricWidth != plan.options.fabricWidth
               ? ", of its own width " + PlanLength(color.fabricWidth, units)
               : std::string();
}

// Meant for a plan that holds a longest rug, which PlanText checks before calling. Without one the
// sentence would say "up to 0 in".
std::string LongestRugText(const CuttingPlan& plan, PlanUnits units) {
    std::string text = "The fabrics on hand make a rug of this design up to " +
                       PlanLength(plan.longestRug.value_or(0), units) + " long";
    if (plan.colorsWithoutAmount.empty())
        return text + ".";
    std::string colors;
    for (int color : plan.colorsWithoutAmount)
        colors += (colors.empty() ? "" : ", ") + std::to_string(color);
    return text + ", counting none of color" + (plan.colorsWithoutAmount.size() > 1 ? "s " : " ") +
           colors + ", which the fabric file gives no amount of.";
}

// The ends, their length and the yarn are taken from the plan and not worked out again here; the
// options only supply the parts named in the explanation. The yarn is told by FabricLength, so it
// is not rounded up to what a shop sells.
std::string WarpText(const CuttingPlan& plan, PlanUnits units) {
    const PlanOptions& o = plan.options;
    return "Warp: " + std::to_string(plan.warp.ends) + " ends (" + Amount(o.loom.endsPerInch, 2) +
           " an inch), each " + PlanLength(plan.warp.length, units) + ": " +
           (plan.extraStrips > 0 ? "the rug's length with its sample and headers, "
                                 : "the rug's length, ") +
           Amount(o.loom.warpTakeUp * 100, 1) + "% take-up, " + PlanLength(o.loom.fringe, units) +
           " of fringe at each end and " + PlanLength(o.loom.loomWaste, units) +
           " of loom waste; " + FabricLength(plan.warp.yarn, units) + " of warp yarn in all.";
}

std::string ExtraStripsText(const CuttingPlan& plan, PlanUnits units) {
    const PlanOptions& o = plan.options;
    return "Sample and headers: " + PlanLength(o.loom.sample, units) + " of sample and " +
           PlanLength(o.loom.headers, units) + " of header at each end, " +
           std::to_string(plan.extraPicks) + " picks: " + std::to_string(plan.extraStrips) +
           " strips like the first, the banner's first.";
}

std::string WeightText(const CuttingPlan& plan) {
    constexpr double kGramsPerPound = 453.59237;
    double grams = 0;
    std::string without;
    int withoutCount = 0;
    for (const PlanColor& color : plan.colors) {
        // A color without a weight adds nothing to the sum, and its number goes into the list, so
        // that the total is not taken for the whole.
        grams += color.grams.value_or(0);
        if (!color.grams) {
            without += (without.empty() ? "" : ", ") + std::to_string(color.color);
            ++withoutCount;
        }
    }
    // Also true for a plan with no colors, where both counts are 0. PlanText leaves the line out
    // when the text is empty.
    if (withoutCount == static_cast<int>(plan.colors.size()))
        return {};
    // Below 1000 g the weight is told in whole grams, from there up in kilograms to two decimals:
    // 450 g reads "450 g (0.99 lb)".
    std::string text = "The rags weigh " +
                       (grams >= 1000 ? Amount(grams / 1000, 2) + " kg" : Amount(grams, 0) + " g") +
                       " (" + Amount(grams / kGramsPerPound, 2) + " lb)";
    if (withoutCount > 0)
        text += ", not counting color" + std::string(withoutCount > 1 ? "s " : " ") + without +
                ", which the fabric file gives no weight of";
    return text + ".";
}

std::string SelvedgeJoinsText(const CuttingPlan& plan, PlanUnits units) {
    const std::string near = " within " + PlanLength(kNearSelvedge, units) + " of a selvedge";
    if (plan.selvedgeJoins == 0)
        return "Strip joins: none of the " + std::to_string(plan.joins) + " falls" + near + ".";
    std::string picks;
    for (std::size_t i = 0; i < plan.selvedgeJoinPicks.size(); ++i)
        picks += (i == 0 ? "" : ", ") + std::to_string(plan.selvedgeJoinPicks[i]);
    // The plan may list fewer picks than it counts joins near a selvedge; "and more" tells the
    // reader that the list is cut short.
    if (plan.selvedgeJoins > static_cast<int>(plan.selvedgeJoinPicks.size()))
        picks += " and more";
    // "falls" or "fall" follows the count of joins, while "pick" or "picks" follows the length of
    // the list, since the two can differ.
    return "Strip joins: " + std::to_string(plan.selvedgeJoins) + " of the " +
           std::to_string(plan.joins) + (plan.selvedgeJoins == 1 ? " falls" : " fall") + near +
           ", at the end of pick" + (plan.selvedgeJoinPicks.size() > 1 ? "s " : " ") + picks +
           ": sew those flat and trim their allowance close, so the edge stays straight and "
           "strong.";
}

// Builds the report from top to bottom in one string: the banner, the bands, the fabric to buy,
// the warp and the strips. Several lines appear only when the plan has something to say in them,
// so a line's position in the text is not fixed.
std::string PlanText(const CuttingPlan& plan, PlanUnits units) {
    auto length = [units](double inches) { return PlanLength(inches, units); };
    std::string text = "Cutting plan\n";
    text += std::to_string(plan.stripCount) + " strips, each " + length(plan.stripWidth) +
            " wide, cut across a banner " + FabricLength(plan.bannerLength, units) + " long, " +
            length(plan.firstStrip) + " wide at the first strip and " + length(plan.lastStrip) +
            " at the last.\n" + StripAllowanceText(plan, units) + "\n";
    if (plan.extraStrips > 0)
        text += ExtraStripsText(plan, units) + "\n";
    text += SelvedgeJoinsText(plan, units) + "\n";
    // Without this line the strip count here and the lower repeat count under the rug would seem
    // to contradict each other.
    if (plan.stripCount > plan.summaryRepeatCount)
        text += "The rug takes " + std::to_string(plan.stripCount) +
                " repeats; the summary under the rug counts to " +
                std::to_string(plan.summaryRepeatCount) + " at most.\n";
    text += "\n";

    text += "Bands, side by side in segment order:\n";
    for (std::size_t b = 0; b < plan.bands.size(); ++b) {
        const PlanBand& band = plan.bands[b];
        // The number counts from one and is the same one PlanCsv gives the band. A band of a
        // single segment names it alone, a wider one names its first and last.
        text += "  " + std::to_string(b + 1) + ". " + ColorCalled(band.color, band.fabric) +
                " (segment" +
                (band.firstSegment == band.lastSegment
                     ? " " + std::to_string(band.firstSegment)
                     : "s " + std::to_string(band.firstSegment) + " to " +
                           std::to_string(band.lastSegment)) +
                "): " + length(band.firstWidth) + " wide at the first strip, " +
                length(band.lastWidth) + " at the last, " + length(band.length) + " long, " +
                Area(band.area, units) + "; cut " + length(band.cutWidth) + " wide" +
                (band.lengths > 1 ? LengthsText(band, units) : std::string()) +
                (band.tooNarrow ? "; too narrow to sew" : "") + "\n";
    }
    for (const std::string& advice : plan.advice)
        text += "  " + advice + "\n";

    text += "\nFabric to buy, " + length(plan.options.fabricWidth) + " wide, with seams of " +
            length(plan.options.seam) + ":\n";
    // Sums the lengths as bought, each rounded up on its own, so that it agrees with the lines
    // above it. Two colors that need 5 in each are bought as 9 in each, 18 in all, although 10 in
    // of one fabric would round to 13.5.
    double total = 0;
    for (const PlanColor& color : plan.colors) {
        total += ShopLength(color.fabricToBuy, units);
        text += "  " + ColorCalled(color.color, color.fabric) + ": " +
                BoughtLength(color.fabricToBuy, units) + " (" + Area(color.area, units) +
                " in the banner)";
        text += OwnWidthText(color, plan, units);
        // A color with no amount on hand gets no remark. The amount on hand is told as it is, but
        // a shortfall as the shop sells it: 5 in short reads "9 in (0.25 yd)".
        if (color.onHand)
            text += color.Shortfall() > 0
                        ? "; on hand " + FabricLength(*color.onHand, units) + ", short by " +
                              BoughtLength(color.Shortfall(), units)
                        : "; on hand " + FabricLength(*color.onHand, units) + ", enough";
        text += "\n";
    }
    // The total is already a whole number of shop steps; BoughtLength rounds it once more, and the
    // hair in ShopLength keeps a tiny summing error from adding a step.
    text += "  In all: " + BoughtLength(total, units) + "\n";
    if (plan.longestRug)
        text += "  " + LongestRugText(plan, units) + "\n";
    if (const std::string weight = WeightText(plan); !weight.empty())
        text += "  " + weight + "\n";
    text += "\n" + WarpText(plan, units) + "\n";

    text += "\nStrips, in weaving order, with where each color starts:\n";
    for (std::size_t k = 0; k < plan.strips.size(); ++k) {
        const PlanStrip& strip = plan.strips[k];
        text += "  " + std::to_string(k + 1) + ": " + length(strip.length);
        // The first color follows a semicolon and the others a comma, as in "1: 80 in; color 9 at
        // 0, color 3 at 14.5".
        const char* separator = "; ";
        // One index serves both lists: the start at b takes its name from band b. This needs the
        // starts in the order of the bands and no more of them than there are bands; otherwise a
        // start gets another band's name or the read runs past the end.
        for (std::size_t b = 0; b < strip.colorStarts.size(); ++b) {
            const auto& [color, start] = strip.colorStarts[b];
            text += separator + ColorCalled(color, ShortenedName(plan.bands[b].fabric)) + " at " +
                    Amount(InUnits(start, units), 2);
            separator = ", ";
        }
        text += "\n";
    }
    // The plan may hold fewer strips than the rug takes, so the text says how many of them are
    // listed.
    if (static_cast<int>(plan.strips.size()) < plan.stripCount)
        text += "  (the first " + std::to_string(plan.strips.size()) + " of " +
                std::to_string(plan.stripCount) + " strips)\n";
    return text;
}

std::string PlanCsv(const CuttingPlan& plan, PlanUnits units) {
    const std::string u = Unit(units);
    // Four decimals where the text has two, and no unit beside the number, because the header line
    // names it.
    auto number = [units](double inches) { return Amount(InUnits(inches, units), 4); };
    // Ten columns, so each row below has nine separating commas, with empty fields where a column
    // does not apply. A new column needs its comma in every kind of row, or the values after it
    // shift. The number column depends on the kind: a band's or strip's place counted from one,
    // but the count of ends for the warp and of strips for the sample.
    std::string csv = "kind,number,color,first_width_" + u + ",last_width_" + u + ",length_" + u +
                      ",area_sq_" + u + ",fabric_to_buy_" + u + ",color_starts_" + u + ",fabric\n";
    for (std::size_t b = 0; b < plan.bands.size(); ++b) {
        const PlanBand& band = plan.bands[b];
        csv += "band," + std::to_string(b + 1) + "," + std::to_string(band.color) + "," +
               number(band.firstWidth) + "," + number(band.lastWidth) + "," + number(band.length) +
               "," + Amount(AreaInUnits(band.area, units), 4) + ",,," + CsvField(band.fabric) +
               "\n";
    }
    // A band cut in lengths: a row for each, its width and its length.
    for (std::size_t b = 0; b < plan.bands.size(); ++b) {
        const PlanBand& band = plan.bands[b];
        // A band cut in one piece has its band row only. The rows of lengths repeat the band's
        // number, which ties them to it.
        if (band.lengths > 1)
            for (double width : band.lengthWidths)
                csv += "length," + std::to_string(b + 1) + "," + std::to_string(band.color) + "," +
                       number(width) + ",," + number(band.lengthToCut) + ",,,," +
                       CsvField(band.fabric) + "\n";
    }
    // The fabric to buy is rounded up by ShopLength, as in the text; the area is what the color
    // takes in the banner, without that rounding.
    for (const PlanColor& color : plan.colors)
        csv += "color,," + std::to_string(color.color) + ",,,," +
               Amount(AreaInUnits(color.area, units), 4) + "," +
               number(ShopLength(color.fabricToBuy, units)) + ",," + CsvField(color.fabric) + "\n";
    // The warp: its ends, each end's length, and the yarn they take in all.
    csv += "warp," + std::to_string(plan.warp.ends) + ",,,," + number(plan.warp.length) + ",," +
           number(plan.warp.yarn) + ",,\n";
    // The sample and headers: their strips, and the length they weave.
    if (plan.extraStrips > 0)
        csv += "sample," + std::to_string(plan.extraStrips) + ",,,," +
               number(plan.options.loom.sample + 2 * plan.options.loom.headers) + ",,,,\n";
    for (std::size_t k = 0; k < plan.strips.size(); ++k) {
        const PlanStrip& strip = plan.strips[k];
        csv += "strip," + std::to_string(k + 1) + ",,,," + number(strip.length) + ",,,";
        const char* separator = "";
        for (const auto& [color, start] : strip.colorStarts) {
            csv += separator + std::to_string(color) + "@" + number(start);
            separator = " ";
        }
        csv += ",\n";
    }
    return csv;
}

std::optional<std::string> PlanReport(const RugDesign& design, const PlanOptions& options,
                                      const Fabrics& fabrics, PlanUnits units, bool csv,
                                      std::string& problem) {
    const auto plan = MakeCuttingPlan(design, options, problem, fabrics);
    if (!plan)
        return std::nullopt;
    // Units and form matter only from here on: the plan itself is made the same way for each of
    // them.
    return csv ? PlanCsv(*plan, units) : PlanText(*plan, units);
}
