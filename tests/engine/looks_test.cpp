// The looks measured on the rug's colors pick by pick, and the search for one.
#include "engine/finder.h"
#include "engine/looks.h"
#include "engine/preparedrug.h"
#include "support/designs.h"

#include <gtest/gtest.h>

namespace {

std::array<LookScore, 5> Scores(RugDesign design) {
    const auto grid = ReadPickGrid(design, PrepareRug(design));
    EXPECT_TRUE(grid);
    return grid ? ScoreLooks(*grid) : std::array<LookScore, 5>{};
}

// The 20 inch wide example rug of two segments of 50, red and blue, with no shwoosh.
RugDesign WithRatio(double ratio) {
    RugDesign design = ExampleRug();
    design.RepeatRatio = DesignValue::Number(ratio);
    return design;
}

double Of(const std::array<LookScore, 5>& scores, Look look) {
    return scores[static_cast<int>(look)].score;
}

TEST(Looks, DesignsBuiltForALookShowItFirstAndTheOthersLittle) {
    // clang-format off
    const struct { Look look; double ratio; } built[] = {
        // A repeat as long as a pick: the strip turns and comes back, so each pick lays a
        // half-width block of red and one of blue, swapped from the pick before and where they
        // were two picks before: columns of blocks, a check.
        {Look::Stacked, 1},
        // A repeat two picks long: one pick is the red half of it, the next the blue half.
        {Look::Bands, 2},
        // A repeat a tenth longer than a pick: the color change moves a fifth of the width every
        // two picks, rightwards on the picks laid one way and leftwards on those laid back,
        // which is argyle.
        {Look::Zigzag, 1.1},
        // A repeat a quarter longer: the changes land all over, pick after pick.
        {Look::HitAndMiss, 1.25},
    };
    // clang-format on
    for (const auto& b : built) {
        SCOPED_TRACE(LookName(b.look));
        const auto scores = Scores(WithRatio(b.ratio));
        for (Look other : kLooks) {
            if (other != b.look) {
                EXPECT_GT(Of(scores, b.look), Of(scores, other)) << LookName(other);
            }
        }
        // Its look is little seen in the designs built for the others.
        for (const auto& o : built) {
            if (o.look != b.look) {
                EXPECT_LT(Of(Scores(WithRatio(o.ratio)), b.look), 0.45) << LookName(o.look);
            }
        }
    }
    // Exact ones hold over the whole rug.
    EXPECT_EQ(Scores(WithRatio(1))[0].score, 1);
    EXPECT_EQ(Scores(WithRatio(1))[0].share, 1);
    EXPECT_EQ(Scores(WithRatio(2))[static_cast<int>(Look::Bands)].share, 1);
}

TEST(Looks, ColorsMovingOnTheSameWayEveryPickAreDiagonal) {
    // A strip laid back and forth mirrors each pick in the one before, so its changes lean one
    // way on the picks laid one way and the other way on the picks laid back (zigzags); stripes
    // that move on the same way every pick are read from picks made to show them.
    PickGrid grid;
    grid.columns = kLookColumns;
    grid.colorCount = 3;
    grid.palette = {kBlack, 0xFF0000, 0x0000FF};
    for (long pick = 0; pick < 40; ++pick) {
        grid.picks.push_back(pick);
        for (int c = 0; c < grid.columns; ++c)
            grid.colors.push_back(static_cast<PickGrid::Color>(((c + 3 * pick) / 8) % 3));
    }
    const auto scores = ScoreLooks(grid);
    EXPECT_GT(Of(scores, Look::Diagonal), 0.9);
    for (Look other : {Look::Stacked, Look::Zigzag, Look::Bands, Look::HitAndMiss})
        EXPECT_LT(Of(scores, other), 0.3) << LookName(other);
}

TEST(Looks, AShwooshThatMakesALookComeAndGoSaysOverHowMuchOfTheRugItHolds) {
    // Repeats that grow a fifth of a percent each: argyle near the start, where the repeats are
    // a little longer than a pick, comes apart into hit-and-miss as they grow.
    RugDesign design = WithRatio(1);
    design.Shwoosh = DesignValue::Number(0.2);
    const auto scores = Scores(design);
    for (Look look : {Look::Zigzag, Look::HitAndMiss}) {
        EXPECT_GT(scores[static_cast<int>(look)].share, 0.25) << LookName(look);
        EXPECT_LT(scores[static_cast<int>(look)].share, 0.75) << LookName(look);
    }
}

TEST(Looks, ALongRugIsReadInRunsOfPicksSpreadAlongIt) {
    RugDesign design = WithRatio(1);
    design.RugLength = DesignValue::Number(3000); // 12000 picks
    const auto grid = ReadPickGrid(design, PrepareRug(design));
    ASSERT_TRUE(grid);
    EXPECT_LE(static_cast<long>(grid->picks.size()), kMostLookPicks);
    EXPECT_GT(grid->picks.back(), 11000);
    EXPECT_EQ(grid->picks[1] - grid->picks[0], 1);
    EXPECT_EQ(ScoreLooks(*grid)[0].score, 1);
}

TEST(Looks, RobustnessIsLowForALookThatNeedsAnExactRatio) {
    // Bands need a repeat of exactly two picks; argyle holds over a range of repeats.
    const auto bands = ScoreFound(WithRatio(2), Look::Bands, ValuesOf(WithRatio(2)));
    ASSERT_TRUE(bands);
    EXPECT_EQ(bands->look.score, 1);
    EXPECT_LT(bands->robustness, 0.6);
    const auto argyle = ScoreFound(WithRatio(1.1), Look::Zigzag, ValuesOf(WithRatio(1.1)));
    ASSERT_TRUE(argyle);
    EXPECT_GT(argyle->robustness, 0.9);
    EXPECT_GT(argyle->rank, bands->rank - 0.2);
}

TEST(Looks, TheDriftALookToleratesAgreesWithItsRobustness) {
    // Bands need an exact ratio; argyle holds over a range.
    const auto bands = ToleranceOf(WithRatio(2));
    ASSERT_TRUE(bands);
    EXPECT_EQ(bands->look, Look::Bands);
    EXPECT_EQ(bands->score, 1);
    EXPECT_LT(bands->drift, 0.02);
    const auto argyle = ToleranceOf(WithRatio(1.1));
    ASSERT_TRUE(argyle);
    EXPECT_EQ(argyle->look, Look::Zigzag);
    EXPECT_GE(argyle->drift, 0.02);
    RugDesign undrawable = ExampleRug();
    undrawable.RugWidth = DesignValue::Number(-1);
    EXPECT_FALSE(ToleranceOf(undrawable));
}

TEST(Finder, ASearchFindsAtLeastTheStartAndAnswersTheSameTwice) {
    const RugDesign start = WithRatio(1.25);
    for (Look look : {Look::Stacked, Look::Zigzag, Look::Bands}) {
        SCOPED_TRACE(LookName(look));
        FindQuestion question = QuestionAround(start, look);
        question.varySizes = true;
        const auto found = FindLook(start, question);
        ASSERT_FALSE(found.empty());
        EXPECT_LE(found.size(), 6u);
        const auto own = ScoreFound(start, look, ValuesOf(start));
        EXPECT_GE(found.front().rank, own->rank);
        for (std::size_t i = 1; i < found.size(); ++i)
            EXPECT_GE(found[i - 1].rank, found[i].rank);
        // Sizes stay whole percents totalling 100, within the ranges asked.
        for (const FoundDesign& result : found) {
            double total = 0;
            for (double size : result.values.sizes)
                total = total + size;
            EXPECT_EQ(total, 100);
            EXPECT_GE(result.values.ratio, question.ratio.from);
            EXPECT_LE(result.values.ratio, question.ratio.to);
        }
        const auto again = FindLook(start, question);
        ASSERT_EQ(again.size(), found.size());
        for (std::size_t i = 0; i < found.size(); ++i) {
            EXPECT_EQ(again[i].values, found[i].values);
            EXPECT_EQ(again[i].rank, found[i].rank);
        }
    }
}

TEST(Finder, AStoppedSearchEndsWithWhatItHas) {
    DrawingStop stop;
    stop.Request();
    std::atomic<long> done{0};
    const RugDesign start = WithRatio(1.25);
    EXPECT_TRUE(FindLook(start, QuestionAround(start, Look::Stacked), &stop, &done).empty());
    EXPECT_EQ(done.load(), 0);
    EXPECT_GT(FindWork(start, QuestionAround(start, Look::Stacked)), 60);
}

TEST(Finder, LooksAreNamedAsTheWeaverTypesThem) {
    for (Look look : kLooks)
        EXPECT_EQ(LookNamed(LookName(look)), look);
    EXPECT_EQ(LookNamed("hit-and-miss"), Look::HitAndMiss);
    EXPECT_EQ(LookNamed("plaid"), std::nullopt);
}

} // namespace
