// What the weaver follows at the loom: checkpoints and the sentences of the instructions.
#include "engine/loominstructions.h"
#include "support/designs.h"

#include <gtest/gtest.h>

namespace {

// Makes instructions for a small rug whose color positions can be worked out by hand and checks
// the structure that comes back, then checks the sentences separately on stretches, joins,
// checkpoints and tolerances filled in by hand. A wrong measure therefore fails the first test and
// wrong wording the second. Lengths are held in inches throughout; centimeters appear only when a
// sentence is written.
TEST(LoomInstructions, CheckpointsMeasureTheWidestBlockOffTheSelvedgeEverySoManyPicks) {
    RugDesign design = ExampleRug(); // 20 inches wide, 4 picks an inch, red and blue halves
    SetSegments(design, {30, 70}, {9, 25});
    std::string fault;
    const auto instructions = MakeLoomInstructions(design, 12, fault);
    ASSERT_TRUE(instructions) << fault;
    ASSERT_TRUE(instructions->tolerance);
    const long picks = static_cast<long>(instructions->picks.size());
    // The division drops a remainder, so picks after the last full dozen get no checkpoint. This
    // rug's 144 picks give 12.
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
        // Red takes 6 of the 20 inches and blue 14. Laid rightwards, blue starts at 6; laid
        // leftwards, blue starts at 0, on the selvedge, so the narrower red, from 14 to 20, is the
        // block measured.
        EXPECT_NEAR(checkpoint.block->from, 6 + (rightward ? 0 : 8), 1e-9);
        if (instructions->tolerance->drift > 0) {
            ASSERT_TRUE(checkpoint.leeway);
            // Twelve picks of 20 inches lay 240 inches of strip, so a drift of 0.02 would give 4.8
            // inches.
            EXPECT_DOUBLE_EQ(*checkpoint.leeway, instructions->tolerance->drift * 12 * 20);
            EXPECT_EQ(checkpoint.anywhere, *checkpoint.leeway >= 10);
        } else {
            EXPECT_FALSE(checkpoint.leeway);
        }
    }

    // A spacing under one pick still finishes, with a checkpoint at every pick.
    const auto everyPick = MakeLoomInstructions(design, 0, fault);
    ASSERT_TRUE(everyPick) << fault;
    EXPECT_EQ(static_cast<long>(everyPick->checkpoints.size()), picks);

    // A rug of negative width cannot be drawn: the result is empty and the reason is left in the
    // string passed in.
    design.RugWidth = DesignValue::Number(-1);
    EXPECT_FALSE(MakeLoomInstructions(design, 12, fault));
    EXPECT_FALSE(fault.empty());
}

TEST(LoomInstructions, SentencesSayTheMeasuresInTheUnitsAndTheFabricsNames) {
    const Fabrics fabrics{{9, Fabric{"red flannel", std::nullopt}}};
    const PickStretch red{MakeRgb(255, 0, 0), 9, 4.5, 10};
    // Color number 0 stands for no number, so the sentence falls back on the RGB value in hex.
    const PickStretch unnumbered{MakeRgb(1, 2, 3), 0, 0, 4.5};
    EXPECT_EQ(StretchText(red, PlanUnits::Inches, fabrics),
              "color 9 (red flannel) from 4.5 in to 10 in");
    EXPECT_EQ(StretchText(unnumbered, PlanUnits::Centimeters, {}),
              "color #010203 from 0 cm to 11.43 cm");
    EXPECT_EQ(JoinText({10, false, 1}, PlanUnits::Inches), "seam at 10 in");
    EXPECT_EQ(JoinText({20, true, 3}, PlanUnits::Centimeters), "strip 3 sewn on at 50.8 cm");

    // This one checkpoint is changed step by step below, so each expectation depends on the
    // changes before it.
    Checkpoint checkpoint{12, 3, red, 0.48};
    EXPECT_EQ(CheckpointText(checkpoint, PlanUnits::Inches, fabrics),
              "at 3 in (pick 12): the color 9 (red flannel) block's left edge 4.5 in from the left "
              "selvedge; the look holds while it is within 0.48 in of that");
    // The leeway is still set here, yet the sentence leaves it out: falling anywhere takes
    // precedence.
    checkpoint.anywhere = true;
    EXPECT_EQ(CheckpointText(checkpoint, PlanUnits::Inches, {}),
              "at 3 in (pick 12): the color 9 block's left edge 4.5 in from the left selvedge; "
              "the look holds wherever it falls");
    checkpoint.anywhere = false;
    checkpoint.leeway.reset();
    EXPECT_EQ(CheckpointText(checkpoint, PlanUnits::Centimeters, {}),
              "at 7.62 cm (pick 12): the color 9 block's left edge 11.43 cm from the left "
              "selvedge; the look tolerates almost no drift");
    checkpoint.block.reset();
    EXPECT_EQ(CheckpointText(checkpoint, PlanUnits::Inches, {}),
              "at 3 in (pick 12): the pick is one color across");

    // The length passed in is the first strip's: 2% of 22 inches is 0.44. The score of 0.9 does
    // not show in the sentence.
    EXPECT_EQ(ToleranceText({Look::Zigzag, 0.9, 0.02}, 22, PlanUnits::Inches),
              "The zigzag look holds while every strip comes out within 2% (0.44 in of the first "
              "strip) of its planned length.");
    // A drift equal to the last one tried has no known limit above it, so the sentence names no
    // breaking point.
    EXPECT_EQ(ToleranceText({Look::HitAndMiss, 0.7, kDriftsTried.back()}, 22, PlanUnits::Inches),
              "The hit-and-miss look holds with strips even 8% longer or shorter than planned.");
    EXPECT_EQ(ToleranceText({Look::Bands, 1, 0}, 40, PlanUnits::Inches),
              "The bands look needs every strip cut and woven to its planned length: it breaks "
              "with strips even 0.5% longer or shorter.");
}

} // namespace
