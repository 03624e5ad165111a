#pragma once

#include "engine/trace/drawrug.h"
#include "engine/trace/preparedrug.h"
#include "model/palette.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

// The rug pick by pick as the weaver lays it at the loom: for each pick its direction and the
// stretches of color in it, measured from the left selvedge.

// One color's stretch of a pick, in inches from the left selvedge, `from` below `to`. Pieces of
// one color that touch within a pick are one stretch.
struct PickStretch {
    Rgb color = kBlack;
    // The color number the design gives this color; 0 when none does.
    int colorNumber = 0;
    double from = 0;
    double to = 0;
};

// Where two pieces of the strip are sewn together, in inches from the left selvedge.
struct PickJoin {
    double at = 0;
    // Where one strip ends and the next, `strip`, is sewn on; otherwise a seam across strip
    // `strip` between two bands of the banner.
    bool stripEnd = false;
    int strip = 0;
};

struct PickLine {
    long number = 0; // from 1, the first pick laid
    bool rightward = true;
    int strip = 0; // the strip being laid where the pick begins, from 1 as the cutting plan counts
    std::vector<PickStretch> stretches; // in the order laid
    std::vector<PickJoin> joins;        // in the order laid
};

// The picks `first` to `last` (counted from 1; a `last` past the rug's picks is its last pick).
// The rug's picks are those that lie in its length, a last one partly in it counted whole.
// Nothing, with the reason in `fault`, when the rug cannot be drawn.
// `stop`, when given, counts the picks laid and ends the laying when asked (a fault then).
std::optional<std::vector<PickLine>> ListPicks(RugDesign& design, long first, long last,
                                               std::string& fault,
                                               const DrawingStop* stop = nullptr);

// The same picks handed to `take` one by one as they are laid, none held but the one laid last,
// so that a rug of millions of picks is listed in the memory of one. A fault found while laying
// (a repeat that shrinks to nothing) comes after the picks before it were handed on: the reason
// is given.
std::optional<std::string> ListPicks(RugDesign& design, long first, long last,
                                     const std::function<void(PickLine&&)>& take,
                                     const DrawingStop* stop = nullptr);
