#pragma once

// The sum 0 + step + step + ... of `times` steps (a step above zero), each addition rounded as the
// machine rounds it: bit for bit what adding the step one at a time gives, worked out a stretch
// of additions at a time. The looks take a color's share of the grid as 1/N added once for each
// place the color covers; this gives that share without N additions.
double RepeatedSum(double step, long times);
