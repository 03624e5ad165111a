/*
 * Draws the design view in two stages: the panel of values with its segment bar, then the rug.
 * Rows of the panel share the surface's current position, each one starting where the last left
 * off, so their order in the code is their order on the screen. The two ShowDesign functions
 * differ only in who prepares the rug; the shorter one prepares it and calls the other.
 */
#include "designview.h"

#include "engine/trace/drawrug.h"

namespace {

constexpr float kValueX = 600;
constexpr float kCaptionX = 1400;

// A value printed at the value column on the line the flow has reached, and its caption at the
// caption column on the row of its button.
void PanelRow(DrawingSurface& surface, const std::string& value, const char* caption,
              float captionY) {
    // Only x is set for the value, so its height comes from whatever was printed before it. The
    // caption has a fixed height, which also moves the flow for the next row.
    surface.SetCurrentX(kValueX);
    Print(surface, {value});
    MoveTo(surface, kCaptionX, captionY);
    PrintLine(surface, {caption});
}

} // namespace

void DrawSegmentBar(const RugDesign& design, DrawingSurface& surface) {
    double total = 0;
    for (int i = 1; i <= design.SegmentCount; ++i) {
        const DesignValue& size = design.SegmentSizes[i];
        // A size still held as text is drawn as the number it spells; one that spells none gets
        // its label but no box, since it has no length to show.
        const auto percent = size.ToNumber();
        // `a` and `b` are where the segment starts and ends, in percent of the bar. Sizes 30 and
        // 20 put the second segment from 30 to 50: its box runs from x = 1650 to 2350 and its
        // labels start at 1825. A size that is no number leaves the total alone, so the next
        // segment starts at the same place.
        const double a = total;
        if (percent)
            total = total + *percent;
        const double b = total;
        const auto labelX = static_cast<float>(600 + 35 * ((a + b) / 2 - 5));
        MoveTo(surface, labelX, 3500);
        PrintLine(surface, {size.PrintedForm()});
        MoveTo(surface, labelX, 4200);
        PrintLine(surface, {design.ColorNumbers[i].PrintedForm()});
        if (percent) {
            const Rgb color = PaletteColor(design, design.ColorNumbers[i]);
            surface.FilledBox(static_cast<float>(600 + 35 * a), 3800,
                              static_cast<float>(600 + 35 * b), 4100, color);
        }
    }
}

void DrawDesignPanel(const RugDesign& design, DrawingSurface& surface) {
    surface.Clear();
    MoveTo(surface, kValueX, 0);
    PrintLine(surface, {"Current values:"});
    PrintLine(surface, {" "});
    PanelRow(surface, design.RugWidth.PrintedForm(), "Width of rug", 520);
    PanelRow(surface, design.RugLength.PrintedForm(), "Length of rug", 820);
    PanelRow(surface, design.PicksPerInch.PrintedForm(), "Picks per inch", 1120);
    surface.SetCurrentX(kValueX);
    PrintLine(surface, {" "});
    PanelRow(surface, design.StripWidth.PrintedForm(), "Width of unwoven weft", 1680);
    PanelRow(surface, design.RepeatRatio.PrintedForm(), "Ratio: First repeat/Rug width", 2000);
    PanelRow(surface, PrintedNumber(design.SegmentCount), "Number of colored segments", 2300);
    MoveTo(surface, kValueX, 2600);
    Print(surface, {design.Shwoosh.PrintedForm()});
    surface.SetCurrentX(kCaptionX);
    PrintLine(surface, {"Shwoosh"});

    surface.SetItalic(true);
    MoveTo(surface, kValueX, 3200);
    PrintLine(surface, {"Segment sizes (percent)"});
    // The bar sets no font of its own and prints in the one it finds, so the small size is set
    // just before the call and 12 put back after it.
    surface.SetFontSize(8);
    DrawSegmentBar(design, surface);
    surface.SetFontSize(12);
    MoveTo(surface, kValueX, 4360);
    PrintLine(surface, {"Color numbers"});
    surface.SetItalic(false);
}

std::optional<std::string> ShowDesign(RugDesign& design, DrawingSurface& surface,
                                      const DrawingStop* stop) {
    return ShowDesign(design, PrepareRug(design), surface, stop);
}

std::optional<std::string> ShowDesign(RugDesign& design, const PreparedRug& rug,
                                      DrawingSurface& surface, const DrawingStop* stop) {
    // The panel has to come first because it clears the surface, which would wipe out a rug
    // already drawn. It also stays on view when the rug itself meets a fault.
    DrawDesignPanel(design, surface);
    if (auto fault = DrawPreparedRug(design, rug, surface, kDesignViewPlacement, true, stop))
        return fault->text;
    return std::nullopt;
}
