#include "repeatedsum.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

double RepeatedSum(double step, long times) {
    // Between two powers of two the sum is a whole number of units (2^-52 of the lower power),
    // and adding the step to it adds the step rounded to whole units: the same amount each time,
    // while the sum stays below the upper power. Where the step lies exactly halfway between
    // two whole units, the rounding goes to the even sum and the amount alternates: those
    // additions, and the one that crosses a power of two, are made one at a time.
    constexpr int kMantissaBits = 53;
    double sum = 0;
    while (times > 0) {
        sum = sum + step;
        --times;
        int exponent = 0;
        std::frexp(sum, &exponent);
        const double unit = std::ldexp(1.0, exponent - kMantissaBits);
        if (!std::isnormal(unit))
            continue;
        const double inUnits = step / unit;
        if (inUnits - std::floor(inUnits) == 0.5)
            continue;
        const auto by = static_cast<std::int64_t>(std::round(inUnits));
        // A step lost in the rounding is lost every time after.
        if (by == 0)
            return sum;
        const auto at = static_cast<std::int64_t>(sum / unit);
        // Additions that end short of the upper power by more than a unit, whatever the step's
        // part of a unit.
        const std::int64_t room = (std::int64_t{1} << kMantissaBits) - 2 - at -
                                  static_cast<std::int64_t>(std::ceil(inUnits));
        if (room < 0)
            continue;
        const std::int64_t stretch = std::min<std::int64_t>(times, room / by + 1);
        sum = std::ldexp(static_cast<double>(at + stretch * by), exponent - kMantissaBits);
        times -= stretch;
    }
    return sum;
}
