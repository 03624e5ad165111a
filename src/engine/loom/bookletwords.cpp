/*
 * Builds the booklet's sentences from finished weaving instructions, keeping no state between
 * calls. RefusedBooklet has to come first, because the opening reads the last pick and an empty
 * list has none. BookletOpening then speaks for the whole rug, and BookletPartOf for one range of
 * picks at a time. Rows and PickParagraph take their stretches and joins from the same two text
 * functions, so a pick reads alike in either form.
 */
#include "bookletwords.h"

#include <algorithm>

std::optional<std::string> RefusedBooklet(const WeavingInstructions& instructions) {
    if (instructions.picks.empty())
        return std::string("the rug has no picks to weave");
    // Stretches and joins count alike: a pick of 3 stretches and 2 joins adds 5. A total exactly
    // at the limit still passes.
    std::size_t items = 0;
    for (const PickLine& pick : instructions.picks)
        items += pick.stretches.size() + pick.joins.size();
    if (items > kMostBookletItems)
        return "the booklet would list " + std::to_string(items) +
               " stretches and joins, more than the " + std::to_string(kMostBookletItems) +
               " a booklet holds (some thousands of pages); the picks command lists them all";
    return std::nullopt;
}

std::vector<std::string> BookletOpening(const WeavingInstructions& instructions,
                                        const std::string& title, long every, PlanUnits units) {
    std::vector<std::string> paragraphs{"At the loom: " + title};
    // Strips are numbered from 1, so the last pick's highest strip number is also how many there
    // are.
    const int strips = LastStripOf(instructions.picks.back());
    // The gap between the first two strips is told as the growth of every later one; a gap of
    // exactly zero reads as "the others the same".
    const double growth = StripToCut(instructions, 2) - StripToCut(instructions, 1);
    paragraphs.push_back(std::to_string(instructions.picks.size()) +
                         " picks, laid from the bottom left corner; " + std::to_string(strips) +
                         " strips, the first cut " +
                         PlanLength(StripToCut(instructions, 1), units) + " long for a " +
                         PlanLength(instructions.firstRepeat, units) + " repeat, " +
                         (growth == 0 ? std::string("the others the same")
                                      : "each next one " + PlanLength(growth, units) + " longer") +
                         ". Measures are from the left selvedge.");
    // Once, before the picks: what to do at any checkpoint whose edge is further off than it
    // may stand.
    if (std::any_of(instructions.checkpoints.begin(), instructions.checkpoints.end(),
                    [](const Checkpoint& c) { return !BackOnPlanText(c).empty(); }))
        paragraphs.push_back("At a checkpoint: " + BackOnPlanText(std::max(1L, every)));
    if (instructions.tolerance)
        paragraphs.push_back(
            ToleranceText(*instructions.tolerance, instructions.firstRepeat, units));
    return paragraphs;
}

namespace {

std::string StripsToHaveReady(const WeavingInstructions& instructions, int first, int last,
                              PlanUnits units) {
    // With first 3 and last 10, strips 3 to 8 are named with their lengths, then "and on to 10".
    // With last 8 all six are named and nothing follows.
    constexpr int kMostNamed = 6;
    std::string text = "Strips to have ready: ";
    for (int strip = first; strip <= last && strip < first + kMostNamed; ++strip)
        text += (strip == first ? "" : ", ") + std::to_string(strip) + " (" +
                PlanLength(StripToCut(instructions, strip), units) + ")";
    if (last >= first + kMostNamed)
        text += ", and on to " + std::to_string(last);
    return text;
}

} // namespace

BookletPart BookletPartOf(const WeavingInstructions& instructions, std::size_t first,
                          std::size_t last, PlanUnits units, const Fabrics& fabrics) {
    // Both ends are included, and each must be a valid place in the list, with `first` not after
    // `last`.
    BookletPart part;
    const PickLine& from = instructions.picks[first];
    const PickLine& to = instructions.picks[last];
    part.heading = "Picks " + std::to_string(from.number) + " to " + std::to_string(to.number);
    part.stripsReady = StripsToHaveReady(instructions, from.strip, LastStripOf(to), units);
    for (std::size_t at = first; at <= last; ++at) {
        const PickLine& pick = instructions.picks[at];
        // The row points into the instructions' own list, so they must outlive the part and their
        // picks must not be moved.
        BookletRow row{&pick, pick.rightward ? "right" : "left",
                       StretchesText(pick, units, fabrics), JoinsText(pick, units), std::nullopt};
        // The binary search needs the checkpoints in rising order of pick. It looks for the pick's
        // number, not its place `at`, and may land on a later checkpoint, hence the equality test
        // after it.
        const auto checkpoint = std::lower_bound(
            instructions.checkpoints.begin(), instructions.checkpoints.end(), pick.number,
            [](const Checkpoint& c, long number) { return c.pick < number; });
        if (checkpoint != instructions.checkpoints.end() && checkpoint->pick == pick.number)
            row.checkpoint = "Checkpoint " + CheckpointText(*checkpoint, units, fabrics);
        part.rows.push_back(std::move(row));
    }
    return part;
}

std::string PickParagraph(const PickLine& pick, PlanUnits units, const Fabrics& fabrics) {
    std::string text = "Pick " + std::to_string(pick.number) + ", to the " +
                       (pick.rightward ? "right" : "left") + ": " +
                       StretchesText(pick, units, fabrics) + ".";
    if (!pick.joins.empty())
        text += " Joins: " + JoinsText(pick, units) + ".";
    return text;
}

int LastStripOf(const PickLine& pick) {
    int strip = pick.strip;
    // A join may carry the number of the strip already in use, so the highest is taken; without
    // joins the starting strip stands.
    for (const PickJoin& join : pick.joins)
        strip = std::max(strip, join.strip);
    return strip;
}
