#include "editors/designhistory.h"
#include "support/designs.h"

#include <gtest/gtest.h>

namespace {

TEST(DesignHistory, ChangesAreSaidInWords) {
    const DesignValues example = DesignValues::Of(ExampleRug(5));
    DesignValues shwoosh = example;
    shwoosh.Shwoosh = DesignValue::Number(6);
    DesignValues two = shwoosh;
    two.RepeatRatio = DesignValue::Number(0.9);
    DesignValues segments = example;
    segments.ColorNumbers[1] = DesignValue::Number(33);
    DesignValues three = two;
    three.RugWidth = DesignValue::Text("40");

    // clang-format off
    const struct { const DesignValues& after; const char* said; } cases[] = {
        {shwoosh,  "shwoosh 5 to 6"},
        {two,      "repeat ratio 1 to 0.9, shwoosh 5 to 6"},
        {segments, "segments"},
        {three,    "changes"},
    };
    // clang-format on
    for (const auto& c : cases)
        EXPECT_EQ(DescribeChange(example, c.after), c.said);
}

TEST(DesignHistory, UndoAndRedoGiveBackTheValuesInTurn) {
    RugDesign design = ExampleRug(5);
    const DesignValues first = DesignValues::Of(design);
    design.Shwoosh = DesignValue::Number(6);
    const DesignValues second = DesignValues::Of(design);
    design.SegmentCount = 3;
    design.SegmentSizes[3] = DesignValue::Number(10);
    design.ColorNumbers[3] = DesignValue::Number(41);
    const DesignValues third = DesignValues::Of(design);

    DesignHistory history;
    EXPECT_FALSE(history.CanUndo());
    history.Record(first, second);
    history.Record(second, second); // nothing changed: no step
    history.Record(second, third);
    EXPECT_EQ(history.UndoText(), "segments");

    EXPECT_EQ(history.Undo(), second);
    EXPECT_EQ(history.UndoText(), "shwoosh 5 to 6");
    EXPECT_EQ(history.RedoText(), "segments");
    EXPECT_EQ(history.Undo(), first);
    EXPECT_FALSE(history.CanUndo());
    EXPECT_EQ(history.Undo(), std::nullopt);
    EXPECT_EQ(history.Redo(), second);

    // A new change drops what could be redone.
    DesignValues other = second;
    other.RugLength = DesignValue::Number(48);
    history.Record(second, other);
    EXPECT_FALSE(history.CanRedo());
    EXPECT_EQ(history.Undo(), second);

    // Values put back in a design restore the count and the lists it uses.
    RugDesign restored = ExampleRug();
    third.ApplyTo(restored);
    EXPECT_EQ(DesignValues::Of(restored), third);
    first.ApplyTo(restored);
    EXPECT_EQ(DesignValues::Of(restored), first);
    EXPECT_EQ(restored.SegmentCount, 2);
}

} // namespace
