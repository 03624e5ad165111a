/*
 * Halves the largest size until it fits: 50% of repeat 60 on width 10 needs two, capacity
 * permitting.
 */
#include "halving.h"

int HalvingsNeeded(double largestSize, int segmentCount, double largestRepeat, double rugWidth,
                   int capacity) {
    int halvings = 0;
    double size = largestSize;
    int count = segmentCount;
    while ((size * largestRepeat) / 100 > rugWidth && 2 * count <= capacity) {
        size = size / 2;
        count = 2 * count;
        ++halvings;
    }
    return halvings;
}
