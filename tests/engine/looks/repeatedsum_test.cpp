// A sum of many equal steps worked out a stretch at a time is the sum of the steps added one by
// one, to the bit, after every addition: for the looks' shares, for steps whose rounding
// alternates, and for steps among the smallest numbers.
#include "engine/looks/repeatedsum.h"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace {

void ExpectEveryCountAddsUpOneByOne(double step, long most) {
    double sum = 0;
    for (long times = 1; times <= most; ++times) {
        sum += step;
        ASSERT_EQ(RepeatedSum(step, times), sum)
            << std::hexfloat << "step " << step << ", " << times << " times";
    }
}

TEST(RepeatedSum, IsTheSumOfTheStepsAddedOneByOne) {
    EXPECT_EQ(RepeatedSum(0.1, 0), 0.0);
    // A share of one place in N, for every count up to N: small grids, and the looks' own.
    for (long places = 1; places <= 300; ++places)
        ExpectEveryCountAddsUpOneByOne(1.0 / static_cast<double>(places), places);
    for (long places : {64L * 144, 64L * 1152})
        ExpectEveryCountAddsUpOneByOne(1.0 / static_cast<double>(places), places);
    // Steps halfway between two units of a sum (the rounding alternates), steps among the
    // smallest numbers, and whole ones.
    const std::vector<double> steps{1 + std::ldexp(1.0, -52), 1.0 / 3, 0.1, std::ldexp(1.0, -1070),
                                    7.0};
    for (double step : steps)
        ExpectEveryCountAddsUpOneByOne(step, 5000);
}

} // namespace
