#pragma once

#include "model/fabrics.h"
#include "model/loomsettings.h"
#include "model/rugdesign.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// What the design file holds of a design: the six values, the segment count and the segments'
// sizes and colors. A step of the history puts these back.
struct DesignValues {
    DesignValue RugWidth;
    DesignValue RugLength;
    DesignValue PicksPerInch;
    DesignValue StripWidth;
    DesignValue RepeatRatio;
    DesignValue Shwoosh;
    std::vector<DesignValue> SegmentSizes; // entries 1 to the count
    std::vector<DesignValue> ColorNumbers;

    static DesignValues Of(const RugDesign& design);

    // Sets the values, the count and entries 1 to the count of both lists; entries above the
    // count keep what they hold, as after any change of the count.
    void ApplyTo(RugDesign& design) const;

    friend bool operator==(const DesignValues&, const DesignValues&) = default;
};

// A change in words, for the Edit menu: "shwoosh 5 to 6", "rug width 20 to 40, repeat ratio 1 to
// 0.9", "segments", or "changes" when more changed than two values.
std::string DescribeChange(const DesignValues& before, const DesignValues& after);

// The design the window works on: its file and what the file holds.
struct DesignState {
    std::filesystem::path file;
    DesignValues values;
    std::array<std::string, 10> labels; // the file's label lines, as RugDesign::FileLabels

    friend bool operator==(const DesignState&, const DesignState&) = default;
};

// A fabric set for one color in the fabric file beside a design file: a step of the history too,
// though the design file does not hold it.
struct FabricSet {
    std::filesystem::path designFile;
    int color = 0;
    Fabric fabric;

    friend bool operator==(const FabricSet&, const FabricSet&) = default;
};

// The loom set beside a design file: a step of the history too, as a fabric is.
struct LoomSet {
    std::filesystem::path designFile;
    LoomSettings loom;

    friend bool operator==(const LoomSet&, const LoomSet&) = default;
};

// Where a step undone or redone leaves the design, and the fabric or loom it sets, when it was a
// fabric's or the loom's, with what it finds there when nothing else changed it since (`...From`).
struct HistoryMove {
    DesignState state;
    std::optional<FabricSet> fabric;
    std::optional<FabricSet> fabricFrom;
    std::optional<LoomSet> loom;
    std::optional<LoomSet> loomFrom;
};

// The changes made to the design while the program runs, to be undone and redone in turn: its
// values, and which design file is open. It holds states only: putting them back in the design,
// showing and saving it is the design document's.
//
// The project keeps its own history rather than a toolkit's undo stack: the document's layer
// runs without a window, and a step here is a pair of whole states (values and file) rather than
// a command object, so that going back across design files, and a step read from disk, need no
// code of their own to undo.
class DesignHistory {
public:
    // Records a change, unless nothing changed; what was undone can no longer be redone. `what`
    // names the change in the Edit menu ("opening rug.txt"); without it the change of values is
    // told in words. A change of the same `gesture` as the step before, while that gesture is
    // open, joins that step: a value nudged many times is one step.
    void Record(const DesignState& before, const DesignState& after, std::string what = {},
                std::string gesture = {});
    // Records a fabric changed from `before` to `after` (their design file and color the same),
    // the design being `state` all along: a step of its own, named `what`.
    void RecordFabric(const DesignState& state, FabricSet before, FabricSet after,
                      std::string what);
    // Records the loom changed from `before` to `after` (their design file the same), a step of
    // its own named `what`.
    void RecordLoom(const DesignState& state, LoomSet before, LoomSet after, std::string what);
    // Ends the gesture under way: the next change is a step of its own.
    void CloseGesture() { m_gestureOpen = false; }

    bool CanUndo() const { return m_done > 0; }
    bool CanRedo() const { return m_done < m_steps.size(); }
    // "shwoosh 5 to 6": what Undo and Redo would change, in words.
    std::string UndoText() const;
    std::string RedoText() const;

    // The design as it was before the last change, or after the change last undone; nothing
    // when there is none.
    std::optional<HistoryMove> Undo();
    std::optional<HistoryMove> Redo();

private:
    struct Step {
        DesignState before;
        DesignState after;
        std::string what;
        std::string gesture;
        // A fabric's step, or the loom's: the fabric or loom before and after.
        std::optional<std::pair<FabricSet, FabricSet>> fabric;
        std::optional<std::pair<LoomSet, LoomSet>> loom;
    };
    static std::string Told(const Step& step);
    // Records a step of a file beside the design (a fabric, the loom), a step of its own.
    void RecordBeside(Step step);
    // Where moving over `step` leaves the design: on to after it, or back to before it.
    static HistoryMove Over(const Step& step, bool forward);

    std::vector<Step> m_steps;
    std::size_t m_done = 0; // steps 0 to m_done - 1 are in effect
    bool m_gestureOpen = false;
};
