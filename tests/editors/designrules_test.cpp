/*
 * Checks the rules by which values and segment tables enter a design. ApplyValues and
 * ApplySegments change a design in place and return the message of a refusal, or nothing on
 * success; a refused call must leave the design as it was. NudgeSegment and RearrangeSegments work
 * on a list of segments instead and return a changed list with the same total, or nothing when the
 * move is impossible. The cases start from a fresh or constant example, so one cannot influence
 * the next.
 */
#include "editors/designrules.h"
#include "support/designs.h"

#include <gtest/gtest.h>

namespace {

// A null refusal marks a value that must be stored. The shwoosh of -0.1 is accepted and -50 is
// not, so the limit is not the sign but whether the repeats vanish; picks per inch are bounded on
// both sides.
TEST(DesignRules, AValueFromAControlIsTakenOrRefusedAsATypedAnswerIs) {
    // clang-format off
    const struct { ValueField field; double value; const char* refusal; } cases[] = {
        {ValueField::RugWidth,     40,      nullptr},
        {ValueField::Shwoosh,      -0.1,    nullptr},
        {ValueField::PicksPerInch, 0,       "Must be more than 0  Re-enter value"},
        {ValueField::StripWidth,   -1,      "Must be more than 0  Re-enter value"},
        {ValueField::Shwoosh,      -50,     "Repeats shrink to nothing  Re-enter value"},
        {ValueField::PicksPerInch, 2000000, "Over 100 million pieces to draw  Re-enter value"},
    };
    // clang-format on
    for (const auto& c : cases) {
        RugDesign design = ExampleRug(5);
        // ApplyValues works on the design itself, so a copy is needed to show that a refused field
        // kept its old value.
        const RugDesign before = design;
        const auto refusal = ApplyValues(design, {{c.field, c.value}});
        if (!c.refusal) {
            EXPECT_EQ(refusal, std::nullopt) << c.value;
            EXPECT_EQ(FieldOf(design, c.field), DesignValue::Number(c.value));
        } else {
            EXPECT_EQ(refusal, c.refusal) << c.value;
            EXPECT_EQ(FieldOf(design, c.field), FieldOf(before, c.field));
        }
    }
}

TEST(DesignRules, ValuesSetTogetherAreJudgedTogether) {
    // Alone, a shwoosh of -50 shrinks the repeats to nothing before the rug is full; with a first
    // repeat two hundred times longer the strip is long enough.
    RugDesign design = ExampleRug(5);
    // The optional holds the refusal, so true means refused. The design must come out of this
    // unchanged, or the next call would not start from the same point.
    ASSERT_TRUE(ApplyValues(design, {{ValueField::Shwoosh, -50}}));
    ASSERT_EQ(ApplyValues(design, {{ValueField::Shwoosh, -50}, {ValueField::RepeatRatio, 200}}),
              std::nullopt);
    EXPECT_EQ(design.Shwoosh, DesignValue::Number(-50));
    EXPECT_EQ(design.RepeatRatio, DesignValue::Number(200));

    // A refusal leaves every value as it was.
    const RugDesign before = design;
    // The width stands before the bad value in the list. Storing values one by one while checking
    // them would leave 30 behind.
    EXPECT_EQ(ApplyValues(design, {{ValueField::RugWidth, 30}, {ValueField::PicksPerInch, 0}}),
              "Must be more than 0  Re-enter value");
    EXPECT_EQ(design.RugWidth, before.RugWidth);
}

// Each refused table breaks one rule at a time where it can: 50 and 50 total 100, so only color 65
// is at fault, and eleven parts of 100/11 fail by their number. The messages come from the design
// itself, except the one for too few segments.
TEST(DesignRules, ATableOfSegmentsIsTakenWholeOrNotAtAll) {
    const RugDesign example = ExampleRug();
    // clang-format off
    const struct { std::vector<SegmentEdit> segments; std::string refusal; } cases[] = {
        {{{25, 9}, {25, 9}, {50, 25}},  ""},
        {{{100, 64}},                   ""},
        {{{60, 9}, {50, 25}},           example.MsgBadSizes.PrintedForm()},   // totals 110
        {{{100, 9}, {0, 25}},           example.MsgBadSizes.PrintedForm()},   // a zero
        {{{50, 9}, {50, 65}},           example.MsgColorRange.PrintedForm()},
        {{},                            "Too few segments (at least 1)       Try again"},
        {std::vector<SegmentEdit>(11, {100.0 / 11, 9}), example.MsgTooManySegments.PrintedForm()},
    };
    // clang-format on
    for (const auto& c : cases) {
        RugDesign design = ExampleRug();
        const auto refusal = ApplySegments(design, c.segments);
        if (c.refusal.empty()) {
            ASSERT_EQ(refusal, std::nullopt);
            ASSERT_EQ(design.SegmentCount, static_cast<int>(c.segments.size()));
            for (std::size_t i = 0; i < c.segments.size(); ++i) {
                // Rows count from 0 but the lists of a design count from 1, so row 0 is entry 1.
                EXPECT_EQ(design.SegmentSizes[i + 1], DesignValue::Number(c.segments[i].size));
                EXPECT_EQ(design.ColorNumbers[i + 1], DesignValue::Number(c.segments[i].color));
            }
        } else {
            EXPECT_EQ(refusal, c.refusal);
            EXPECT_EQ(design.SegmentCount, example.SegmentCount);
            // Comparing the whole lists also catches a write beyond the segments in use, which the
            // count alone would hide.
            EXPECT_EQ(design.SegmentSizes, example.SegmentSizes);
            EXPECT_EQ(design.ColorNumbers, example.ColorNumbers);
        }
    }
}

TEST(DesignRules, ANudgedSegmentTakesTheDifferenceFromItsNeighbour) {
    const std::vector<SegmentEdit> three{{50, 9}, {25, 25}, {25, 33}};
    // clang-format off
    const struct { std::size_t row; double size; std::vector<double> sizes; std::size_t neighbour; } cases[] = {
        {0, 60,   {60, 15, 25},   1},  // the one after gives
        {1, 20,   {50, 20, 30},   2},  // the one after takes
        {2, 30,   {50, 20, 30},   1},  // the last's neighbour is the one before
        {0, 12.5, {12.5, 62.5, 25}, 1},
    };
    // clang-format on
    for (const auto& c : cases) {
        const auto nudge = NudgeSegment(three, c.row, c.size);
        ASSERT_TRUE(nudge) << c.row << " " << c.size;
        EXPECT_EQ(nudge->neighbour, c.neighbour);
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(nudge->segments[i].size, c.sizes[i]) << c.row << " " << c.size;
            // Only size passes between neighbours; the colors stay in their rows.
            EXPECT_EQ(nudge->segments[i].color, three[i].color);
        }
    }
    // A neighbour left with nothing, or none at all, keeps no total.
    EXPECT_EQ(NudgeSegment(three, 0, 75), std::nullopt);
    EXPECT_EQ(NudgeSegment({{100, 9}}, 0, 60), std::nullopt);
}

// Inserting splits a row into two halves of the same color, 50 into 25 and 25. Removing hands the
// size on: without row 0 the next one holds 50 + 20 = 70, and without the last the one before
// holds 20 + 30 = 50. Moving up or down carries size and color together, so the total cannot
// change.
TEST(DesignRules, SegmentsAreInsertedRemovedAndMovedAtAnyRowWithTheTotalKept) {
    const std::vector<SegmentEdit> three{{50, 9}, {20, 25}, {30, 33}};
    using Rows = std::vector<std::pair<double, double>>;
    // clang-format off
    const struct { std::size_t row; SegmentMove move; Rows rows; } cases[] = {
        {0, SegmentMove::InsertAfter, {{25, 9}, {25, 9}, {20, 25}, {30, 33}}},
        {1, SegmentMove::InsertAfter, {{50, 9}, {10, 25}, {10, 25}, {30, 33}}},
        {0, SegmentMove::Remove,      {{70, 25}, {30, 33}}},   // to the one after
        {1, SegmentMove::Remove,      {{50, 9}, {50, 33}}},
        {2, SegmentMove::Remove,      {{50, 9}, {50, 25}}},    // the last's to the one before
        {1, SegmentMove::Up,          {{20, 25}, {50, 9}, {30, 33}}},
        {1, SegmentMove::Down,        {{50, 9}, {30, 33}, {20, 25}}},
    };
    // clang-format on
    for (const auto& c : cases) {
        const auto result = RearrangeSegments(three, c.row, c.move);
        ASSERT_TRUE(result) << c.row << " " << static_cast<int>(c.move);
        Rows rows;
        for (const SegmentEdit& segment : *result)
            rows.emplace_back(segment.size, segment.color);
        EXPECT_EQ(rows, c.rows) << c.row << " " << static_cast<int>(c.move);
    }
    // What cannot be done is nothing.
    EXPECT_EQ(RearrangeSegments(three, 0, SegmentMove::Up), std::nullopt);
    EXPECT_EQ(RearrangeSegments(three, 2, SegmentMove::Down), std::nullopt);
    // Row 3 is one past the end of three rows and must be refused, not read.
    EXPECT_EQ(RearrangeSegments(three, 3, SegmentMove::Remove), std::nullopt);
    // Removing the only segment would leave no neighbour to take its size.
    EXPECT_EQ(RearrangeSegments({{100, 9}}, 0, SegmentMove::Remove), std::nullopt);
    // Ten segments are the limit, so an insertion anywhere in a full list is refused even though
    // halving 10 would keep the total.
    EXPECT_EQ(RearrangeSegments(std::vector<SegmentEdit>(10, {10, 9}), 4, SegmentMove::InsertAfter),
              std::nullopt);
}

TEST(DesignRules, ASegmentValueLeftAsItWasKeepsItsFormWhenAnotherChanges) {
    RugDesign design = ExampleRug();
    // The text "25.000" has the same value as the 25 in the table below. It therefore counts as
    // unchanged and keeps its decimals, while the color in the same row becomes 12.
    design.SegmentSizes[1] = DesignValue::Text("25.000");
    ASSERT_EQ(ApplySegments(design, {{25, 12}, {25, 25}, {50, 64}}), std::nullopt);
    EXPECT_EQ(design.SegmentSizes[1], DesignValue::Text("25.000"));
    EXPECT_EQ(design.ColorNumbers[1], DesignValue::Number(12));
}

} // namespace
