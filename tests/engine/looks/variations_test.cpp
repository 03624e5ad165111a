// The variations around a design are all worth a look: steps that follow the design, a grid that
// stands where every cell can be drawn, the design itself marked.
#include "engine/looks/variations.h"
#include "engine/trace/drawrug.h"
#include "model/starterdesign.h"
#include "support/designs.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

// How many cells cannot be drawn, and the cells marked as the design itself.
struct GridLook {
    int undrawable = 0;
    std::vector<std::pair<int, int>> current; // (column, row)
};

GridLook Look(const RugDesign& design) {
    GridLook look;
    for (const Variation& v : Variations(design, DefaultVariationSteps(design))) {
        if (TryDrawing(VariedDesign(design, v)))
            ++look.undrawable;
        if (v.current)
            look.current.emplace_back(v.column, v.row);
    }
    return look;
}

TEST(Variations, StepsFollowTheDesignAndNeverCrossZero) {
    // clang-format off
    const struct { double ratio; double ratioStep; } cases[] = {
        {1,     0.005},
        {0.02,  0.0001},  // a step of 0.1 would have crossed zero
        {0.37,  0.0019},  // a two-hundredth (0.00185) to two significant digits
        {12,    0.06},
    };
    // clang-format on
    for (const auto& c : cases) {
        RugDesign design = ExampleRug();
        design.RepeatRatio = DesignValue::Number(c.ratio);
        const VariationSteps steps = DefaultVariationSteps(design);
        EXPECT_DOUBLE_EQ(steps.ratio, c.ratioStep) << c.ratio;
        EXPECT_EQ(steps.shwoosh, 0.5);
        for (const Variation& v : Variations(design, steps))
            EXPECT_GT(v.ratio, 0) << c.ratio;
    }
}

TEST(Variations, TheGridStandsWhereEveryCellCanBeDrawnWithTheDesignMarked) {
    // The starter design: every cell draws, the design once among them, in the middle row.
    RugDesign starter = ExampleRug();
    SetStarterDesign(starter);
    const GridLook started = Look(starter);
    EXPECT_EQ(started.undrawable, 0);
    ASSERT_EQ(started.current.size(), 1u);
    EXPECT_EQ(started.current.front().second, 1);

    // A shwoosh with room below it: the design in the middle.
    const GridLook growing = Look(ExampleRug(5));
    EXPECT_EQ(growing.undrawable, 0);
    EXPECT_EQ(growing.current, (std::vector<std::pair<int, int>>{{2, 1}}));

    // No shwoosh, where any below it shrinks the repeats to nothing: the grid moves right of
    // the design, which stands in its first column.
    const GridLook flat = Look(ExampleRug(0));
    EXPECT_EQ(flat.undrawable, 0);
    EXPECT_EQ(flat.current, (std::vector<std::pair<int, int>>{{0, 1}}));
}

TEST(Variations, AGridKeptWhereItStoodMarksTheCellAdopted) {
    const RugDesign design = ExampleRug(5);
    const VariationSteps steps = DefaultVariationSteps(design);
    const VariationsCentre centre = CentreFor(design, steps);
    const Variation corner = Variations(design, steps, centre).front();
    const RugDesign adopted = VariedDesign(design, corner);
    const auto kept = Variations(adopted, steps, centre);
    EXPECT_TRUE(kept.front().current);
    EXPECT_EQ(std::count_if(kept.begin(), kept.end(), [](const Variation& v) { return v.current; }),
              1);
}

} // namespace
