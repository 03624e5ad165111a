#pragma once

// How many times every segment must be halved so that the longest one, at the largest repeat,
// is no longer than the rug is wide; never so many that more than `capacity` segments result.
int HalvingsNeeded(double largestSize, int segmentCount, double largestRepeat, double rugWidth,
                   int capacity);
