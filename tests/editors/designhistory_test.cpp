/*
 * Checks how edits of a design become undoable steps, how a step is put into words, and how undo
 * and redo give back the states on either side of it. States are plain values built from an
 * example rug; Record takes one from before the edit and one from after it. The expectations read
 * the history left by the lines above them, so the order of calls inside a test matters.
 */
#include "editors/designhistory.h"
#include "support/designs.h"

#include <gtest/gtest.h>

namespace {

// Reduces a move to its state so that it can be compared with a plain DesignState. No move stays
// std::nullopt, which keeps "nothing to undo" apart from a move to some state.
std::optional<DesignState> StateOf(const std::optional<HistoryMove>& move) {
    if (!move)
        return std::nullopt;
    return move->state;
}

TEST(DesignHistory, ChangesAreSaidInWords) {
    const DesignValues example = DesignValues::Of(ExampleRug(5));
    DesignValues shwoosh = example;
    shwoosh.Shwoosh = DesignValue::Number(6);
    DesignValues two = shwoosh;
    // This makes two differences from the example. The expected text names the ratio first
    // although the shwoosh was set first, so the order of the words does not follow the order of
    // the edits.
    two.RepeatRatio = DesignValue::Number(0.9);
    DesignValues segments = example;
    // A change in one of the segment lists is told by the single word, without old and new
    // numbers.
    segments.ColorNumbers[1] = DesignValue::Number(33);
    DesignValues three = two;
    // With a third difference the values are no longer listed and the text falls back to
    // "changes".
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
    // Count, size and color of a third segment change together here, yet the step is still told as
    // "segments" and not as three changes.
    design.SegmentCount = 3;
    design.SegmentSizes[3] = DesignValue::Number(10);
    design.ColorNumbers[3] = DesignValue::Number(41);
    const DesignValues third = DesignValues::Of(design);

    const auto in = [](const char* file, const DesignValues& values) {
        return DesignState{file, values, {}};
    };
    DesignHistory history;
    EXPECT_FALSE(history.CanUndo());
    history.Record(in("a.txt", first), in("a.txt", second));
    history.Record(in("a.txt", second), in("a.txt", second)); // nothing changed: no step
    history.Record(in("a.txt", second), in("a.txt", third));
    EXPECT_EQ(history.UndoText(), "segments");

    EXPECT_EQ(StateOf(history.Undo()), in("a.txt", second));
    EXPECT_EQ(history.UndoText(), "shwoosh 5 to 6");
    EXPECT_EQ(history.RedoText(), "segments");
    EXPECT_EQ(StateOf(history.Undo()), in("a.txt", first));
    EXPECT_FALSE(history.CanUndo());
    // Undoing with nothing left gives no move and must not disturb what can be redone: the next
    // line still gets the second state.
    EXPECT_EQ(StateOf(history.Undo()), std::nullopt);
    EXPECT_EQ(StateOf(history.Redo()), in("a.txt", second));

    // A new change drops what could be redone.
    DesignValues other = second;
    other.RugLength = DesignValue::Number(48);
    // The history stands at the second state with the third still redoable, so this record has
    // something to drop.
    history.Record(in("a.txt", second), in("a.txt", other));
    EXPECT_FALSE(history.CanRedo());
    EXPECT_EQ(StateOf(history.Undo()), in("a.txt", second));

    // Another design opened is a step of its own, told as the caller names it, even when the
    // values are the same; undone, the first design is open again.
    history.Record(in("a.txt", second), in("b.txt", second), "opening b.txt");
    EXPECT_EQ(history.UndoText(), "opening b.txt");
    EXPECT_EQ(StateOf(history.Undo()), in("a.txt", second));
    EXPECT_EQ(StateOf(history.Redo()), in("b.txt", second));

    // Values put back in a design restore the count and the lists it uses.
    RugDesign restored = ExampleRug();
    // The third state has three segments and the first has two, so applying them in this order
    // tests both raising the count and lowering it again.
    third.ApplyTo(restored);
    EXPECT_EQ(DesignValues::Of(restored), third);
    first.ApplyTo(restored);
    EXPECT_EQ(DesignValues::Of(restored), first);
    EXPECT_EQ(restored.SegmentCount, 2);
}

TEST(DesignHistory, AGestureIsOneStepUntilItIsClosed) {
    // Only the shwoosh varies between these states, so the wording of a step shows directly which
    // two states it joins.
    const auto shwoosh = [](double value) {
        RugDesign design = ExampleRug(value);
        return DesignState{"a.txt", DesignValues::Of(design), {}};
    };
    DesignHistory history;
    history.Record(shwoosh(5), shwoosh(5.5), {}, "shwoosh");
    history.Record(shwoosh(5.5), shwoosh(6), {}, "shwoosh");
    // Both records carry the same gesture name, so they join: the step keeps the 5 of the first
    // and the 6 of the last, and 5.5 is not a stop.
    EXPECT_EQ(history.UndoText(), "shwoosh 5 to 6");
    // Another gesture, or the same once closed, starts a step of its own.
    history.CloseGesture();
    history.Record(shwoosh(6), shwoosh(6.5), {}, "shwoosh");
    // The name decides where a step ends, not the value edited. "ratio" after "shwoosh" opens a
    // new step without a close, and the next record joins it, giving 6.5 to 7.5.
    history.Record(shwoosh(6.5), shwoosh(7), {}, "ratio");
    history.Record(shwoosh(7), shwoosh(7.5), {}, "ratio");
    EXPECT_EQ(history.UndoText(), "shwoosh 6.5 to 7.5");
    EXPECT_EQ(StateOf(history.Undo()), shwoosh(6.5));
    // An undone step is never joined again.
    history.Record(shwoosh(6.5), shwoosh(8), {}, "shwoosh");
    // The step now below is 6 to 6.5 under the same name. Had the new record joined it, the text
    // would read 6 to 8.
    EXPECT_EQ(history.UndoText(), "shwoosh 6.5 to 8");
    EXPECT_EQ(StateOf(history.Undo()), shwoosh(6.5));
    EXPECT_EQ(StateOf(history.Undo()), shwoosh(6));
    EXPECT_EQ(StateOf(history.Undo()), shwoosh(5));
    EXPECT_FALSE(history.CanUndo());
}

} // namespace
