#pragma once

#include "model/fabrics.h"
#include "model/rugdesign.h"

#include <map>
#include <string>

// The weaver thinks "segment 2 is navy cotton", the fabric file keeps fabrics by color number: a
// recolored segment takes its fabric to its new color when no other segment keeps the old one
// and the new color has no fabric of its own. The old color keeps its fabric too, so that undoing
// the recolor finds it there.
struct FabricsFollowing {
    std::map<int, Fabric> copies; // the new color and the fabric it takes
    // What went with a segment and what stayed, and why: "Segment 2's fabric, navy cotton, goes
    // with it to color 42." One line a segment recolored that had a fabric; "" for none.
    std::string note;
};

// What follows the segments recolored from `before` to `after`, both with as many segments; none
// when their counts differ (segments added or taken away are no recolor).
FabricsFollowing FabricsFollowingSegments(const RugDesign& before, const RugDesign& after,
                                          const Fabrics& fabrics);
