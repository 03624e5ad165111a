/*
 * Works out the weaver's instructions from the full pick list, then phrases them.
 * MakeWeavingInstructions lays every pick, finds the drift the look tolerates, walks the repeats
 * of the strips, and only then makes the checkpoints, since CheckpointAfter reads the pick height,
 * rug width, tolerance and repeats already stored. The text functions change nothing they are
 * given; lengths stay in inches until they are put into words.
 */
#include "weavinginstructions.h"

#include "engine/trace/preparedrug.h"
#include "model/displaytext.h"
#include "model/units.h"

#include <algorithm>
#include <limits>

namespace {

// Strip `strip`'s repeat (from 1), as walked when the instructions were made.
double StripRepeat(const WeavingInstructions& instructions, int strip) {
    const auto& repeats = instructions.repeats;
    if (repeats.empty())
        return instructions.firstRepeat;
    // The lower bound comes before the cast: strip 0 would otherwise wrap to a huge index and get
    // the last repeat instead of the first. A strip past the end takes the last: with 5 repeats,
    // strip 8 reads index 4.
    const std::size_t index = static_cast<std::size_t>(std::max(strip, 1) - 1);
    return repeats[std::min(index, repeats.size() - 1)];
}

std::string Called(const PickStretch& stretch, const Fabrics& fabrics) {
    return stretch.colorNumber > 0
               ? ColorCalled(stretch.colorNumber,
                             ShortenedName(FabricName(fabrics, stretch.colorNumber)))
               : "color " + RgbText(stretch.color);
}

// Expects `instructions` to hold its measures, tolerance and repeats already. Inches woven are the
// pick's number times the pick height: pick 12 at 0.25 in is 3 in.
Checkpoint CheckpointAfter(const PickLine& line, const WeavingInstructions& instructions,
                           long every) {
    Checkpoint checkpoint{line.number, static_cast<double>(line.number) * instructions.pickHeight,
                          std::nullopt, std::nullopt, false};
    checkpoint.picksToNext = every;
    // A stretch starting at 0 has the selvedge for its left edge, which tells nothing about drift.
    // Of 0 to 10, 10 to 14 and 14 to 20, the last is chosen and measured at 14. Equal widths keep
    // the one laid first, which on a leftward pick is the one further right.
    for (const PickStretch& stretch : line.stretches)
        if (stretch.from > 0 &&
            (!checkpoint.block ||
             stretch.to - stretch.from > checkpoint.block->to - checkpoint.block->from))
            checkpoint.block = stretch;
    if (checkpoint.block) {
        // Named with its place among the stretches of its color, counted from the left.
        checkpoint.ofColor = 0;
        // The count starts from 0 because this loop meets the block itself, while the ordinal
        // keeps its 1 and grows for each stretch further left. With one color at 0 to 3, 5 to 9
        // and 12 to 14, the block at 5 is the second of 3.
        for (const PickStretch& stretch : line.stretches)
            if (stretch.color == checkpoint.block->color) {
                ++checkpoint.ofColor;
                if (stretch.from < checkpoint.block->from)
                    ++checkpoint.ordinal;
            }
    }
    if (instructions.tolerance && instructions.tolerance->drift > 0) {
        // Every pick laid so far lays the rug's width of strip, and every inch of it may be off.
        const double laid = static_cast<double>(line.number) * instructions.rugWidth;
        // A drift of 0.01 on a rug 24 in wide gives, at pick 12, 288 in laid and a leeway of 2.88
        // in. That reaches half of a 5 in repeat, so the edge may fall anywhere; with a 20 in
        // repeat it may not.
        checkpoint.leeway = instructions.tolerance->drift * laid;
        const double repeat = StripRepeat(instructions, line.strip);
        checkpoint.anywhere = *checkpoint.leeway >= std::min(repeat, instructions.rugWidth) / 2;
    }
    return checkpoint;
}

const char* Ordinal(int n) {
    constexpr const char* kOrdinals[] = {"first", "second",  "third",  "fourth", "fifth",
                                         "sixth", "seventh", "eighth", "ninth",  "tenth"};
    // Numbers outside one to ten get a general word, which also keeps the index inside the table.
    return n >= 1 && n <= 10 ? kOrdinals[n - 1] : "next";
}

} // namespace

double StripToCut(const WeavingInstructions& instructions, int strip) {
    return CutStripLength(StripRepeat(instructions, strip), instructions.cut,
                          instructions.stripWidth);
}

std::optional<WeavingInstructions> MakeWeavingInstructions(RugDesign& design, long every,
                                                           std::string& fault,
                                                           const DrawingStop* stop,
                                                           const PlanOptions& cut) {
    // The largest long stands for the rug's last pick, so the whole rug is listed.
    auto picks = ListPicks(design, 1, std::numeric_limits<long>::max(), fault, stop);
    if (!picks)
        return std::nullopt;
    const PreparedRug rug = PrepareRug(design);
    WeavingInstructions instructions;
    instructions.picks = std::move(*picks);
    instructions.tolerance = ToleranceOf(design, stop);
    // A stop during the drift trials must end the work here, or the instructions would go out as
    // if the look had been fully tried.
    if (stop && stop->Requested()) {
        fault = "stopped";
        return std::nullopt;
    }
    instructions.rugWidth = rug.numbers.RugWidth;
    instructions.pickHeight = rug.schedule.PickHeight;
    instructions.firstRepeat = rug.schedule.FirstRepeat;
    int lastStrip = 2;
    for (const PickLine& line : instructions.picks) {
        lastStrip = std::max(lastStrip, line.strip);
        // A pick names only the strip it begins with; one sewn on partway through the last pick is
        // known from its join alone.
        for (const PickJoin& join : line.joins)
            lastStrip = std::max(lastStrip, join.strip);
    }
    RepeatWalk walk(rug.schedule.FirstRepeat, rug.growthStep);
    // The first repeat is stored before the walk moves on, so index 0 belongs to strip 1.
    instructions.repeats.push_back(walk.Repeat());
    while (static_cast<int>(instructions.repeats.size()) < lastStrip)
        instructions.repeats.push_back(walk.Next());
    instructions.cut = cut;
    instructions.stripWidth = rug.numbers.StripWidth;
    const long count = static_cast<long>(instructions.picks.size());
    every = std::max(1L, every); // a spacing under one pick would never move on
    // Picks after the last full spacing get no checkpoint: 30 picks at every 12 give checkpoints
    // at 12 and 24, and a rug shorter than the spacing has none.
    for (long pick = every; pick <= count; pick += every)
        instructions.checkpoints.push_back(CheckpointAfter(
            instructions.picks[static_cast<std::size_t>(pick - 1)], instructions, every));
    return instructions;
}

// The edges are compared as printed, so the choice of wording follows what the reader would see.
// PlanLength takes inches, hence the hundredth of a centimeter is turned into inches first.
std::string StretchText(const PickStretch& stretch, PlanUnits units, const Fabrics& fabrics) {
    const std::string from = PlanLength(stretch.from, units);
    const std::string to = PlanLength(stretch.to, units);
    // A stretch within one hundredth is said where it is, not as "0 in to 0 in".
    if (from == to)
        return Called(stretch, fabrics) + " at " + from + ", narrower than " +
               PlanLength(units == PlanUnits::Centimeters ? 0.01 / kCentimetersPerInch : 0.01,
                          units);
    return Called(stretch, fabrics) + " from " + from + " to " + to;
}

std::string JoinText(const PickJoin& join, PlanUnits units) {
    return join.stripEnd
               ? "strip " + std::to_string(join.strip) + " sewn on at " + PlanLength(join.at, units)
               : "seam at " + PlanLength(join.at, units);
}

namespace {

// Items joined by "; ", the first `most` of them and a count of the rest.
template <typename Item, typename Said>
std::string Listed(const std::vector<Item>& items, std::size_t most, const char* what, Said said) {
    std::string text;
    for (std::size_t i = 0; i < items.size() && i < most; ++i)
        text += (text.empty() ? "" : "; ") + said(items[i]);
    // Subtracting only when there are more than `most` keeps the unsigned difference from
    // wrapping. The default `most` is the largest size, so nothing is cut off.
    if (items.size() > most)
        text += "; and " + std::to_string(items.size() - most) + " more " + what;
    return text;
}

} // namespace

std::string StretchesText(const PickLine& pick, PlanUnits units, const Fabrics& fabrics,
                          std::size_t most) {
    return Listed(pick.stretches, most, "stretches",
                  [&](const PickStretch& stretch) { return StretchText(stretch, units, fabrics); });
}

std::string JoinsText(const PickLine& pick, PlanUnits units, std::size_t most) {
    return Listed(pick.joins, most, "joins",
                  [&](const PickJoin& join) { return JoinText(join, units); });
}

std::string CheckpointText(const Checkpoint& checkpoint, PlanUnits units, const Fabrics& fabrics) {
    std::string text = "at " + PlanLength(checkpoint.woven, units) + " (pick " +
                       std::to_string(checkpoint.pick) + "): ";
    if (!checkpoint.block)
        return text + "the pick is one color across";
    text += checkpoint.ofColor > 1
                ? std::string("the ") + Ordinal(checkpoint.ordinal) + " " +
                      Called(*checkpoint.block, fabrics) + " block from the left: its left edge "
                : "the " + Called(*checkpoint.block, fabrics) + " block's left edge ";
    text += PlanLength(checkpoint.block->from, units) + " from the left selvedge";
    // This goes before the leeway is told, because a checkpoint marked so has a leeway too, one
    // too wide to be worth measuring.
    if (checkpoint.anywhere)
        return text + "; the look holds wherever it falls";
    if (!checkpoint.leeway)
        return text + "; the look tolerates almost no drift";
    return text + "; the look holds while it is within " + PlanLength(*checkpoint.leeway, units) +
           " of that";
}

std::string BackOnPlanText(long picks) {
    // At least one pick, so that the share is never 1/0. Over 12 picks, an edge 0.6 in off is
    // brought back 0.05 in a pick.
    picks = std::max(1L, picks);
    return "Off by more: lay the next " + std::to_string(picks) +
           " picks with a little more arc where the color comes late along the pick (strips "
           "running long), less where it comes early, each taking 1/" +
           std::to_string(picks) +
           " of the difference; or move the strip's fold to put the edge back on its mark.";
}

std::string BackOnPlanText(const Checkpoint& checkpoint) {
    // Without a leeway there is no distance to be off by more than, so the advice is left out
    // there too.
    if (!checkpoint.block || checkpoint.anywhere || !checkpoint.leeway)
        return {};
    return BackOnPlanText(checkpoint.picksToNext);
}

std::string ToleranceText(const DriftTolerance& tolerance, double firstRepeat, PlanUnits units) {
    const std::string look = std::string("The ") + LookName(tolerance.look) + " look";
    if (tolerance.drift == 0)
        return look + " needs every strip cut and woven to its planned length: it breaks with " +
               "strips even " + Amount(kDriftsTried[0] * 100, 1) + "% longer or shorter.";
    // Exact equality works only while the drift is the very value from kDriftsTried; a recomputed
    // one could slip through to the wording below. Nothing larger was tried, so the text says
    // "even" and gives no limit.
    if (tolerance.drift == kDriftsTried.back())
        return look + " holds with strips even " + Amount(tolerance.drift * 100, 1) +
               "% longer or shorter than planned.";
    // The drift is a fraction: 0.01 with a first repeat of 20 in reads as 1% and 0.2 in. The
    // length is given for the first strip because repeats may differ from strip to strip.
    return look + " holds while every strip comes out within " + Amount(tolerance.drift * 100, 1) +
           "% (" + PlanLength(tolerance.drift * firstRepeat, units) +
           " of the first strip) of its " + "planned length.";
}

std::string CheckpointAhead(const WeavingInstructions& instructions, long pick, PlanUnits units,
                            const Fabrics& fabrics) {
    const auto& checkpoints = instructions.checkpoints;
    // Checkpoints are stored in rising pick order, so the first match is the nearest ahead. With
    // checkpoints at 12 and 24, pick 13 finds 24, and pick 24 finds itself.
    const auto next = std::find_if(checkpoints.begin(), checkpoints.end(),
                                   [pick](const Checkpoint& c) { return c.pick >= pick; });
    if (next == checkpoints.end())
        return "No checkpoint left to weave";
    if (next->pick != pick)
        return "Next checkpoint " + CheckpointText(*next, units, fabrics);
    const std::string back = BackOnPlanText(*next);
    return "Checkpoint " + CheckpointText(*next, units, fabrics) +
           (back.empty() ? std::string() : "\n" + back);
}
