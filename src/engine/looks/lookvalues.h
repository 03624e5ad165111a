#pragma once

#include "model/rugdesign.h"

#include <vector>

// The values that change how a design pools, which the finder's results and the variations give
// a design: its shwoosh, ratio, picks per inch and segment sizes.
struct FoundValues {
    double shwoosh = 0;
    double ratio = 0;
    double ppi = 0;
    std::vector<double> sizes; // percent, segment 1 first

    friend bool operator==(const FoundValues&, const FoundValues&) = default;
};

// The design's own values.
FoundValues ValuesOf(const RugDesign& design);

// The design with `values`: the one way a design with new values is made. Only what changes is
// set, so that a value left as it was keeps the form it was written in.
RugDesign WithValues(const RugDesign& design, const FoundValues& values);

// Makes `copy`, a copy of `design` that may hold other values since, the design with `values`,
// as WithValues would: a search that tries many values changes one copy rather than making one
// for each.
void TakeValues(RugDesign& copy, const RugDesign& design, const FoundValues& values);
