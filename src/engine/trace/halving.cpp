/*
 * Halves the longest segment size until, scaled by the largest repeat, it fits the rug's width or
 * another doubling would overflow the lists.
 */
#include "halving.h"

#include <algorithm>

int HalvingsNeeded(const RugDesign& design, const RugNumbers& numbers,
                   const RepeatSchedule& schedule) {
    double size = 0;
    for (int k = 1; k <= design.SegmentCount; ++k)
        size = std::max(size, design.SegmentSizes[k].ToNumber().value_or(0));
    const double largestRepeat = LargestRepeat(numbers, schedule);
    int halvings = 0;
    int count = design.SegmentCount;
    // Sizes are percentages: 60 at a repeat of 50 is 30 long, so a width of 10 takes two halvings
    // (15, then 7.5).
    while ((size * largestRepeat) / 100 > numbers.RugWidth && 2 * count <= kListCapacity) {
        size = size / 2;
        count = 2 * count;
        ++halvings;
    }
    return halvings;
}
