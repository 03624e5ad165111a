// A recolored segment takes its fabric along, as the weaver thinks of it.
#include "editors/fabricsfollow.h"
#include "support/designs.h"

#include <gtest/gtest.h>

namespace {

// Fabrics are kept by color, not by segment, so recoloring a segment raises the question whether
// the fabric of its old color should be entered under the new one as well.
TEST(FabricsFollow, ARecoloredSegmentTakesItsFabricWhereNothingElseHoldsEitherColor) {
    Fabric navy;
    navy.name = "navy cotton";
    Fabric red;
    red.name = "red flannel";
    RugDesign before = ExampleRug();
    // Color 25 belongs to segment 2 alone, while 9 is shared by segments 1 and 3. Recoloring
    // segment 2 thus frees its color, and recoloring segment 1 does not.
    SetSegments(before, {40, 30, 30}, {9, 25, 9});
    // The copies are the entries to add, keyed by the new color. When they are empty the note
    // gives the reason, or is empty too if the old color had no fabric.
    struct Case {
        const char* what;
        std::initializer_list<double> colors;
        Fabrics fabrics;
        std::map<int, Fabric> copies;
        const char* note;
    };
    const Case cases[] = {
        {"recolored alone",
         {9, 42, 9},
         {{25, navy}},
         {{42, navy}},
         "Segment 2's fabric, navy cotton, goes with it to color 42."},
        {"its old color still used",
         {42, 25, 9},
         {{9, red}},
         {},
         "Segment 1's fabric, red flannel, stays with color 9, which segment 3 still uses; give "
         "color 42 its fabric in the table."},
        {"the new color has its own",
         {9, 42, 9},
         {{25, navy}, {42, red}},
         {},
         "Color 42 keeps its own fabric, red flannel."},
        {"no fabric to take", {9, 42, 9}, {{9, red}}, {}, ""},
    };
    for (const Case& c : cases) {
        RugDesign after = before;
        SetSegments(after, {40, 30, 30}, c.colors);
        const FabricsFollowing following = FabricsFollowingSegments(before, after, c.fabrics);
        EXPECT_EQ(following.copies, c.copies) << c.what;
        EXPECT_EQ(following.note, c.note) << c.what;
    }
    // A segment added is no recolor.
    RugDesign more = before;
    // Segment 2 goes from 25 to 42 as in the first case, with the same fabric; only the count,
    // four instead of three, prevents the copy.
    SetSegments(more, {40, 30, 20, 10}, {9, 42, 9, 1});
    EXPECT_TRUE(FabricsFollowingSegments(before, more, {{25, navy}}).copies.empty());
}

} // namespace
