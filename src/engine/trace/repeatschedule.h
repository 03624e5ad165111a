#pragma once

#include "model/rugdesign.h"

#include <optional>
#include <string>

// The repeats a design takes. Lengths are inches.
struct RepeatSchedule {
    double FirstRepeat = 0;  // RepeatRatio x RugWidth
    double TotalWeft = 0;    // length of strip that fills the rug
    int RepeatCount = 0;     // repeats the banner must provide, 2 to 10000
    double BannerLength = 0; // StripWidth x RepeatCount
    double PickHeight = 0;   // 1 / PicksPerInch
};

// The design's values as the arithmetic takes them. Callers make sure the design can be drawn
// (PrepareRug) first; a value that spells no number would count as 0 here.
struct RugNumbers {
    double RugWidth = 0;
    double RugLength = 0;
    double PicksPerInch = 0;
    double StripWidth = 0;
    double RepeatRatio = 0;
    double Shwoosh = 0;
};
RugNumbers ReadRugNumbers(const RugDesign& design);

// About how many picks the rug takes: its length times its picks per inch (the last pick may reach
// over the top edge, one more).
inline double PickCount(const RugNumbers& numbers) {
    return numbers.RugLength * numbers.PicksPerInch;
}

// The growth of every repeat over the one before: a percentage of the first repeat.
double GrowthStep(const RugNumbers& numbers, double firstRepeat);

// The repeats in the order the strip is laid: the first, then each the one before and the growth
// step, added one at a time. The trace, the counts, the cutting plan and the instructions at the
// loom all walk the repeats this one way, so that they all meet the same numbers to the last bit.
class RepeatWalk {
public:
    RepeatWalk(double first, double step) : m_repeat(first), m_step(step) {}

    double Repeat() const { return m_repeat; }
    // On to the next repeat, which is given.
    double Next() {
        m_repeat = m_repeat + m_step;
        return m_repeat;
    }

private:
    double m_repeat;
    double m_step;
};

RepeatSchedule ComputeSchedule(const RugNumbers& numbers);

// The repeats the rug really takes, where RepeatCount stops counting at 10000: the same sums,
// carried on (to a hundred million at most, far past any rug that can be drawn).
long long TrueRepeatCount(const RugNumbers& numbers, const RepeatSchedule& schedule);

// Where the summary's count of repeats stops short of the rug's, what to say of it: "This rug
// takes 36000 repeats; the summary counts to 10000 at most."; nothing otherwise.
std::optional<std::string> RepeatsPastTheSummary(const RugNumbers& numbers,
                                                 const RepeatSchedule& schedule);

// The repeat length against which the drawing decides whether segments must be halved. With a
// shwoosh below 0 the repeats shrink, so the first repeat is the longest.
double LargestRepeat(const RugNumbers& numbers, const RepeatSchedule& schedule);

// A number shown to two decimals, rounded downwards, as the summary shows repeat lengths.
double Truncated(double value);
