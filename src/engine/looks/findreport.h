#pragma once

#include "engine/looks/finder.h"

#include <string>
#include <vector>

// The finder's results told in words, as CSV, and as the captions of their pictures: one place
// for every way the results are written.

// "1. zigzag 0.82 over 64% of the rug, holds while strips drift 2.5% (0.5 in across), robustness
// 0.74: shwoosh 6, ratio 1.1, sizes 50;50, picks per inch 4", a line each; headed by a line saying
// so when none shows the look. `rugWidth` in inches.
std::string FoundText(const std::vector<FoundDesign>& found, PoolingLook look, double rugWidth);

// "rank,score,share,robustness,tolerance,shwoosh,ratio,sizes,ppi" and a row each.
std::string FoundCsv(const std::vector<FoundDesign>& found);

// "3. zigzag 0.82, holds within 2.5%": the caption under a result's picture, `rank` from 1.
std::string FoundCaption(const FoundDesign& found, std::size_t rank, PoolingLook look);
