#pragma once

#include "drawingsurface.h"
#include "model/rugdesign.h"

#include <string>
#include <vector>

// Pooling variations: the design with its shwoosh in five steps across and its repeat ratio in
// three steps down, the design itself in the middle, so that a weaver can choose by eye.

struct VariationSteps {
    double shwoosh = 1; // percent
    double ratio = 0.1;
};

// Steps that make neighbours differ visibly: a shwoosh of 1 percent, and a tenth of the ratio,
// to two significant digits.
VariationSteps DefaultVariationSteps(const RugDesign& design);

struct Variation {
    int column = 0; // 0 to 4, the shwoosh growing to the right
    int row = 0;    // 0 to 2, the ratio growing downwards
    double shwoosh = 0;
    double ratio = 0;
    std::string label; // "shwoosh 4, ratio 0.9"
};

inline constexpr int kVariationColumns = 5;
inline constexpr int kVariationRows = 3;

// The fifteen variations, row by row.
std::vector<Variation> Variations(const RugDesign& design, const VariationSteps& steps);

// Whether every variation's shwoosh and ratio is a finite number: steps so large that one is not
// make no grid.
bool VariationsAreFinite(const RugDesign& design, const VariationSteps& steps);

// The design with the variation's shwoosh and ratio.
RugDesign VariedDesign(const RugDesign& design, const Variation& variation);

// Draws the grid on a page from its top-left corner: each variation's rug fitted in a cell
// `cellWidth` by `cellHeight` twips, its label under it; a variation that cannot be drawn gets
// the reason in its place.
void DrawVariationsPage(const RugDesign& design, const VariationSteps& steps, DrawingSurface& page,
                        float cellWidth, float cellHeight);
