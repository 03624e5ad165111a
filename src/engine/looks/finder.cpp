#include "finder.h"

#include "engine/plan/planreport.h"
#include "engine/trace/everycore.h"
#include "engine/trace/preparedrug.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>
#include <numeric>

namespace {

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

// A copy of the design that takes each candidate's values in turn (TakeValues): a search makes
// a copy for each core, not one for each candidate it scores.
struct Candidate {
    const RugDesign& design;
    RugDesign& copy;
};

// The look on the design with `values`. Nothing when it cannot be drawn or was stopped.
std::optional<LookScore> ScoreWith(Candidate candidate, PoolingLook look, const FoundValues& values,
                                   const DrawingStop* stop) {
    TakeValues(candidate.copy, candidate.design, values);
    const auto grid = ReadPickGrid(candidate.copy, PrepareRug(candidate.copy), kLookColumns,
                                   kMostLookPicks, stop);
    if (!grid)
        return std::nullopt;
    return ScoreLook(*grid, look);
}

// Copies of a design for the cores that score candidates on it: one for each core at work,
// made once and handed from one candidate to the next.
class DesignCopies {
public:
    explicit DesignCopies(const RugDesign& design) : m_design(design) {}

    // Runs `work` with a Candidate whose copy no other core holds meanwhile.
    template <typename Work> auto With(Work work) {
        std::unique_ptr<RugDesign> copy;
        {
            const std::lock_guard<std::mutex> hold(m_guard);
            if (!m_spare.empty()) {
                copy = std::move(m_spare.back());
                m_spare.pop_back();
            }
        }
        if (!copy)
            copy = std::make_unique<RugDesign>(m_design);
        auto result = work(Candidate{m_design, *copy});
        const std::lock_guard<std::mutex> hold(m_guard);
        m_spare.push_back(std::move(copy));
        return result;
    }

private:
    const RugDesign& m_design;
    std::mutex m_guard;
    std::vector<std::unique_ptr<RugDesign>> m_spare;
};

std::optional<FoundDesign> ScoreCandidate(Candidate candidate, PoolingLook look,
                                          const FoundValues& values, const DrawingStop* stop);
std::optional<double> HeldByCandidate(Candidate candidate, PoolingLook look,
                                      const FoundValues& values, double strength,
                                      const DrawingStop* stop);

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
            std::vector<double> moved = whole;
            moved[i] = moved[i] + move;
            moved[i + 1] = moved[i + 1] - move;
            if (moved[i] >= 1 && moved[i + 1] >= 1)
                choices.push_back(moved);
        }
    return choices;
}

// Each candidate as a weaver sets it, once, in the order first met; those already scored (in
// `scored`) are left out.
std::vector<FoundValues> AsSet(const std::vector<FoundValues>& candidates, const FindQuestion& q,
                               const std::vector<FoundValues>& scored = {}) {
    std::vector<FoundValues> set;
    for (const FoundValues& candidate : candidates) {
        const auto values = AsWeaverSets(candidate, q);
        if (values && std::find(set.begin(), set.end(), *values) == set.end() &&
            std::find(scored.begin(), scored.end(), *values) == scored.end())
            set.push_back(*values);
    }
    return set;
}

std::vector<FoundValues> CoarseCandidates(const RugDesign& design, const FindQuestion& q) {
    const FoundValues own = ValuesOf(design);
    std::vector<FoundValues> candidates{own};
    for (const auto& sizes : SizeChoices(own.sizes, q.varySizes))
        for (double ppi : Spread(q.ppi, kPpiSteps, q.varyPpi, own.ppi))
            for (double ratio : Spread(q.ratio, kRatioSteps, q.varyRatio, own.ratio))
                for (double shwoosh : Spread(q.shwoosh, kShwooshSteps, q.varyShwoosh, own.shwoosh))
                    candidates.push_back({shwoosh, ratio, ppi, sizes});
    return AsSet(candidates, q);
}

double StepOf(const FindRange& range, int steps) {
    return steps > 1 ? (range.to - range.from) / (steps - 1) : 0;
}

// Around a good result: the shwoosh and ratio in finer steps, within the ranges.
std::vector<FoundValues> FineCandidates(const FoundValues& around, const FindQuestion& q) {
    const double shwooshStep = q.varyShwoosh ? StepOf(q.shwoosh, kShwooshSteps) / 3 : 0;
    const double ratioStep = q.varyRatio ? StepOf(q.ratio, kRatioSteps) / 3 : 0;
    std::vector<FoundValues> candidates;
    for (int i = -kFineSteps; i <= kFineSteps; ++i)
        for (int j = -kFineSteps; j <= kFineSteps; ++j) {
            if ((i == 0 && j == 0) || (shwooshStep == 0 && i != 0) || (ratioStep == 0 && j != 0))
                continue;
            FoundValues values = around;
            values.shwoosh = std::clamp(around.shwoosh + i * shwooshStep, q.shwoosh.from,
                                        std::max(q.shwoosh.from, q.shwoosh.to));
            values.ratio = std::clamp(around.ratio + j * ratioStep, q.ratio.from,
                                      std::max(q.ratio.from, q.ratio.to));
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
std::vector<std::optional<FoundDesign>> ScoreAll(const RugDesign& design, PoolingLook look,
                                                 const std::vector<FoundValues>& candidates,
                                                 const DrawingStop* stop, std::atomic<long>* done,
                                                 std::size_t cores) {
    std::vector<std::optional<FoundDesign>> scored(candidates.size());
    DesignCopies copies(design);
    OnEveryCore(
        candidates.size(),
        [&](std::size_t i) {
            if (stop && stop->Requested())
                return;
            scored[i] = copies.With([&](Candidate candidate) {
                return ScoreCandidate(candidate, look, candidates[i], stop);
            });
            if (done)
                done->fetch_add(1, std::memory_order_relaxed);
        },
        cores);
    return scored;
}

// The results strongest first; among equals, the one found first.
void Rank(std::vector<FoundDesign>& results) {
    std::stable_sort(
        results.begin(), results.end(),
        [](const FoundDesign& a, const FoundDesign& b) { return a.look.score > b.look.score; });
}

// A value rounded to `step`, kept within [from, to] by rounding inwards at an end; nothing when
// no multiple of the step lies there.
std::optional<double> Setting(double value, double step, const FindRange& range, bool ranged) {
    // Steps counted in whole numbers, so that 1.013 comes out as the weaver types it.
    const double scale = std::round(1 / step);
    double set = std::round(value * scale) / scale;
    if (!ranged)
        return set;
    if (set < range.from)
        set = std::ceil(range.from * scale - 1e-9) / scale;
    if (set > range.to)
        set = std::floor(range.to * scale + 1e-9) / scale;
    if (set < range.from - 1e-12 || set > range.to + 1e-12)
        return std::nullopt;
    return set;
}

// The design with `values` and its repeats drifted: every strip `steady` times as long as
// planned, and each strip `creep` of the first repeat longer than the one before it.
FoundValues Drifted(const FoundValues& values, double steady, double creep) {
    FoundValues drifted = values;
    drifted.ratio = values.ratio * steady;
    drifted.shwoosh = values.shwoosh + creep * 100;
    return drifted;
}

void Gather(std::vector<FoundDesign>& results,
            const std::vector<std::optional<FoundDesign>>& scored) {
    for (const auto& one : scored)
        if (one)
            results.push_back(*one);
}

} // namespace

FindQuestion QuestionAround(const RugDesign& design, PoolingLook look) {
    const FoundValues own = ValuesOf(design);
    FindQuestion question;
    question.look = look;
    question.shwoosh = {own.shwoosh >= 0 ? std::max(0.0, own.shwoosh - 3) : own.shwoosh - 3,
                        own.shwoosh + 3};
    question.ratio = {own.ratio * 0.9, own.ratio * 1.1};
    question.ppi = {std::max(1.0, own.ppi - 2), own.ppi + 2};
    return question;
}

std::optional<FoundValues> AsWeaverSets(const FoundValues& values, const FindQuestion& q) {
    FoundValues set = values;
    const auto shwoosh = Setting(values.shwoosh, 0.1, q.shwoosh, q.varyShwoosh);
    const auto ratio = Setting(values.ratio, 0.001, q.ratio, q.varyRatio);
    const auto ppi = Setting(values.ppi, 0.1, q.ppi, q.varyPpi);
    if (!shwoosh || !ratio || !ppi || !(*ratio > 0) || !(*ppi > 0))
        return std::nullopt;
    set.shwoosh = *shwoosh;
    set.ratio = *ratio;
    set.ppi = *ppi;
    if (q.varySizes)
        set.sizes = WholeSizes(values.sizes);
    return set;
}

namespace {

std::optional<FoundDesign> ScoreCandidate(Candidate candidate, PoolingLook look,
                                          const FoundValues& values, const DrawingStop* stop) {
    const auto score = ScoreWith(candidate, look, values, stop);
    if (!score)
        return std::nullopt;
    FoundDesign found{values, *score, score->score, 0};
    for (const double drift : {1 + kLoomDrift, 1 - kLoomDrift}) {
        const auto other = ScoreWith(candidate, look, Drifted(values, drift, 0), stop);
        found.robustness = std::min(found.robustness, other ? other->score : 0);
    }
    return found;
}

std::optional<double> HeldByCandidate(Candidate candidate, PoolingLook look,
                                      const FoundValues& values, double strength,
                                      const DrawingStop* stop) {
    TakeValues(candidate.copy, candidate.design, values);
    const PreparedRug rug = PrepareRug(candidate.copy);
    if (rug.fault)
        return 0.0;
    // Over the rug's repeats, the creeping drift reaches the whole drift at the last strip.
    const double repeats = std::max(1.0, static_cast<double>(rug.schedule.RepeatCount));
    double held = 0;
    for (const double drift : kDriftsTried) {
        for (const auto& [steady, creep] :
             {std::pair{1 + drift, 0.0}, std::pair{1 - drift, 0.0}, std::pair{1.0, drift / repeats},
              std::pair{1.0, -drift / repeats}}) {
            const auto score = ScoreWith(candidate, look, Drifted(values, steady, creep), stop);
            if (stop && stop->Requested())
                return std::nullopt;
            if (!score || score->score < kLookHolds * strength)
                return held;
        }
        held = drift;
    }
    return held;
}

} // namespace

std::optional<FoundDesign> ScoreFound(const RugDesign& design, PoolingLook look,
                                      const FoundValues& values, const DrawingStop* stop) {
    RugDesign copy = design;
    return ScoreCandidate({design, copy}, look, values, stop);
}

std::optional<double> DriftHeld(const RugDesign& design, PoolingLook look,
                                const FoundValues& values, double strength,
                                const DrawingStop* stop) {
    RugDesign copy = design;
    return HeldByCandidate({design, copy}, look, values, strength, stop);
}

std::string DriftText(double drift, double width) {
    if (drift == 0)
        return "breaks with strips even " + Amount(kDriftsTried.front() * 100, 1) +
               "% long or short; fragile";
    std::string text = "holds while strips come within " + Amount(drift * 100, 1) + "% (" +
                       Amount(drift * width, 2) + " in a pick)";
    return drift < kFragileBelow ? text + "; fragile" : text;
}

std::string HoldsText(const FoundDesign& found, double width) {
    return found.look.score < kLookShows ? "too faint to hold" : DriftText(found.tolerance, width);
}

std::optional<DriftTolerance> ToleranceOf(const RugDesign& design, const DrawingStop* stop) {
    RugDesign planned = design;
    const auto grid =
        ReadPickGrid(planned, PrepareRug(planned), kLookColumns, kMostLookPicks, stop);
    if (!grid)
        return std::nullopt;
    const auto scores = ScoreLooks(*grid);
    const auto strongest =
        std::max_element(scores.begin(), scores.end(),
                         [](const LookScore& a, const LookScore& b) { return a.score < b.score; });
    DriftTolerance tolerance;
    tolerance.look = kPoolingLooks[static_cast<std::size_t>(strongest - scores.begin())];
    tolerance.score = strongest->score;
    const auto held = DriftHeld(design, tolerance.look, ValuesOf(design), tolerance.score, stop);
    if (!held)
        return std::nullopt;
    tolerance.drift = *held;
    return tolerance;
}

long FindWork(const RugDesign& design, const FindQuestion& question) {
    return static_cast<long>(CoarseCandidates(design, question).size()) +
           static_cast<long>(kRefined * (2 * kFineSteps + 1) * (2 * kFineSteps + 1)) +
           std::max(question.top, 0);
}

std::vector<FoundDesign> FindLook(const RugDesign& design, const FindQuestion& question,
                                  const DrawingStop* stop, std::atomic<long>* done,
                                  std::size_t cores) {
    std::vector<FoundDesign> results;
    const std::vector<FoundValues> coarse = CoarseCandidates(design, question);
    Gather(results, ScoreAll(design, question.look, coarse, stop, done, cores));
    Rank(results);
    std::vector<FoundValues> around;
    for (std::size_t i = 0; i < std::min(kRefined, results.size()); ++i)
        for (const FoundValues& values : FineCandidates(results[i].values, question))
            around.push_back(values);
    Gather(results,
           ScoreAll(design, question.look, AsSet(around, question, coarse), stop, done, cores));
    Rank(results);

    // The tolerance of the strongest, a few at a time on every core, until enough hold.
    const std::size_t top = static_cast<std::size_t>(std::max(question.top, 0));
    std::vector<FoundDesign> kept;
    for (std::size_t first = 0; first < results.size() && kept.size() < top; first += top) {
        const std::size_t last = std::min(results.size(), first + top);
        std::vector<std::optional<double>> held(last - first);
        DesignCopies copies(design);
        OnEveryCore(
            held.size(),
            [&](std::size_t i) {
                const FoundDesign& found = results[first + i];
                held[i] = copies.With([&](Candidate candidate) {
                    return HeldByCandidate(candidate, question.look, found.values, found.look.score,
                                           stop);
                });
            },
            cores);
        if (done)
            done->fetch_add(static_cast<long>(held.size()), std::memory_order_relaxed);
        for (std::size_t i = 0; i < held.size() && kept.size() < top; ++i) {
            if (!held[i])
                return kept; // stopped: what has its tolerance
            if (*held[i] + 1e-12 < question.holdsWithin)
                continue;
            kept.push_back(results[first + i]);
            kept.back().tolerance = *held[i];
        }
    }
    return kept;
}
