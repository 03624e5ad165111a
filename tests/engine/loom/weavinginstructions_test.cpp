// What the weaver follows at the loom: checkpoints and the sentences of the instructions.
#include "engine/loom/weavinginstructions.h"
#include "engine/plan/cuttingplan.h"
#include "support/designs.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

TEST(WeavingInstructions, CheckpointsMeasureTheWidestBlockOffTheSelvedgeEverySoManyPicks) {
    RugDesign design = ExampleRug(); // 20 inches wide, 4 picks an inch, red and blue halves
    SetSegments(design, {30, 70}, {9, 25});
    std::string fault;
    const auto instructions = MakeWeavingInstructions(design, 12, fault);
    ASSERT_TRUE(instructions) << fault;
    ASSERT_TRUE(instructions->tolerance);
    const long picks = static_cast<long>(instructions->picks.size());
    ASSERT_EQ(static_cast<long>(instructions->checkpoints.size()), picks / 12);
    for (std::size_t i = 0; i < instructions->checkpoints.size(); ++i) {
        const Checkpoint& checkpoint = instructions->checkpoints[i];
        EXPECT_EQ(checkpoint.pick, 12 * static_cast<long>(i + 1));
        EXPECT_DOUBLE_EQ(checkpoint.woven, checkpoint.pick * 0.25);
        // One strip a pick: laid rightwards, blue (70%) is the block off the selvedge; laid
        // leftwards, red comes first from the right and blue ends on the left selvedge.
        ASSERT_TRUE(checkpoint.block);
        const bool rightward = instructions->picks[checkpoint.pick - 1].rightward;
        EXPECT_EQ(checkpoint.block->colorNumber, rightward ? 25 : 9);
        EXPECT_NEAR(checkpoint.block->from, 6 + (rightward ? 0 : 8), 1e-9);
        if (instructions->tolerance->drift > 0) {
            // The strip laid from the first pick, 20 in a pick, times the drift; past half the
            // 20 in repeat, the edge may stand anywhere.
            ASSERT_TRUE(checkpoint.leeway);
            EXPECT_DOUBLE_EQ(*checkpoint.leeway,
                             instructions->tolerance->drift * checkpoint.pick * 20);
            EXPECT_EQ(checkpoint.anywhere, *checkpoint.leeway >= 10);
        } else {
            EXPECT_FALSE(checkpoint.leeway);
        }
    }

    // A spacing under one pick still finishes, with a checkpoint at every pick.
    const auto everyPick = MakeWeavingInstructions(design, 0, fault);
    ASSERT_TRUE(everyPick) << fault;
    EXPECT_EQ(static_cast<long>(everyPick->checkpoints.size()), picks);

    design.RugWidth = DesignValue::Number(-1);
    EXPECT_FALSE(MakeWeavingInstructions(design, 12, fault));
    EXPECT_FALSE(fault.empty());
}

// The left edge of the stretch of `block`'s color in `line` nearest where `block` stands.
double NearestEdge(const PickLine& line, const PickStretch& block) {
    double nearest = 1e9;
    for (const PickStretch& stretch : line.stretches)
        if (stretch.colorNumber == block.colorNumber &&
            std::abs(stretch.from - block.from) < std::abs(nearest - block.from))
            nearest = stretch.from;
    return nearest;
}

TEST(WeavingInstructions, EveryStripIsCutToTheLengthTheCuttingPlanGivesIt) {
    // Repeats of 21.34 in growing 3.7% (0.78958 in) a strip: sums that no closed form meets to
    // the last bit, over the seventy-odd strips a 48 in rug takes.
    RugDesign design = ExampleRug(3.7);
    design.RepeatRatio = DesignValue::Number(1.067);
    design.RugLength = DesignValue::Number(48);
    std::string fault;
    const auto instructions = MakeWeavingInstructions(design, 12, fault);
    ASSERT_TRUE(instructions) << fault;
    std::string problem;
    const auto plan = MakeCuttingPlan(design, instructions->cut, problem);
    ASSERT_TRUE(plan) << problem;
    ASSERT_GT(plan->strips.size(), 50u);
    for (std::size_t k = 1; k <= plan->strips.size(); ++k)
        ASSERT_EQ(StripToCut(*instructions, static_cast<int>(k)), plan->strips[k - 1].length)
            << "strip " << k;
}

TEST(WeavingInstructions, ADriftTheLookToleratesStaysWithinEveryCheckpointAndALargerOneLeavesOne) {
    // Argyle: a 20.25 in repeat on a 20 in rug (see the looks' tests), tolerating 2%. At pick 12
    // 240 in of strip is laid: the leeway is 4.8 in; at pick 24, 9.6 in; at pick 36, 14.4 in,
    // past half the repeat, so the edge may fall anywhere.
    RugDesign planned = ExampleRug();
    planned.RepeatRatio = DesignValue::Number(1.0125);
    std::string fault;
    const auto instructions = MakeWeavingInstructions(planned, 12, fault);
    ASSERT_TRUE(instructions && instructions->tolerance) << fault;
    ASSERT_EQ(instructions->tolerance->drift, 0.02);
    EXPECT_DOUBLE_EQ(*instructions->checkpoints[0].leeway, 4.8);
    EXPECT_FALSE(instructions->checkpoints[1].anywhere);
    EXPECT_TRUE(instructions->checkpoints[2].anywhere);
    // Strips cut steadily long: 0.4% (inside) moves the edge 0.004 x 240 / 1.004 = 0.96 in by
    // pick 12; 6% (outside) 13.6 in, 6.6 in from the next edge of its color: past 4.8 in.
    for (const auto& [drift, inside] : {std::pair{1.004, true}, std::pair{1.06, false}}) {
        SCOPED_TRACE(drift);
        RugDesign woven = planned;
        woven.RepeatRatio = DesignValue::Number(1.0125 * drift);
        const auto picks = ListPicks(woven, 1, 1'000'000, fault);
        ASSERT_TRUE(picks) << fault;
        bool allWithin = true;
        for (const Checkpoint& checkpoint : instructions->checkpoints) {
            if (checkpoint.anywhere || !checkpoint.block)
                continue;
            const double off =
                std::abs(NearestEdge((*picks)[checkpoint.pick - 1], *checkpoint.block) -
                         checkpoint.block->from);
            allWithin = allWithin && off <= *checkpoint.leeway;
        }
        EXPECT_EQ(allWithin, inside);
    }
    // Where the edge matters, the booklet says how to bring it back; where it does not, nothing.
    EXPECT_NE(BackOnPlanText(instructions->checkpoints[0]).find("lay the next 12 picks"),
              std::string::npos);
    EXPECT_EQ(BackOnPlanText(instructions->checkpoints[2]), "");
}

TEST(WeavingInstructions, SentencesSayTheMeasuresInTheUnitsAndTheFabricsNames) {
    const Fabrics fabrics{{9, Fabric{"red flannel", std::nullopt}}};
    const PickStretch red{MakeRgb(255, 0, 0), 9, 4.5, 10};
    const PickStretch unnumbered{MakeRgb(1, 2, 3), 0, 0, 4.5};
    EXPECT_EQ(StretchText(red, PlanUnits::Inches, fabrics),
              "color 9 (red flannel) from 4.5 in to 10 in");
    EXPECT_EQ(StretchText(unnumbered, PlanUnits::Centimeters, {}),
              "color #010203 from 0 cm to 11.43 cm");
    // A stretch within a hundredth is said where it is.
    const PickStretch narrow{MakeRgb(255, 0, 0), 9, 0.001, 0.0015};
    EXPECT_EQ(StretchText(narrow, PlanUnits::Inches, {}), "color 9 at 0 in, narrower than 0.01 in");
    EXPECT_EQ(StretchText(narrow, PlanUnits::Centimeters, {}),
              "color 9 at 0 cm, narrower than 0.01 cm");
    EXPECT_EQ(JoinText({10, false, 1}, PlanUnits::Inches), "seam at 10 in");
    EXPECT_EQ(JoinText({20, true, 3}, PlanUnits::Centimeters), "strip 3 sewn on at 50.8 cm");

    Checkpoint checkpoint{12, 3, red, 0.48};
    EXPECT_EQ(CheckpointText(checkpoint, PlanUnits::Inches, fabrics),
              "at 3 in (pick 12): the color 9 (red flannel) block's left edge 4.5 in from the left "
              "selvedge; the look holds while it is within 0.48 in of that");
    checkpoint.anywhere = true;
    EXPECT_EQ(CheckpointText(checkpoint, PlanUnits::Inches, {}),
              "at 3 in (pick 12): the color 9 block's left edge 4.5 in from the left selvedge; "
              "the look holds wherever it falls");
    checkpoint.anywhere = false;
    checkpoint.leeway.reset();
    EXPECT_EQ(CheckpointText(checkpoint, PlanUnits::Centimeters, {}),
              "at 7.62 cm (pick 12): the color 9 block's left edge 11.43 cm from the left "
              "selvedge; the look tolerates almost no drift");
    // A color with more than one block in the pick: which one, from the left.
    checkpoint.ordinal = 2;
    checkpoint.ofColor = 3;
    EXPECT_EQ(CheckpointText(checkpoint, PlanUnits::Inches, {}),
              "at 3 in (pick 12): the second color 9 block from the left: its left edge 4.5 in "
              "from the left selvedge; the look tolerates almost no drift");
    checkpoint.block.reset();
    EXPECT_EQ(CheckpointText(checkpoint, PlanUnits::Inches, {}),
              "at 3 in (pick 12): the pick is one color across");

    EXPECT_EQ(ToleranceText({PoolingLook::Zigzag, 0.9, 0.02}, 22, PlanUnits::Inches),
              "The zigzag look holds while every strip comes out within 2% (0.44 in of the first "
              "strip) of its planned length.");
    EXPECT_EQ(
        ToleranceText({PoolingLook::HitAndMiss, 0.7, kDriftsTried.back()}, 22, PlanUnits::Inches),
        "The hit-and-miss look holds with strips even 8% longer or shorter than planned.");
    EXPECT_EQ(ToleranceText({PoolingLook::Bands, 1, 0}, 40, PlanUnits::Inches),
              "The bands look needs every strip cut and woven to its planned length: it breaks "
              "with strips even 0.5% longer or shorter.");
}

} // namespace
