/*
 * Turns a design's values into plain numbers and adds up repeats until they cover the strip that
 * fills the rug. ComputeSchedule comes first, as the later functions read its result. Each sum
 * starts a fresh RepeatWalk from the same first repeat and growth step, so a longer count passes
 * through the same values as a shorter one.
 */
#include "repeatschedule.h"

#include <cmath>

namespace {

constexpr int kLastRepeatTried = 9999;

double NumberOf(const DesignValue& value) {
    return value.ToNumber().value_or(0.0);
}

} // namespace

// Rounds towards minus infinity, so 1.239 gives 1.23 but -1.231 gives -1.24.
double Truncated(double value) {
    return std::floor(100 * value) / 100;
}

RugNumbers ReadRugNumbers(const RugDesign& design) {
    return {NumberOf(design.RugWidth),     NumberOf(design.RugLength),
            NumberOf(design.PicksPerInch), NumberOf(design.StripWidth),
            NumberOf(design.RepeatRatio),  NumberOf(design.Shwoosh)};
}

double GrowthStep(const RugNumbers& numbers, double firstRepeat) {
    return (firstRepeat * numbers.Shwoosh) / 100;
}

RepeatSchedule ComputeSchedule(const RugNumbers& n) {
    RepeatSchedule s;
    s.FirstRepeat = n.RepeatRatio * n.RugWidth;
    s.TotalWeft = (n.RugWidth * n.PicksPerInch) * n.RugLength;

    // The first repeat always counts, and the test follows the addition, so at least 2 repeats.
    RepeatWalk repeats(s.FirstRepeat, GrowthStep(n, s.FirstRepeat));
    // With a first repeat of 10, a step of 1 and 30 inches to cover, the sums run 10, 21, 33 and
    // the count is 3.
    double covered = s.FirstRepeat;
    // Stands if the loop runs out, and TrueRepeatCount takes a count above kLastRepeatTried as the
    // sign to count further.
    s.RepeatCount = kLastRepeatTried + 1;
    for (int k = 2; k <= kLastRepeatTried; ++k) {
        covered = covered + repeats.Next();
        if (covered >= s.TotalWeft) {
            s.RepeatCount = k;
            break;
        }
    }
    s.BannerLength = n.StripWidth * s.RepeatCount;
    s.PickHeight = 1 / n.PicksPerInch;
    return s;
}

long long TrueRepeatCount(const RugNumbers& n, const RepeatSchedule& s) {
    if (s.RepeatCount <= kLastRepeatTried)
        return s.RepeatCount;
    constexpr long long kMostRepeats = 100'000'000;
    RepeatWalk repeats(s.FirstRepeat, GrowthStep(n, s.FirstRepeat));
    double covered = s.FirstRepeat;
    for (long long k = 2; k <= kMostRepeats; ++k) {
        covered = covered + repeats.Next();
        if (covered >= s.TotalWeft)
            return k;
    }
    // Shrinking repeats may never cover the weft, so this bound is also what ends the walk.
    return kMostRepeats;
}

std::optional<std::string> RepeatsPastTheSummary(const RugNumbers& n, const RepeatSchedule& s) {
    const long long count = TrueRepeatCount(n, s);
    if (count <= s.RepeatCount)
        return std::nullopt;
    return "This rug takes " + std::to_string(count) + " repeats; the summary counts to " +
           std::to_string(s.RepeatCount) + " at most.";
}

double LargestRepeat(const RugNumbers& n, const RepeatSchedule& schedule) {
    if (n.Shwoosh <= 0)
        return schedule.FirstRepeat;
    // This sum leaves the first repeat out and stops only when strictly past the limit; it need
    // not end on the repeat the count loop ends on.
    const double limit = (n.RugWidth * n.RugLength) / schedule.PickHeight;
    RepeatWalk repeats(schedule.FirstRepeat, GrowthStep(n, schedule.FirstRepeat));
    // In the same example the sums here are 11, 23, 36, which gives 13, although the count ended
    // on the repeat of 12.
    double covered = 0;
    for (int k = 1; k <= kLastRepeatTried; ++k) {
        covered = covered + repeats.Next();
        if (covered > limit)
            break;
    }
    return repeats.Repeat();
}
