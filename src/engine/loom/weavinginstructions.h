#pragma once

#include "engine/looks/finder.h"
#include "engine/loom/picklist.h"
#include "engine/plan/cuttingplan.h"
#include "engine/plan/planreport.h"
#include "model/fabrics.h"

#include <optional>
#include <string>
#include <vector>

// What the weaver follows at the loom: every pick, checkpoints where the work is measured against
// the plan, and how much the strips may drift before the look breaks.

// A checkpoint every so many picks, unless the weaver asks for another spacing.
inline constexpr long kCheckpointPicks = 12;

// Where the work is measured once a pick is laid: the left edge of a block of color, from the
// left selvedge.
struct Checkpoint {
    long pick = 0;
    double woven = 0; // inches woven once the pick is laid
    // The pick's widest stretch that does not start on the left selvedge, whose left edge is
    // measured; nothing when the pick is one color across.
    std::optional<PickStretch> block;
    // How far from the plan the edge may stand, in inches, while the look holds: the strip laid
    // from the first pick, times the drift the look tolerates (an edge carries every strip's
    // error since the rug began). Nothing when the look tolerates less than the least drift tried.
    std::optional<double> leeway;
    // The leeway reaches half a repeat, or half the rug's width: an edge so far off is as near
    // another of its kind, and the look does not hang on where it falls.
    bool anywhere = false;
    // Which of the pick's stretches of the block's color it is, from the left, and how many
    // there are: "the second color 9 block from the left" where there are more.
    int ordinal = 1;
    int ofColor = 1;
    // The picks to the next checkpoint, over which an edge found off is brought back.
    long picksToNext = 0;
};

struct WeavingInstructions {
    std::vector<PickLine> picks; // every pick the rug takes, from the first
    std::vector<Checkpoint> checkpoints;
    std::optional<DriftTolerance> tolerance; // nothing when the work was stopped
    double rugWidth = 0;
    double pickHeight = 0;
    double firstRepeat = 0; // the first strip's repeat
    // Each strip's repeat, from the first to the last any pick names (the second at the least),
    // walked as the trace and the cutting plan walk them.
    std::vector<double> repeats;
    // How the strips are cut for their repeats: take-up and join (CutStripLength).
    PlanOptions cut;
    double stripWidth = 0;
};

// The length strip `strip` (from 1) is cut to.
double StripToCut(const WeavingInstructions& instructions, int strip);

// The instructions of the design with a checkpoint every `every` picks (from 1). Nothing, with the
// reason in `fault`, when the rug cannot be drawn.
// `stop`, when given, counts the picks laid (the list's, then the drifts' tried) and ends the work
// when asked: nothing then, "stopped" the fault.
std::optional<WeavingInstructions> MakeWeavingInstructions(RugDesign& design, long every,
                                                           std::string& fault,
                                                           const DrawingStop* stop = nullptr,
                                                           const PlanOptions& cut = {});

// "color 9 (blue denim) from 0 to 10 in".
std::string StretchText(const PickStretch& stretch, PlanUnits units, const Fabrics& fabrics);

// "seam at 10 in", "strip 3 sewn on at 20 in".
std::string JoinText(const PickJoin& join, PlanUnits units);

// A pick's stretches, in the order laid: "color 9 from 0 in to 10 in; color 25 from 10 in to
// 20 in"; past `most` of them, "; and 176 more stretches", so that a screen's text stays short.
std::string StretchesText(const PickLine& pick, PlanUnits units, const Fabrics& fabrics,
                          std::size_t most = std::size_t(-1));

// A pick's joins, in the order laid: "seam at 10 in; strip 2 sewn on at 20 in"; empty without.
// Past `most` of them, "; and 12 more joins".
std::string JoinsText(const PickLine& pick, PlanUnits units, std::size_t most = std::size_t(-1));

// "at 3 in (pick 12): the color 9 block's left edge 4.5 in from the left selvedge; the look holds
// while it is within 0.48 in of that".
std::string CheckpointText(const Checkpoint& checkpoint, PlanUnits units, const Fabrics& fabrics);

// What to do when a checkpoint's edge stands further off than its leeway, over the `picks` to the
// next: "Off by more: lay the next 12 picks with a little more arc ...".
std::string BackOnPlanText(long picks);
// The same for a checkpoint; empty where the look holds wherever the edge falls, or there is no
// edge to measure.
std::string BackOnPlanText(const Checkpoint& checkpoint);

// What At the loom says of the checkpoints at pick `pick`: at a checkpoint, the checkpoint and
// what to do when the edge is off ("Checkpoint at 3 in (pick 12): ..."); before one, the next
// ("Next checkpoint at 3 in (pick 12): ..."); past the last, that none is left.
std::string CheckpointAhead(const WeavingInstructions& instructions, long pick, PlanUnits units,
                            const Fabrics& fabrics);

// "The stacked look holds while every strip comes out within 1% (0.2 in) of its planned length."
std::string ToleranceText(const DriftTolerance& tolerance, double firstRepeat, PlanUnits units);
