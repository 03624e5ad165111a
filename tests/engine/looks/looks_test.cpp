// The looks measured on the rug's colors pick by pick, and the search for one.
#include "engine/looks/finder.h"
#include "engine/looks/looks.h"
#include "engine/looks/lookvalues.h"
#include "engine/trace/preparedrug.h"
#include "support/designs.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

LookScores Scores(RugDesign design) {
    const auto grid = ReadPickGrid(design, PrepareRug(design));
    EXPECT_TRUE(grid);
    return grid ? ScoreLooks(*grid) : LookScores{};
}

// The 20 inch wide example rug of two segments of 50, red and blue, with no shwoosh, at 4 picks
// an inch: a pick is 0.25 in high and lays 20 in of strip, two picks 40 in.
RugDesign WithRatio(double ratio) {
    RugDesign design = ExampleRug();
    design.RepeatRatio = DesignValue::Number(ratio);
    return design;
}

double Of(const LookScores& scores, PoolingLook look) {
    return scores[static_cast<int>(look)].score;
}

TEST(Looks, DesignsBuiltForALookShowItFirstAndTheOthersLittle) {
    // clang-format off
    const struct { PoolingLook look; double ratio; } built[] = {
        // A repeat as long as a pick: the strip turns and comes back, so each pick lays a
        // half-width block of red and one of blue, swapped from the pick before and where they
        // were two picks before: columns of blocks, a check.
        {PoolingLook::Stacked, 1},
        // A repeat two picks long: one pick is the red half of it, the next the blue half.
        {PoolingLook::Bands, 2},
        // A repeat of 20.25 in: two picks lay 40 in, the color change comes 0.5 in earlier every
        // two picks, 0.25 in (one pick height) a pick, one way on the picks laid one way and the
        // other way on those laid back: steep lines that turn back, argyle.
        {PoolingLook::Zigzag, 1.0125},
        // A repeat of 25 in: two picks move the change 15 in, four picks 5 in (1.25 in, five pick
        // heights, a pick), eight picks 10 in: no line the eye can follow, nothing in place.
        {PoolingLook::HitAndMiss, 1.25},
    };
    // clang-format on
    for (const auto& b : built) {
        SCOPED_TRACE(LookName(b.look));
        const auto scores = Scores(WithRatio(b.ratio));
        EXPECT_GT(Of(scores, b.look), kLookShows);
        for (PoolingLook other : kPoolingLooks) {
            if (other != b.look) {
                EXPECT_GT(Of(scores, b.look), Of(scores, other)) << LookName(other);
            }
        }
        // Its look is little seen in the designs built for the others.
        for (const auto& o : built) {
            if (o.look != b.look) {
                EXPECT_LT(Of(Scores(WithRatio(o.ratio)), b.look), 0.3) << LookName(o.look);
            }
        }
    }
    // Exact ones hold over the whole rug.
    EXPECT_EQ(Scores(WithRatio(1))[0].score, 1);
    EXPECT_EQ(Scores(WithRatio(1))[0].share, 1);
    EXPECT_EQ(Scores(WithRatio(2))[static_cast<int>(PoolingLook::Bands)].share, 1);
}

TEST(Looks, AZigzagIsALineSteepEnoughToBeSeen) {
    // clang-format off
    const struct { double ratio; bool zigzag; } cases[] = {
        // Two picks lay 40 in; the repeat is 20 in times the ratio. The color change moves
        // 40 - 2 x repeat every two picks (or 40 - repeat when that is nearer):
        {1.005,  true},  // 0.2 in each two picks: 0.1 in a pick, under half a pick height
        {1.025,  true},  // 1 in each two picks: 0.5 in a pick, two pick heights
        {0.9825, true},  // 0.7 in the other way: 0.35 in a pick
        {1.05,   false}, // 2 in each two picks: 1 in a pick, four pick heights, too flat
        {1.0917, false}, // 3.67 in each two picks: 1.83 in a pick, seven pick heights: dashes
        {1.1,    false}, // 4 in each two picks: 2 in a pick
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ratio);
        const double zigzag = Of(Scores(WithRatio(c.ratio)), PoolingLook::Zigzag);
        if (c.zigzag)
            EXPECT_GT(zigzag, 0.8);
        else
            EXPECT_LT(zigzag, 0.1);
    }
}

TEST(Looks, ColumnsThatComeRoundEveryFewPicksAreStructureNotHitAndMiss) {
    // Three segments (25, 25, 50) at ratio 0.8: a 16 in repeat, two picks lay 40 in = 2.5
    // repeats, four picks exactly 5: the colors stand where they stood four picks before.
    RugDesign design = WithRatio(0.8);
    SetSegments(design, {25, 25, 50}, {9, 25, 64});
    const auto scores = Scores(design);
    EXPECT_LT(Of(scores, PoolingLook::HitAndMiss), 0.1);
    EXPECT_GT(Of(scores, PoolingLook::Stacked), Of(scores, PoolingLook::HitAndMiss));
    // Strips landing all over (ratio 1.25, as above) are hit-and-miss, and not stacked.
    EXPECT_GT(Of(Scores(WithRatio(1.25)), PoolingLook::HitAndMiss), 0.5);
}

TEST(Looks, AShwooshThatMakesALookComeAndGoSaysOverHowMuchOfTheRugItHolds) {
    // Repeats of 19.6 in that grow a tenth of a percent each: argyle near the start, where the
    // change moves 0.4 in each two picks, comes apart into hit-and-miss as they grow past 21 in
    // (2 in each two picks, too flat a line) some 70 repeats on.
    RugDesign design = WithRatio(0.98);
    design.Shwoosh = DesignValue::Number(0.1);
    const auto scores = Scores(design);
    for (PoolingLook look : {PoolingLook::Zigzag, PoolingLook::HitAndMiss}) {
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
    const auto bands = ScoreFound(WithRatio(2), PoolingLook::Bands, ValuesOf(WithRatio(2)));
    ASSERT_TRUE(bands);
    EXPECT_EQ(bands->look.score, 1);
    EXPECT_LT(bands->robustness, 0.6);
    const auto argyle =
        ScoreFound(WithRatio(1.0125), PoolingLook::Zigzag, ValuesOf(WithRatio(1.0125)));
    ASSERT_TRUE(argyle);
    EXPECT_GT(argyle->robustness, 0.8);
}

TEST(Looks, TheDriftALookToleratesAgreesWithItsRobustness) {
    // Bands need an exact ratio; argyle holds over a range.
    const auto bands = ToleranceOf(WithRatio(2));
    ASSERT_TRUE(bands);
    EXPECT_EQ(bands->look, PoolingLook::Bands);
    EXPECT_EQ(bands->score, 1);
    EXPECT_LT(bands->drift, 0.02);
    const auto argyle = ToleranceOf(WithRatio(1.0125));
    ASSERT_TRUE(argyle);
    EXPECT_EQ(argyle->look, PoolingLook::Zigzag);
    EXPECT_GE(argyle->drift, 0.02);
    RugDesign undrawable = ExampleRug();
    undrawable.RugWidth = DesignValue::Number(-1);
    EXPECT_FALSE(ToleranceOf(undrawable));
}

TEST(Finder, ACopyThatTookOneCandidatesValuesTakesTheNextsAsAFreshCopyWould) {
    RugDesign design = ExampleRug();
    design.SegmentSizes[1] = DesignValue::Text(" 50 "); // a size as the weaver wrote it
    RugDesign copy = design;
    FoundValues first = ValuesOf(design);
    first.shwoosh = 7;
    first.ratio = 1.5;
    first.sizes = {30, 70};
    TakeValues(copy, design, first);
    EXPECT_EQ(copy.SegmentSizes[1].PrintedForm(), " 30 ");
    // The next gives a shwoosh and one size only: the rest come back as the design has them.
    FoundValues next = ValuesOf(design);
    next.shwoosh = 3;
    next.sizes = {50};
    TakeValues(copy, design, next);
    const RugDesign fresh = WithValues(design, next);
    EXPECT_EQ(copy.Shwoosh.PrintedForm(), fresh.Shwoosh.PrintedForm());
    EXPECT_EQ(copy.RepeatRatio.PrintedForm(), design.RepeatRatio.PrintedForm());
    EXPECT_EQ(copy.SegmentSizes[1].PrintedForm(), " 50 ");
    EXPECT_EQ(copy.SegmentSizes[2].PrintedForm(), design.SegmentSizes[2].PrintedForm());
}

TEST(Finder, ASearchFindsAtLeastTheStartAndAnswersTheSameTwice) {
    const RugDesign start = WithRatio(1.25);
    for (PoolingLook look : {PoolingLook::Stacked, PoolingLook::Zigzag, PoolingLook::Bands}) {
        SCOPED_TRACE(LookName(look));
        FindQuestion question = QuestionAround(start, look);
        question.varySizes = true;
        const auto found = FindLook(start, question);
        ASSERT_FALSE(found.empty());
        EXPECT_LE(found.size(), 6u);
        const auto own = ScoreFound(start, look, ValuesOf(start));
        EXPECT_GE(found.front().look.score, own->look.score);
        for (std::size_t i = 1; i < found.size(); ++i)
            EXPECT_GE(found[i - 1].look.score, found[i].look.score);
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
            EXPECT_EQ(again[i].look.score, found[i].look.score);
            EXPECT_EQ(again[i].tolerance, found[i].tolerance);
        }
    }
}

TEST(Finder, TheStrongestZigzagIsASteepArgyleAndSaidFragileWhenItIs) {
    // Around the example rug (ratio 1, a tenth either side): the argyles lie within 2.5% of 1
    // (see AZigzagIsALineSteepEnoughToBeSeen); 1.09, whose lines lie nearly flat, is not first.
    const RugDesign start = WithRatio(1);
    const auto found = FindLook(start, QuestionAround(start, PoolingLook::Zigzag));
    ASSERT_FALSE(found.empty());
    EXPECT_LE(std::abs(found.front().values.ratio - 1), 0.025);
    EXPECT_GT(found.front().look.score, 0.9);
    // It breaks with strips 1% off: the weaver is told it is fragile, and how much a pick.
    EXPECT_LT(found.front().tolerance, kFragileBelow);
    EXPECT_NE(DriftText(found.front().tolerance, 20).find("fragile"), std::string::npos);
    EXPECT_EQ(DriftText(0.005, 20), "holds while strips come within 0.5% (0.1 in a pick); fragile");
    EXPECT_EQ(DriftText(0.02, 20), "holds while strips come within 2% (0.4 in a pick)");
    // Asked for looks that hold within 1%, only such are given.
    FindQuestion holding = QuestionAround(start, PoolingLook::Zigzag);
    holding.holdsWithin = 0.01;
    for (const FoundDesign& result : FindLook(start, holding))
        EXPECT_GE(result.tolerance, 0.01);
}

TEST(Finder, ResultsAreDistinctWithinTheRangesAndAsAWeaverSetsThem) {
    RugDesign start = WithRatio(0.8);
    SetSegments(start, {25, 25, 50}, {9, 25, 64});
    for (PoolingLook look : kPoolingLooks) {
        SCOPED_TRACE(LookName(look));
        FindQuestion question = QuestionAround(start, look);
        question.varySizes = true;
        question.varyPpi = true;
        question.ratio = {0.7777, 0.8333};
        question.top = 12;
        const auto found = FindLook(start, question);
        for (std::size_t i = 0; i < found.size(); ++i) {
            const FoundValues& v = found[i].values;
            EXPECT_EQ(std::round(v.ratio * 1000), v.ratio * 1000);
            EXPECT_EQ(std::round(v.shwoosh * 10) / 10, v.shwoosh);
            EXPECT_EQ(std::round(v.ppi * 10) / 10, v.ppi);
            for (double size : v.sizes)
                EXPECT_EQ(std::round(size), size);
            EXPECT_GE(v.ratio, question.ratio.from);
            EXPECT_LE(v.ratio, question.ratio.to);
            EXPECT_GE(v.shwoosh, question.shwoosh.from);
            EXPECT_LE(v.shwoosh, question.shwoosh.to);
            for (std::size_t j = 0; j < i; ++j)
                EXPECT_NE(found[j].values, v) << i << " repeats " << j;
        }
        // Columns coming round every four picks are never the best hit-and-miss.
        if (look == PoolingLook::HitAndMiss && !found.empty()) {
            EXPECT_NE(found.front().values.ratio, 0.8);
        }
    }
    // Rounded inwards at the ends; a range with no setting in it gives nothing.
    FindQuestion narrow = QuestionAround(start, PoolingLook::Stacked);
    narrow.ratio = {0.80001, 0.80049};
    EXPECT_EQ(AsWeaverSets(ValuesOf(start), narrow), std::nullopt);
    narrow.ratio = {0.7996, 0.8004};
    EXPECT_EQ(AsWeaverSets({0, 0.79949, 4, {25, 25, 50}}, narrow)->ratio, 0.8);
}

TEST(Finder, AStoppedSearchEndsWithWhatItHas) {
    DrawingStop stop;
    stop.Request();
    std::atomic<long> done{0};
    const RugDesign start = WithRatio(1.25);
    EXPECT_TRUE(FindLook(start, QuestionAround(start, PoolingLook::Stacked), &stop, &done).empty());
    EXPECT_EQ(done.load(), 0);
    EXPECT_GT(FindWork(start, QuestionAround(start, PoolingLook::Stacked)), 60);
}

TEST(Finder, LooksAreNamedAsTheWeaverTypesThem) {
    for (PoolingLook look : kPoolingLooks)
        EXPECT_EQ(LookNamed(LookName(look)), look);
    EXPECT_EQ(LookNamed("hit-and-miss"), PoolingLook::HitAndMiss);
    EXPECT_EQ(LookNamed("plaid"), std::nullopt);
    // Back-and-forth laying makes no diagonal: there is no such look to ask for.
    EXPECT_EQ(LookNamed("diagonal"), std::nullopt);
}

} // namespace
