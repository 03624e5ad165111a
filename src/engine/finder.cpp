/*
 * Searches for variants of a design that show a chosen look strongly and keep it when strips come
 * out a little longer or shorter. A candidate is a set of values; it is written into a copy of the
 * design, read as a grid of picks and scored as planned and with its ratio shifted both ways.
 * FindLook scores a coarse sweep, ranks it, scores finer steps around the leaders and ranks
 * everything again. Results are kept in candidate order until they are ranked, which makes the
 * answer repeatable however the cores share the work. ToleranceOf uses the same scoring to measure
 * how much drift one design bears.
 */
#include "finder.h"

#include "everycore.h"
#include "preparedrug.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

// The counts multiply: varying shwoosh and ratio gives 7 * 9 = 63 coarse candidates, and varying
// the picks per inch as well gives 315, each drawn up to three times.
constexpr int kShwooshSteps = 7;
constexpr int kRatioSteps = 9;
constexpr int kPpiSteps = 5;
// The finer sweep: this many steps each way around each of the best few of the coarse one.
constexpr int kFineSteps = 2;
constexpr std::size_t kRefined = 3;
// How much longer or shorter strips may come out than planned.
constexpr double kLoomDrift = 0.02;
// A look holds while it keeps this share of its strength.
constexpr double kLookHolds = 0.8;
// A size moved between neighbouring segments, in percent.
constexpr int kSizeMove = 5;

// Both ends are included: 2 to 8 in 7 steps gives 2, 3, 4, 5, 6, 7, 8. A value that does not vary,
// or has an empty range, yields the design's own, so the loops over it still run once.
std::vector<double> Spread(const FindRange& range, int steps, bool vary, double own) {
    if (!vary || steps < 2 || range.to <= range.from)
        return {own};
    std::vector<double> values;
    for (int i = 0; i < steps; ++i)
        values.push_back(range.from + (range.to - range.from) * i / (steps - 1));
    return values;
}

// The sizes in whole percent totalling 100: each rounded, the difference given to the largest.
std::vector<double> WholeSizes(const std::vector<double>& sizes) {
    std::vector<double> whole;
    double total = 0;
    for (double size : sizes) {
        // The floor of 1 keeps a small segment from being rounded away. Sizes 33.4, 33.3 and 33.3
        // round to 99 in total, and the missing 1 goes to the first of the largest: 34, 33, 33.
        whole.push_back(std::max(1.0, std::round(size)));
        total = total + whole.back();
    }
    if (!whole.empty()) {
        auto largest = std::max_element(whole.begin(), whole.end());
        *largest = std::max(1.0, *largest + (100 - total));
    }
    return whole;
}

// The sizes, and the sizes with a little moved between each pair of neighbours.
std::vector<std::vector<double>> SizeChoices(const std::vector<double>& sizes, bool vary) {
    if (!vary)
        return {sizes};
    const std::vector<double> whole = WholeSizes(sizes);
    std::vector<std::vector<double>> choices{whole};
    for (std::size_t i = 0; i + 1 < whole.size(); ++i)
        for (const int move : {kSizeMove, -kSizeMove}) {
            // What one segment gains its neighbour loses, so the total holds: 34, 33, 33 gives 39,
            // 28, 33 and 29, 38, 33 for the first pair. Moves that leave a segment under 1 percent
            // are dropped.
            std::vector<double> moved = whole;
            moved[i] = moved[i] + move;
            moved[i + 1] = moved[i + 1] - move;
            if (moved[i] >= 1 && moved[i + 1] >= 1)
                choices.push_back(moved);
        }
    return choices;
}

std::vector<FoundValues> CoarseCandidates(const RugDesign& design, const FindQuestion& q) {
    const FoundValues own = ValuesOf(design);
    // The design's own values go first, unrounded, because the sweep may step over them: a shwoosh
    // of 2 in a range of 0 to 5 falls between two steps. Being first also lets them win a tie.
    std::vector<FoundValues> candidates{own};
    for (const auto& sizes : SizeChoices(own.sizes, q.varySizes))
        for (double ppi : Spread(q.ppi, kPpiSteps, q.varyPpi, own.ppi))
            for (double ratio : Spread(q.ratio, kRatioSteps, q.varyRatio, own.ratio))
                for (double shwoosh : Spread(q.shwoosh, kShwooshSteps, q.varyShwoosh, own.shwoosh))
                    candidates.push_back({shwoosh, ratio, ppi, sizes});
    return candidates;
}

double StepOf(const FindRange& range, int steps) {
    return steps > 1 ? (range.to - range.from) / (steps - 1) : 0;
}

// Around a good result: the shwoosh and ratio in finer steps, within the ranges.
std::vector<FoundValues> FineCandidates(const FoundValues& around, const FindQuestion& q) {
    // A third of a coarse step, taken up to twice each way, fills the gap to the neighbouring
    // coarse values without repeating them: with a coarse step of 1, the offsets are 1/3 and 2/3.
    const double shwooshStep = q.varyShwoosh ? StepOf(q.shwoosh, kShwooshSteps) / 3 : 0;
    const double ratioStep = q.varyRatio ? StepOf(q.ratio, kRatioSteps) / 3 : 0;
    std::vector<FoundValues> candidates;
    for (int i = -kFineSteps; i <= kFineSteps; ++i)
        for (int j = -kFineSteps; j <= kFineSteps; ++j) {
            // The centre has been scored already, and steps in a value that does not vary would
            // repeat the same candidate.
            if ((i == 0 && j == 0) || (shwooshStep == 0 && i != 0) || (ratioStep == 0 && j != 0))
                continue;
            FoundValues values = around;
            // The upper bound is raised to at least the lower one, as std::clamp is undefined when
            // they are reversed.
            values.shwoosh = std::clamp(around.shwoosh + i * shwooshStep, q.shwoosh.from,
                                        std::max(q.shwoosh.from, q.shwoosh.to));
            values.ratio = std::clamp(around.ratio + j * ratioStep, q.ratio.from,
                                      std::max(q.ratio.from, q.ratio.to));
            // Clamping could have pulled a value that must stay fixed into a range it lies outside
            // of, so it is put back.
            if (!q.varyShwoosh)
                values.shwoosh = around.shwoosh;
            if (!q.varyRatio)
                values.ratio = around.ratio;
            candidates.push_back(values);
        }
    return candidates;
}

// Scores every candidate on every core, each in its own place: the order of the answers never
// depends on which core was first.
std::vector<std::optional<FoundDesign>> ScoreAll(const RugDesign& design, Look look,
                                                 const std::vector<FoundValues>& candidates,
                                                 const DrawingStop* stop, std::atomic<long>* done,
                                                 std::size_t cores) {
    // Sized before the work starts, so each call writes its own element and no lock is needed.
    std::vector<std::optional<FoundDesign>> scored(candidates.size());
    OnEveryCore(
        candidates.size(),
        [&](std::size_t i) {
            // After a stop the remaining places stay empty, and Gather passes over them.
            if (stop && stop->Requested())
                return;
            scored[i] = ScoreFound(design, look, candidates[i], stop);
            // Relaxed order is enough for a progress count that guards no other data. Candidates
            // that could not be drawn count as well.
            if (done)
                done->fetch_add(1, std::memory_order_relaxed);
        },
        cores);
    return scored;
}

// The results best first; among equals, the one found first.
void Rank(std::vector<FoundDesign>& results) {
    std::stable_sort(results.begin(), results.end(),
                     [](const FoundDesign& a, const FoundDesign& b) { return a.rank > b.rank; });
    // The same values can come from the sweep, the design itself or clamped fine steps. They need
    // not be neighbours after sorting, so each result is compared with all those kept.
    std::vector<FoundDesign> unique;
    for (const FoundDesign& result : results)
        if (std::none_of(unique.begin(), unique.end(),
                         [&](const FoundDesign& kept) { return kept.values == result.values; }))
            unique.push_back(result);
    results = std::move(unique);
}

// The look on the design with `values`, its strips `drift` times as long as planned: strips cut
// or beaten longer or shorter make every repeat so much longer or shorter, the ratio's doing.
// Nothing when it cannot be drawn or was stopped.
std::optional<LookScore> ScoreDrifted(const RugDesign& design, Look look, FoundValues values,
                                      double drift, const DrawingStop* stop) {
    values.ratio = values.ratio * drift;
    // A fresh copy for each call, since reading the grid takes a design it may change; this is
    // what lets several cores score variants of one design.
    RugDesign varied = WithValues(design, values);
    const auto grid = ReadPickGrid(varied, PrepareRug(varied), kLookColumns, kMostLookPicks, stop);
    if (!grid)
        return std::nullopt;
    return ScoreLook(*grid, look);
}

void Gather(std::vector<FoundDesign>& results,
            const std::vector<std::optional<FoundDesign>>& scored) {
    for (const auto& one : scored)
        if (one)
            results.push_back(*one);
}

} // namespace

FindQuestion QuestionAround(const RugDesign& design, Look look) {
    const FoundValues own = ValuesOf(design);
    FindQuestion question;
    question.look = look;
    // A shwoosh of 2 gives 0 to 5, so growing repeats are not turned into shrinking ones, while -1
    // gives -4 to 2.
    question.shwoosh = {own.shwoosh >= 0 ? std::max(0.0, own.shwoosh - 3) : own.shwoosh - 3,
                        own.shwoosh + 3};
    question.ratio = {own.ratio * 0.9, own.ratio * 1.1};
    question.ppi = {std::max(1.0, own.ppi - 2), own.ppi + 2};
    return question;
}

FoundValues ValuesOf(const RugDesign& design) {
    // An entry that is not a number reads as 0, and WithValues would then write that 0 into the
    // variant.
    FoundValues values{design.Shwoosh.ToNumber().value_or(0),
                       design.RepeatRatio.ToNumber().value_or(0),
                       design.PicksPerInch.ToNumber().value_or(0),
                       {}};
    for (int i = 1; i <= design.SegmentCount; ++i)
        values.sizes.push_back(design.SegmentSizes[i].ToNumber().value_or(0));
    return values;
}

RugDesign WithValues(const RugDesign& design, const FoundValues& values) {
    RugDesign varied = design;
    const auto set = [](DesignValue& value, double number) {
        // An entry that already has this number is left as it stands instead of being rebuilt.
        if (value.ToNumber() != number)
            value = DesignValue::Number(number);
    };
    set(varied.Shwoosh, values.shwoosh);
    set(varied.RepeatRatio, values.ratio);
    set(varied.PicksPerInch, values.ppi);
    // Sizes count from 0 and the design's segments from 1. The segment count is not touched, so
    // the list should come from a design with as many segments.
    for (std::size_t i = 0; i < values.sizes.size() && i + 1 < varied.SegmentSizes.size(); ++i)
        set(varied.SegmentSizes[i + 1], values.sizes[i]);
    return varied;
}

std::optional<FoundDesign> ScoreFound(const RugDesign& design, Look look, const FoundValues& values,
                                      const DrawingStop* stop) {
    const auto score = ScoreDrifted(design, look, values, 1, stop);
    if (!score)
        return std::nullopt;
    FoundDesign found{values, *score, score->score, 0};
    // A variant that cannot be drawn at one of the drifts gets a robustness of 0. Scores of 0.8 as
    // planned, 0.7 longer and 0.5 shorter give a robustness of 0.5 and a rank of 0.65.
    for (const double drift : {1 + kLoomDrift, 1 - kLoomDrift}) {
        const auto other = ScoreDrifted(design, look, values, drift, stop);
        found.robustness = std::min(found.robustness, other ? other->score : 0);
    }
    found.rank = (found.look.score + found.robustness) / 2;
    return found;
}

std::optional<LoomTolerance> ToleranceOf(const RugDesign& design, const DrawingStop* stop) {
    const FoundValues values = ValuesOf(design);
    RugDesign planned = design;
    const auto grid =
        ReadPickGrid(planned, PrepareRug(planned), kLookColumns, kMostLookPicks, stop);
    if (!grid)
        return std::nullopt;
    const auto scores = ScoreLooks(*grid);
    const auto strongest =
        std::max_element(scores.begin(), scores.end(),
                         [](const LookScore& a, const LookScore& b) { return a.score < b.score; });
    LoomTolerance tolerance;
    // The position of the best score picks the look, so ScoreLooks must give its scores in the
    // order of kLooks. Among equals the first wins.
    tolerance.look = kLooks[static_cast<std::size_t>(strongest - scores.begin())];
    tolerance.score = strongest->score;
    // The drifts must be in rising order, as the first that fails ends the search. With a score of
    // 0.6 the look must keep 0.48; if it does at 0.02 but not at 0.03 either way, the result is
    // 0.02.
    for (const double drift : kDriftsTried) {
        for (const double way : {1 + drift, 1 - drift}) {
            const auto score = ScoreDrifted(design, tolerance.look, values, way, stop);
            if (!score || score->score < kLookHolds * tolerance.score)
                return tolerance;
        }
        tolerance.drift = drift;
    }
    return tolerance;
}

long FindWork(const RugDesign& design, const FindQuestion& question) {
    // The fine part counts 25 places around each of three leaders, though the centre is skipped,
    // so it is an upper bound: 64 + 75 = 139 when shwoosh and ratio vary.
    return static_cast<long>(CoarseCandidates(design, question).size()) +
           static_cast<long>(kRefined * (2 * kFineSteps + 1) * (2 * kFineSteps + 1));
}

std::vector<FoundDesign> FindLook(const RugDesign& design, const FindQuestion& question,
                                  const DrawingStop* stop, std::atomic<long>* done,
                                  std::size_t cores) {
    std::vector<FoundDesign> results;
    Gather(results,
           ScoreAll(design, question.look, CoarseCandidates(design, question), stop, done, cores));
    // Ranked before refining, because the fine steps are built around the first few results.
    Rank(results);
    std::vector<FoundValues> finer;
    for (std::size_t i = 0; i < std::min(kRefined, results.size()); ++i)
        for (const FoundValues& values : FineCandidates(results[i].values, question))
            finer.push_back(values);
    // Appended behind the ranked coarse results, so on equal rank a coarse one stays ahead.
    Gather(results, ScoreAll(design, question.look, finer, stop, done, cores));
    Rank(results);
    // A negative `top` is taken as 0 and gives an empty list; converted to an unsigned size as it
    // is, it would become a huge limit.
    if (results.size() > static_cast<std::size_t>(std::max(question.top, 0)))
        results.resize(static_cast<std::size_t>(std::max(question.top, 0)));
    return results;
}
