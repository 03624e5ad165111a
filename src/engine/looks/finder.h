#pragma once

#include "engine/looks/looks.h"
#include "engine/looks/lookvalues.h"
#include "model/rugdesign.h"

#include <atomic>
#include <optional>
#include <string>
#include <vector>

// The search for a look: designs like the weaver's, with other shwooshes, ratios, segment sizes
// or picks per inch, ranked by how strongly they show it, each with how far strips may drift
// while it holds.

struct FindRange {
    double from = 0;
    double to = 0;
};

// What is asked: the look, what may change and over what ranges, and how many results.
struct FindQuestion {
    PoolingLook look = PoolingLook::Stacked;
    bool varyShwoosh = true;
    bool varyRatio = true;
    // The sizes in whole percent totalling 100, the count, order and colors kept.
    bool varySizes = false;
    bool varyPpi = false;
    FindRange shwoosh;
    FindRange ratio;
    FindRange ppi;
    int top = 6;
    // Only designs whose look holds while strips drift this much (0.01 for 1%); 0 for all.
    double holdsWithin = 0;
};

// The question with ranges around the design: the shwoosh 3 percent either side (not below 0
// when the design's is not), the ratio a tenth of itself, the picks per inch 2 either side.
FindQuestion QuestionAround(const RugDesign& design, PoolingLook look);

struct FoundDesign {
    FoundValues values;
    // How strongly the look shows, from 0 to 1, and over what share of the rug's length: what
    // the results are ranked by.
    LookScore look;
    // The lowest of the scores with the repeats as planned, 2% longer and 2% shorter (strips cut
    // or beaten differently): how surely the look survives the loom.
    double robustness = 0;
    // How far strips may drift while the look holds (DriftHeld), for the results given.
    double tolerance = 0;
};

// A look a design shows at all: a strength of one half or more.
inline constexpr double kLookShows = 0.5;
// Drift held under one percent: the look is fragile, and the weaver is told so.
inline constexpr double kFragileBelow = 0.01;

// The values as a weaver sets them: a ratio to three decimals, a shwoosh and the picks per inch
// to a tenth, sizes in whole percent; each within its range when a setting there is (rounded
// inwards at an end), nothing when a range holds no such setting.
std::optional<FoundValues> AsWeaverSets(const FoundValues& values, const FindQuestion& question);

// Scores the look on the design with `values`; nothing when it cannot be drawn or was stopped.
std::optional<FoundDesign> ScoreFound(const RugDesign& design, PoolingLook look,
                                      const FoundValues& values, const DrawingStop* stop = nullptr);

// How surely the design's look survives the loom: the look it shows most strongly, how strongly,
// and how much longer or shorter than planned (a share of each strip's length: 0.01 for 1%) every
// strip may come out while the look keeps four fifths of its strength, the largest of
// kDriftsTried that it and every smaller one leave holding; 0 when even the smallest breaks it.
struct DriftTolerance {
    PoolingLook look = PoolingLook::HitAndMiss;
    double score = 0;
    double drift = 0;
};

inline constexpr std::array<double, 6> kDriftsTried{0.005, 0.01, 0.02, 0.03, 0.05, 0.08};

// How far strips may drift while the design with `values` shows `look` at four fifths of
// `strength` or more: the largest of kDriftsTried that it and every smaller one leave holding, 0
// when even the smallest breaks it. Two drifts are tried at each, longer and shorter, as they
// happen at the loom: a steady one (every strip cut or beaten that much long or short, the
// ratio's doing) and one that adds up strip by strip (each strip a little more off than the one
// before, the last that much off: the shwoosh's doing). Nothing when stopped.
std::optional<double> DriftHeld(const RugDesign& design, PoolingLook look,
                                const FoundValues& values, double strength,
                                const DrawingStop* stop = nullptr);

// "holds while strips come within 0.5% (0.1 in a pick); fragile", for a drift held on a rug
// `width` inches wide; the strip laid in a pick is the rug's width, so a drift of d is d times
// the width a pick.
std::string DriftText(double drift, double width);
// DriftText of a result's tolerance, or "too faint to hold" for a look it does not show.
std::string HoldsText(const FoundDesign& found, double width);

// Nothing when the design cannot be drawn or the work was stopped.
std::optional<DriftTolerance> ToleranceOf(const RugDesign& design,
                                          const DrawingStop* stop = nullptr);

// How many designs a search of `question` scores at most, for its progress.
long FindWork(const RugDesign& design, const FindQuestion& question);

// The search: a coarse sweep of the ranges, then a finer one around the best, on every core, the
// design's own values among the candidates, every candidate as a weaver sets it and each once.
// The best `question.top` results by the look's strength, best first, each with its tolerance
// (those under `question.holdsWithin` left out); the same question gives the same answer. `done`
// counts the designs scored; `stop` ends the search early with what it has. `cores`: how many to
// use at most, 0 for all.
std::vector<FoundDesign> FindLook(const RugDesign& design, const FindQuestion& question,
                                  const DrawingStop* stop = nullptr,
                                  std::atomic<long>* done = nullptr, std::size_t cores = 0);
