// The rug pick by pick for the loom, held to the trace's own pieces.
#include "engine/picklist.h"
#include "engine/picktrace.h"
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

TEST(PickList, AStretchOfAColorWithinAPickIsWhereTheTraceLaysItsPieces) {
    for (const double shwoosh : {0.0, 5.0}) {
        SCOPED_TRACE(shwoosh);
        RugDesign design = ExampleRug(shwoosh);
        // Sizes far apart halve the segments: a halved segment is still one stretch.
        SetSegments(design, {3, 47, 50}, {9, 25, 9});
        std::string fault;
        const auto lines = ListPicks(design, 1, 1'000'000, fault);
        ASSERT_TRUE(lines) << fault;
        Pieces pieces;
        const PreparedRug rug = PrepareRug(design);
        TraceRugPicks(design, rug, DeviceTransform{rug.numbers.RugLength, 0, 0}, pieces);
        ASSERT_EQ(lines->size(), pieces.picks.size());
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

} // namespace
