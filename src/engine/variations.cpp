/*
 * Builds a grid of designs around the given one and draws each as a small rug with a label.
 * DrawVariationsPage takes each variation through VariedDesign and PrepareRug, fits the result
 * into its cell, then draws outline, strip and label. A fault in one cell is printed there and the
 * loop goes on to the next.
 */
#include "variations.h"

#include "drawrug.h"

#include <algorithm>
#include <cmath>

namespace {

// The number as the weaver writes it: "4", "0.95".
std::string Plain(double value) {
    return DesignValue::Number(value).PlainForm();
}

constexpr float kCellMargin = 120; // twips between a cell's edge and its rug

} // namespace

VariationSteps DefaultVariationSteps(const RugDesign& design) {
    VariationSteps steps;
    const double ratio = design.RepeatRatio.ToNumber().value_or(0);
    // Zero, negative or non-finite ratios have no usable logarithm, so they keep the default step.
    if (std::isfinite(ratio) && ratio > 0) {
        const double tenth = ratio / 10;
        // One power of ten below the tenth's leading digit: a ratio of 1.234 gives a tenth of
        // 0.1234, a unit of 0.01 and a step of 0.12.
        const double unit = std::pow(10.0, std::floor(std::log10(tenth)) - 1);
        steps.ratio = std::round(tenth / unit) * unit;
    }
    return steps;
}

std::vector<Variation> Variations(const RugDesign& design, const VariationSteps& steps) {
    const double shwoosh = design.Shwoosh.ToNumber().value_or(0);
    const double ratio = design.RepeatRatio.ToNumber().value_or(0);
    std::vector<Variation> variations;
    for (int row = 0; row < kVariationRows; ++row)
        for (int column = 0; column < kVariationColumns; ++column) {
            Variation v;
            v.column = column;
            v.row = row;
            // Integer division puts the unchanged value at column 2 and row 1; a shwoosh of 4 with
            // a step of 1 runs from 2 to 6.
            v.shwoosh = shwoosh + (column - kVariationColumns / 2) * steps.shwoosh;
            v.ratio = ratio + (row - kVariationRows / 2) * steps.ratio;
            v.label = "shwoosh " + Plain(v.shwoosh) + ", ratio " + Plain(v.ratio);
            variations.push_back(std::move(v));
        }
    return variations;
}

bool VariationsAreFinite(const RugDesign& design, const VariationSteps& steps) {
    // Tests the sums, not the steps alone, since finite values can still overflow when added.
    const auto variations = Variations(design, steps);
    return std::all_of(variations.begin(), variations.end(), [](const Variation& v) {
        return std::isfinite(v.shwoosh) && std::isfinite(v.ratio);
    });
}

RugDesign VariedDesign(const RugDesign& design, const Variation& variation) {
    RugDesign varied = design;
    varied.Shwoosh = DesignValue::Number(variation.shwoosh);
    varied.RepeatRatio = DesignValue::Number(variation.ratio);
    return varied;
}

void DrawVariationsPage(const RugDesign& design, const VariationSteps& steps, DrawingSurface& page,
                        float cellWidth, float cellHeight) {
    // Set before LineHeight is read, because a surface's line height may depend on its font size.
    page.SetFontSize(8);
    const float labelHeight = 1.5f * page.LineHeight();
    for (const Variation& v : Variations(design, steps)) {
        const float left = v.column * cellWidth;
        const float top = v.row * cellHeight;
        RugDesign varied = VariedDesign(design, v);
        const PreparedRug rug = PrepareRug(varied);
        const DeviceTransform place =
            FitRug(rug, left + kCellMargin, top + kCellMargin, cellWidth - 2 * kCellMargin,
                   cellHeight - 2 * kCellMargin - labelHeight);
        // The outline needs only a valid width and length, so it can appear even where the strip
        // has a fault.
        if (rug.hasOutline)
            DrawRugOutline(rug, page, place);
        // A fault found in preparation skips the trace; otherwise the trace may still report one
        // of its own.
        const auto fault = rug.fault ? rug.fault : TraceRug(varied, rug, page, place).fault;
        if (fault) {
            MoveTo(page, left + kCellMargin, top + cellHeight / 2);
            PrintLine(page, {fault->brief});
        }
        MoveTo(page, left + kCellMargin, top + cellHeight - labelHeight);
        PrintLine(page, {v.label});
    }
    // Leaves the page at 12 whatever size it had before the call.
    page.SetFontSize(12);
}
