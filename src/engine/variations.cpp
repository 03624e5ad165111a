#include "variations.h"

#include "drawrug.h"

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
    if (std::isfinite(ratio) && ratio > 0) {
        const double tenth = ratio / 10;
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
            v.shwoosh = shwoosh + (column - kVariationColumns / 2) * steps.shwoosh;
            v.ratio = ratio + (row - kVariationRows / 2) * steps.ratio;
            v.label = "shwoosh " + Plain(v.shwoosh) + ", ratio " + Plain(v.ratio);
            variations.push_back(std::move(v));
        }
    return variations;
}

RugDesign VariedDesign(const RugDesign& design, const Variation& variation) {
    RugDesign varied = design;
    varied.Shwoosh = DesignValue::Number(variation.shwoosh);
    varied.RepeatRatio = DesignValue::Number(variation.ratio);
    return varied;
}

void DrawVariationsPage(const RugDesign& design, const VariationSteps& steps, DrawingSurface& page,
                        float cellWidth, float cellHeight) {
    page.SetFontSize(8);
    const float labelHeight = 1.5f * page.LineHeight();
    for (const Variation& v : Variations(design, steps)) {
        const float left = v.column * cellWidth;
        const float top = v.row * cellHeight;
        RugDesign varied = VariedDesign(design, v);
        const PreparedRug rug = PrepareRug(varied);
        if (rug.hasOutline) {
            // Fitted to the cell, with room over the top edge for the last pick.
            const double width = cellWidth - 2 * kCellMargin;
            const double height = cellHeight - 2 * kCellMargin - labelHeight;
            const RugNumbers& n = rug.numbers;
            const double picks = rug.fault ? 1 : std::max(1.0, n.RugLength * n.PicksPerInch);
            const double scale =
                std::min(height * picks / (picks + 1), width * n.RugLength / n.RugWidth);
            const DeviceTransform place{scale, left + kCellMargin,
                                        top + kCellMargin + scale / picks};
            DrawRugOutline(rug, page, place);
            const auto fault = rug.fault ? rug.fault : TraceRug(varied, rug, page, place).fault;
            if (fault) {
                MoveTo(page, left + kCellMargin, top + cellHeight / 2);
                PrintLine(page, {fault->brief});
            }
        } else {
            MoveTo(page, left + kCellMargin, top + cellHeight / 2);
            PrintLine(page, {rug.fault->brief});
        }
        MoveTo(page, left + kCellMargin, top + cellHeight - labelHeight);
        PrintLine(page, {v.label});
    }
    page.SetFontSize(12);
}
