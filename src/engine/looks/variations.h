#pragma once

#include "engine/trace/drawingsurface.h"
#include "model/rugdesign.h"

#include <string>
#include <vector>

// Pooling variations: the design with its shwoosh in five steps across and its repeat ratio in
// three steps down, the design itself in the middle, so that a weaver can choose by eye.

struct VariationSteps {
    double shwoosh = 1; // percent
    double ratio = 0.1;
};

// Steps that follow the design: the ratio's a two-hundredth of the ratio (pooling turns on
// changes of about that much, and no neighbour's ratio comes near zero), the shwoosh's half a
// percent; each to two significant digits.
VariationSteps DefaultVariationSteps(const RugDesign& design);

struct Variation {
    int column = 0; // 0 to 4, the shwoosh growing to the right
    int row = 0;    // 0 to 2, the ratio growing downwards
    double shwoosh = 0;
    double ratio = 0;
    std::string label;    // "shwoosh 4, ratio 0.9"
    bool current = false; // the design's own values
};

inline constexpr int kVariationColumns = 5;
inline constexpr int kVariationRows = 3;

// Where the grid stands: the shwoosh and ratio of its middle cell.
struct VariationsCentre {
    double shwoosh = 0;
    double ratio = 0;
};

// The centre that puts the design in the middle, or, where the cells to its left could not be
// drawn (repeats that shrink to nothing at a lower shwoosh), as far to the left as they can be.
VariationsCentre CentreFor(const RugDesign& design, const VariationSteps& steps);

// The fifteen variations around `centre`, row by row; the one with the design's own values is
// marked current.
std::vector<Variation> Variations(const RugDesign& design, const VariationSteps& steps,
                                  const VariationsCentre& centre);

// The fifteen variations, the grid where CentreFor puts it.
std::vector<Variation> Variations(const RugDesign& design, const VariationSteps& steps);

// Whether every variation's shwoosh and ratio is a finite number: steps so large that one is not
// make no grid.
bool VariationsAreFinite(const RugDesign& design, const VariationSteps& steps);

// The design with the variation's shwoosh and ratio.
RugDesign VariedDesign(const RugDesign& design, const Variation& variation);

// One rug of a page of rugs: the design, its column and row, the label under it, and whether it
// is framed.
struct RugCell {
    RugDesign design;
    int column = 0;
    int row = 0;
    std::string label;
    bool framed = false;
};

// Draws the rugs on a page from its top-left corner: each rug fitted in its cell `cellWidth` by
// `cellHeight` twips, its label under it; a rug that cannot be drawn gets the reason in its place.
// The rugs are laid on every core.
void DrawRugCells(const std::vector<RugCell>& cells, DrawingSurface& page, float cellWidth,
                  float cellHeight);

// The variations as cells of a page, the design itself framed.
std::vector<RugCell> VariationCells(const RugDesign& design, const VariationSteps& steps);
