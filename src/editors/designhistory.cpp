/*
 * Turns a design into plain values that can be compared and put back, and keeps the list of
 * changes to step through. Of copies a design out and ApplyTo writes it back, while DescribeChange
 * words the difference between two copies. The history is one vector of steps with m_done as the
 * border: steps below it are in effect, steps from it on can be redone. Recording cuts the list at
 * that border and appends; Undo and Redo move the border by one and hand back the state to
 * restore, which the caller must apply.
 */
#include "designhistory.h"

#include "valuefields.h"

#include <tuple>
#include <utility>

namespace {

// A value as the weaver would say it: "20", "-0.5", "" for none.
std::string Spoken(const DesignValue& value) {
    // An empty form is worded so that the sentence still reads, as in "rug width nothing to 20".
    std::string text = value.PlainForm();
    return text.empty() ? "nothing" : text;
}

} // namespace

DesignValues DesignValues::Of(const RugDesign& design) {
    DesignValues values;
    for (const ValueFieldInfo& value : kValueFields)
        values.*value.inValues = design.*value.inDesign;
    for (int i = 1; i <= design.SegmentCount; ++i) {
        // The design's lists count from 1 and these from 0, so segment 1 lands at index 0.
        values.SegmentSizes.push_back(design.SegmentSizes[i]);
        values.ColorNumbers.push_back(design.ColorNumbers[i]);
    }
    return values;
}

void DesignValues::ApplyTo(RugDesign& design) const {
    for (const ValueFieldInfo& value : kValueFields)
        design.*value.inDesign = this->*value.inValues;
    // The count is taken from the sizes alone, so ColorNumbers must hold at least as many entries,
    // as Of leaves it.
    design.SegmentCount = static_cast<std::int16_t>(SegmentSizes.size());
    for (std::size_t i = 0; i < SegmentSizes.size(); ++i) {
        design.SegmentSizes[i + 1] = SegmentSizes[i];
        design.ColorNumbers[i + 1] = ColorNumbers[i];
    }
}

std::string DescribeChange(const DesignValues& before, const DesignValues& after) {
    std::vector<std::string> changes;
    for (const ValueFieldInfo& value : kValueFields)
        if (!(before.*value.inValues == after.*value.inValues))
            changes.push_back(std::string(value.spoken) + " " + Spoken(before.*value.inValues) +
                              " to " + Spoken(after.*value.inValues));
    if (before.SegmentSizes != after.SegmentSizes || before.ColorNumbers != after.ColorNumbers)
        changes.push_back("segments");
    // No change is found here when two states differ just in file or labels; that too gets the
    // general word.
    if (changes.empty() || changes.size() > 2)
        return "changes";
    return changes.size() == 1 ? changes[0] : changes[0] + ", " + changes[1];
}

void DesignHistory::Record(const DesignState& before, const DesignState& after, std::string what,
                           std::string gesture) {
    // Joining needs the last step to be in effect: after an undo, the step at the back is no
    // longer the one before this change.
    const bool joins = m_gestureOpen && !gesture.empty() && m_done == m_steps.size() &&
                       m_done > 0 && m_steps.back().gesture == gesture;
    m_gestureOpen = !gesture.empty();
    if (joins) {
        Step& step = m_steps.back();
        // The step keeps its first `before`, so 5 to 6 and then 6 to 7 becomes a single step from
        // 5 to 7.
        step.after = after;
        // A gesture that came back to where it started leaves no step.
        if (step.before == step.after) {
            // Closing the gesture keeps the next change from joining an older step that carries
            // the same gesture name.
            m_steps.pop_back();
            m_done = m_steps.size();
            m_gestureOpen = false;
        }
        return;
    }
    if (before == after)
        return;
    // With five steps and m_done at 3, steps 3 and 4 are dropped here.
    m_steps.resize(m_done);
    m_steps.push_back(
        {before, after, std::move(what), std::move(gesture), std::nullopt, std::nullopt});
    m_done = m_steps.size();
}

std::string DesignHistory::Told(const Step& step) {
    return step.what.empty() ? DescribeChange(step.before.values, step.after.values) : step.what;
}

std::string DesignHistory::UndoText() const {
    return CanUndo() ? Told(m_steps[m_done - 1]) : std::string();
}

std::string DesignHistory::RedoText() const {
    return CanRedo() ? Told(m_steps[m_done]) : std::string();
}

void DesignHistory::RecordFabric(const DesignState& state, FabricSet before, FabricSet after,
                                 std::string what) {
    // An equal pair ends the gesture but leaves the undone steps in place, still open to redo.
    if (before == after)
        return CloseGesture();
    RecordBeside({state,
                  state,
                  std::move(what),
                  {},
                  std::pair{std::move(before), std::move(after)},
                  std::nullopt});
}

void DesignHistory::RecordLoom(const DesignState& state, LoomSet before, LoomSet after,
                               std::string what) {
    if (before == after)
        return CloseGesture();
    RecordBeside({state,
                  state,
                  std::move(what),
                  {},
                  std::nullopt,
                  std::pair{std::move(before), std::move(after)}});
}

void DesignHistory::RecordBeside(Step step) {
    m_gestureOpen = false;
    m_steps.resize(m_done);
    m_steps.push_back(std::move(step));
    m_done = m_steps.size();
}

HistoryMove DesignHistory::Over(const Step& step, bool forward) {
    HistoryMove move{forward ? step.after : step.before, {}, {}, {}, {}};
    // The fabric or loom the step sets, and the one it finds there when nothing else changed it.
    const auto sides = [forward](const auto& pair) {
        return forward ? std::pair{pair.second, pair.first} : std::pair{pair.first, pair.second};
    };
    if (step.fabric)
        std::tie(move.fabric, move.fabricFrom) = sides(*step.fabric);
    if (step.loom)
        std::tie(move.loom, move.loomFrom) = sides(*step.loom);
    return move;
}

std::optional<HistoryMove> DesignHistory::Undo() {
    m_gestureOpen = false;
    if (!CanUndo())
        return std::nullopt;
    // The border moves before the step is read: from 3 it drops to 2 and step 2 is undone. Redo
    // reads step 2 first and then returns to 3.
    return Over(m_steps[--m_done], false);
}

std::optional<HistoryMove> DesignHistory::Redo() {
    m_gestureOpen = false;
    if (!CanRedo())
        return std::nullopt;
    return Over(m_steps[m_done++], true);
}
