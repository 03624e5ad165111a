// The rug pick by pick for the loom, held to the trace's own pieces.
#include "engine/loom/picklist.h"
#include "engine/plan/cuttingplan.h"
#include "engine/trace/picktrace.h"
#include "support/designs.h"

#include <gtest/gtest.h>

namespace {

// The trace's pieces, pick by pick, in inches from the left selvedge.
class Pieces final : public PickConsumer {
public:
    bool ShowsPick(float, float) override { return true; }
    void TakePick(float, float, const PickPiece* pieces, std::size_t count) override {
        picks.emplace_back(pieces, pieces + count);
    }
    std::vector<std::vector<PickPiece>> picks;
};

// The example rug with these segments and a repeat three times its width, which halves them.
RugDesign HalvedRug(double shwoosh, std::initializer_list<double> sizes,
                    std::initializer_list<double> colors) {
    RugDesign design = ExampleRug(shwoosh);
    design.RepeatRatio = DesignValue::Number(3);
    SetSegments(design, sizes, colors);
    return design;
}

TEST(PickList, AStretchOfAColorWithinAPickIsWhereTheTraceLaysItsPieces) {
    // The rug is 36 inches long. At 4 picks an inch they fill it exactly, and the trace lays a
    // 145th wholly above the top edge, which is not woven; at 4.3 the 155th is partly in it.
    struct Case {
        double shwoosh;
        double picksPerInch;
        std::size_t woven;
        std::size_t traced;
    };
    for (const Case& c : {Case{0, 4, 144, 145}, Case{5, 4, 144, 145}, Case{5, 4.3, 155, 155}}) {
        SCOPED_TRACE(c.shwoosh);
        SCOPED_TRACE(c.picksPerInch);
        // A halved segment is still one stretch.
        RugDesign design = HalvedRug(c.shwoosh, {3, 47, 50}, {9, 25, 9});
        design.PicksPerInch = DesignValue::Number(c.picksPerInch);
        std::string fault;
        const auto lines = ListPicks(design, 1, 1'000'000, fault);
        ASSERT_TRUE(lines) << fault;
        Pieces pieces;
        const PreparedRug rug = PrepareRug(design);
        TraceRugPicks(design, rug, DeviceTransform{rug.numbers.RugLength, 0, 0}, pieces);
        ASSERT_EQ(lines->size(), c.woven);
        ASSERT_EQ(pieces.picks.size(), c.traced);
        for (std::size_t p = 0; p < lines->size(); ++p) {
            const PickLine& line = (*lines)[p];
            EXPECT_EQ(line.number, static_cast<long>(p + 1));
            // Every piece lies inside the stretch of its color that covers it.
            for (const PickPiece& piece : pieces.picks[p]) {
                if (piece.x1 == piece.x2)
                    continue; // an empty piece where a repeat ends on the selvedge
                const double middle = (piece.x1 + piece.x2) / 2.0;
                const auto covering = std::find_if(
                    line.stretches.begin(), line.stretches.end(),
                    [&](const PickStretch& s) { return s.from <= middle && middle <= s.to; });
                ASSERT_NE(covering, line.stretches.end()) << p;
                EXPECT_EQ(covering->color, piece.color) << p;
            }
            // Neighbouring stretches differ in color and touch; each runs from below to above.
            for (std::size_t s = 0; s < line.stretches.size(); ++s) {
                EXPECT_LT(line.stretches[s].from, line.stretches[s].to);
                EXPECT_TRUE(line.stretches[s].colorNumber == 9 ||
                            line.stretches[s].colorNumber == 25);
                if (s > 0) {
                    EXPECT_NE(line.stretches[s].color, line.stretches[s - 1].color);
                }
            }
            // The picks go back and forth.
            EXPECT_EQ(line.rightward, p % 2 == 0) << p;
        }
    }
}

TEST(PickList, ARepeatAsLongAsAPickEndsOnTheSelvedgeAndAStretchIsAskedFor) {
    RugDesign design = ExampleRug(); // 20 inches wide, two segments of 50, one repeat a pick
    std::string fault;
    const auto lines = ListPicks(design, 2, 3, fault);
    ASSERT_TRUE(lines);
    ASSERT_EQ(lines->size(), 2u);
    const PickLine& second = lines->front();
    EXPECT_EQ(second.number, 2);
    EXPECT_FALSE(second.rightward);
    ASSERT_EQ(second.stretches.size(), 2u);
    // Laid from the right: red first, from the selvedge to the middle, then blue.
    EXPECT_EQ(second.stretches[0].colorNumber, 9);
    EXPECT_EQ(second.stretches[0].from, 10);
    EXPECT_EQ(second.stretches[0].to, 20);
    EXPECT_EQ(second.stretches[1].colorNumber, 25);
    EXPECT_EQ(second.stretches[1].from, 0);
    EXPECT_EQ(second.stretches[1].to, 10);

    design.Shwoosh = DesignValue::Number(-50);
    EXPECT_FALSE(ListPicks(design, 1, 10, fault));
    EXPECT_NE(fault.find("Cannot draw the rug"), std::string::npos);
}

TEST(PickList, JoinsAreSeamsBetweenBandsAndStripEndsWhereTheStripsSumToThem) {
    // Two segments of red make one band: no seam between them. Halving makes more pieces of a
    // segment, never more joins.
    for (const double shwoosh : {0.0, 5.0, -0.2}) {
        SCOPED_TRACE(shwoosh);
        RugDesign design = HalvedRug(shwoosh, {3, 27, 70}, {9, 9, 25});
        std::string fault;
        const auto lines = ListPicks(design, 1, 1'000'000, fault);
        ASSERT_TRUE(lines) << fault;
        const PreparedRug rug = PrepareRug(design);
        ASSERT_GT(rug.halvings, 0);
        const double width = rug.numbers.RugWidth;
        // Strip r ends where the strips' lengths up to it sum, along the strip laid back and
        // forth; its seam where its red ends.
        double stripStart = 0;
        double repeat = rug.schedule.FirstRepeat;
        int strip = 1;
        int seams = 0;
        for (const PickLine& line : *lines) {
            EXPECT_EQ(line.strip, strip) << line.number;
            const double pickStart = static_cast<double>(line.number - 1) * width;
            for (const PickJoin& join : line.joins) {
                const double along = pickStart + (line.rightward ? join.at : width - join.at);
                if (join.stripEnd) {
                    stripStart = stripStart + repeat;
                    repeat = repeat + rug.growthStep;
                    ++strip;
                    EXPECT_NEAR(along, stripStart, 1e-3) << line.number;
                } else {
                    ++seams;
                    EXPECT_NEAR(along, stripStart + 0.3 * repeat, 1e-3) << line.number;
                }
                EXPECT_EQ(join.strip, strip) << line.number;
            }
        }
        EXPECT_GE(seams, strip - 1);
        EXPECT_GT(strip, 10);
    }
}

TEST(PickList, AStripEndingOnTheSelvedgeIsJoinedThereAndTheNextPickLaysTheNextStrip) {
    RugDesign design = ExampleRug(); // one strip a pick, red then blue
    std::string fault;
    const auto lines = ListPicks(design, 1, 2, fault);
    ASSERT_TRUE(lines);
    ASSERT_EQ(lines->size(), 2u);
    const PickLine& first = (*lines)[0];
    EXPECT_EQ(first.strip, 1);
    ASSERT_EQ(first.joins.size(), 2u);
    EXPECT_EQ(first.joins[0].at, 10);
    EXPECT_FALSE(first.joins[0].stripEnd);
    EXPECT_EQ(first.joins[1].at, 20);
    EXPECT_TRUE(first.joins[1].stripEnd);
    EXPECT_EQ(first.joins[1].strip, 2);
    const PickLine& second = (*lines)[1];
    EXPECT_EQ(second.strip, 2);
    ASSERT_EQ(second.joins.size(), 2u);
    EXPECT_EQ(second.joins[0].at, 10);
    EXPECT_EQ(second.joins[1].at, 0);
    EXPECT_EQ(second.joins[1].strip, 3);

    // The rug's last pick, 144, ends where strip 144 ends: no strip 145 is sewn on after it,
    // and the last strip sewn on is the cutting plan's last.
    const auto all = ListPicks(design, 1, 1'000'000, fault);
    ASSERT_TRUE(all);
    const PickLine& last = all->back();
    EXPECT_EQ(last.number, 144);
    ASSERT_EQ(last.joins.size(), 1u);
    EXPECT_FALSE(last.joins[0].stripEnd);
    int lastSewn = 0;
    for (const PickLine& line : *all)
        for (const PickJoin& join : line.joins)
            lastSewn = std::max(lastSewn, join.strip);
    std::string problem;
    const auto plan = MakeCuttingPlan(design, PlanOptions{}, problem);
    ASSERT_TRUE(plan) << problem;
    EXPECT_EQ(lastSewn, plan->stripCount);
}

} // namespace
