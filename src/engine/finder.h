#pragma once

#include "looks.h"
#include "model/rugdesign.h"

#include <atomic>
#include <optional>
#include <vector>

// The search for a look: designs like the weaver's, with other shwooshes, ratios, segment sizes
// or picks per inch, ranked by how strongly and how surely they show it.

struct FindRange {
    double from = 0;
    double to = 0;
};

// What is asked: the look, what may change and over what ranges, and how many results.
struct FindQuestion {
    Look look = Look::Stacked;
    bool varyShwoosh = true;
    bool varyRatio = true;
    // The sizes in whole percent totalling 100, the count, order and colors kept.
    bool varySizes = false;
    bool varyPpi = false;
    FindRange shwoosh;
    FindRange ratio;
    FindRange ppi;
    int top = 6;
};

// The question with ranges around the design: the shwoosh 3 percent either side (not below 0
// when the design's is not), the ratio a tenth of itself, the picks per inch 2 either side.
FindQuestion QuestionAround(const RugDesign& design, Look look);

// The values a result gives the design.
struct FoundValues {
    double shwoosh = 0;
    double ratio = 0;
    double ppi = 0;
    std::vector<double> sizes; // percent, segment 1 first

    friend bool operator==(const FoundValues&, const FoundValues&) = default;
};

struct FoundDesign {
    FoundValues values;
    // How strongly the look shows, from 0 to 1, and over what share of the rug's length.
    LookScore look;
    // The lowest of the scores with the repeats as planned, 2% longer and 2% shorter (strips cut
    // or beaten differently): how surely the look survives the loom.
    double robustness = 0;
    // What the results are ranked by: the score and the robustness together.
    double rank = 0;
};

// The design's own values as a result would give them.
FoundValues ValuesOf(const RugDesign& design);
// The design with a result's values.
RugDesign WithValues(const RugDesign& design, const FoundValues& values);

// Scores the look on the design with `values`; nothing when it cannot be drawn or was stopped.
std::optional<FoundDesign> ScoreFound(const RugDesign& design, Look look, const FoundValues& values,
                                      const DrawingStop* stop = nullptr);

// How surely the design's look survives the loom: the look it shows most strongly, how strongly,
// and how much longer or shorter than planned (a share of each strip's length: 0.01 for 1%) every
// strip may come out while the look keeps four fifths of its strength, the largest of
// kDriftsTried that it and every smaller one leave holding; 0 when even the smallest breaks it.
struct LoomTolerance {
    Look look = Look::HitAndMiss;
    double score = 0;
    double drift = 0;
};

inline constexpr std::array<double, 6> kDriftsTried{0.005, 0.01, 0.02, 0.03, 0.05, 0.08};

// Nothing when the design cannot be drawn or the work was stopped.
std::optional<LoomTolerance> ToleranceOf(const RugDesign& design,
                                         const DrawingStop* stop = nullptr);

// How many designs a search of `question` scores at most, for its progress.
long FindWork(const RugDesign& design, const FindQuestion& question);

// The search: a coarse sweep of the ranges, then a finer one around the best, on every core, the
// design's own values among the candidates. The best `question.top` results, best first; the
// same question gives the same answer. `done` counts the designs scored; `stop` ends the search
// early with what it has. `cores`: how many to use at most, 0 for all.
std::vector<FoundDesign> FindLook(const RugDesign& design, const FindQuestion& question,
                                  const DrawingStop* stop = nullptr,
                                  std::atomic<long>* done = nullptr, std::size_t cores = 0);
