/*
 * Finds which palette colors a design uses and prints a swatch and name for those that have an
 * entry in the fabrics.
 */
#include "fabriclegend.h"

#include <algorithm>

std::vector<int> ColorsUsed(const RugDesign& design) {
    std::vector<int> used;
    for (int i = 1; i <= design.SegmentCount; ++i) {
        const auto color = PaletteEntryOf(design.ColorNumbers[i]);
        if (color && *color >= 1 && *color <= kLastFabricColor &&
            std::find(used.begin(), used.end(), *color) == used.end())
            used.push_back(*color);
    }
    return used;
}

void DrawFabricLegend(const RugDesign& design, const Fabrics& fabrics, DrawingSurface& page,
                      float x, float y) {
    std::vector<int> shown;
    for (const int color : ColorsUsed(design))
        if (fabrics.count(color))
            shown.push_back(color);
    // Returning before the font is touched leaves the page exactly as it was.
    if (shown.empty())
        return;
    page.SetFontSize(10);
    MoveTo(page, x, y);
    PrintLine(page, {"Fabrics"});
    // The row is at least 240 high, so the swatch, inset by 30 above and below, is at least 180.
    const float row = std::max(page.LineHeight(), 240.0f);
    for (const int color : shown) {
        y = page.CurrentY();
        page.FilledBox(x, y + 30, x + 300, y + row - 30, PaletteEntryColor(design, color));
        page.SetForeColor(kBlack);
        page.BoxOutline(x, y + 30, x + 300, y + row - 30);
        const std::string name = FabricName(fabrics, color);
        MoveTo(page, x + 400, y);
        PrintLine(page, {std::to_string(color), "  ", name.empty() ? "(own color)" : name});
        // Set outright, because PrintLine moved down by the height of the text, which may be less
        // than the row.
        page.SetCurrentY(y + row);
    }
}
