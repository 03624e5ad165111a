/*
 * Computes how many repeats of weft a rug takes, how long the banner must be and how large a
 * repeat grows, and prints these as a summary. ReadRugNumbers turns the design's fields into
 * numbers; ComputeSchedule builds the schedule from them, LargestRepeat needs that schedule, and
 * PrintSummary takes the schedule and a last repeat from its caller.
 */
#include "repeatschedule.h"

#include <cmath>

namespace {

// Bounds both loops, so they end even when the repeats never add up to the weft.
constexpr int kLastRepeatTried = 9999;

// A field that does not hold a number counts as zero.
double NumberOf(const DesignValue& value) {
    return value.ToNumber().value_or(0.0);
}

// A number shown to two decimals, rounded downwards.
double Truncated(double value) {
    return std::floor(100 * value) / 100;
}

} // namespace

// Filled by position, so the order must match the fields of RugNumbers.
RugNumbers ReadRugNumbers(const RugDesign& design) {
    return {NumberOf(design.RugWidth),     NumberOf(design.RugLength),
            NumberOf(design.PicksPerInch), NumberOf(design.StripWidth),
            NumberOf(design.RepeatRatio),  NumberOf(design.Shwoosh)};
}

// A percentage of the first repeat, not of the previous one, so growth is linear: 40 in at 5 adds
// 2 in each time.
double GrowthStep(const RugNumbers& numbers, double firstRepeat) {
    return (firstRepeat * numbers.Shwoosh) / 100;
}

RepeatSchedule ComputeSchedule(const RugDesign& design) {
    const RugNumbers n = ReadRugNumbers(design);
    RepeatSchedule s;
    s.FirstRepeat = n.RepeatRatio * n.RugWidth;
    s.TotalWeft = (n.RugWidth * n.PicksPerInch) * n.RugLength;

    // The first repeat always counts, and the test follows the addition, so at least 2 repeats.
    double repeat = s.FirstRepeat;
    double covered = s.FirstRepeat;
    // Stays 10000 when the loop runs out without covering the weft.
    s.RepeatCount = kLastRepeatTried + 1;
    for (int k = 2; k <= kLastRepeatTried; ++k) {
        repeat = repeat + GrowthStep(n, s.FirstRepeat);
        covered = covered + repeat;
        // With a first repeat of 40, a step of 2 and 120 to cover, 40 + 42 = 82 falls short and
        // adding 44 gives 126, so the count is 3.
        if (covered >= s.TotalWeft) {
            s.RepeatCount = k;
            break;
        }
    }
    s.BannerLength = n.StripWidth * s.RepeatCount;
    s.PickHeight = 1 / n.PicksPerInch;
    return s;
}

double LargestRepeat(const RugDesign& design, const RepeatSchedule& schedule) {
    const RugNumbers n = ReadRugNumbers(design);
    // Without growth, or with shrinking repeats, the first is the largest.
    if (n.Shwoosh <= 0)
        return schedule.FirstRepeat;
    // This sum leaves the first repeat out and stops only when strictly past the limit; it need
    // not end on the repeat the count loop ends on.
    const double limit = (n.RugWidth * n.RugLength) / schedule.PickHeight;
    double repeat = schedule.FirstRepeat;
    double covered = 0;
    for (int k = 1; k <= kLastRepeatTried; ++k) {
        repeat = repeat + GrowthStep(n, schedule.FirstRepeat);
        covered = covered + repeat;
        // The numbers above give 42, 86 and 132 here, so the result is 46 although the count ended
        // on 44.
        if (covered > limit)
            break;
    }
    return repeat;
}

void PrintSummary(DrawingSurface& surface, const RugDesign& design, const RepeatSchedule& schedule,
                  double lastRepeat) {
    const double shwoosh = NumberOf(design.Shwoosh);
    MoveTo(surface, 200, 5000);
    if (shwoosh == 0)
        PrintLine(surface, {"No Shwoosh requested"});
    // X is set again before each line to keep a common left edge. A negative Shwoosh prints
    // neither of the first two lines.
    surface.SetCurrentX(200);
    if (shwoosh > 0)
        PrintLine(surface,
                  {"Repeats increase from ", PrintedNumber(Truncated(schedule.FirstRepeat)),
                   " inches to ", PrintedNumber(Truncated(lastRepeat)), " inches"});
    surface.SetCurrentX(200);
    PrintLine(surface,
              {"Rug is ", design.RugLength.PrintedForm(), " by ", design.RugWidth.PrintedForm(),
               " inches with ", design.PicksPerInch.PrintedForm(), " picks/inch"});
    surface.SetCurrentX(200);
    PrintLine(surface, {"Fabric requirements: ", PrintedNumber(schedule.RepeatCount), " repeats"});
    surface.SetCurrentX(200);
    PrintLine(surface,
              {"If weft strips are ", design.StripWidth.PrintedForm(),
               " inches wide, banner should be:   Length =", PrintedNumber(schedule.BannerLength),
               "  Width =", PrintedNumber(Truncated(lastRepeat))});
}
