/*
 * Prints the design on one page, sharing the rug drawing and the segment bar with the screen's
 * design view but setting its own rows of values. The rug is drawn first, and its fault, if there
 * is one, is held back until everything else is printed. Font size and slant carry over from one
 * step to the next, so they are set again before each part that needs others.
 */
#include "printedpage.h"

#include "engine/pages/designview.h"
#include "engine/pages/fabriclegend.h"
#include "engine/trace/drawrug.h"

namespace {

// On paper a value and its caption share one line, and each row follows the one before.
void PageRow(DrawingSurface& page, const std::string& value, const char* caption) {
    page.SetCurrentX(600);
    Print(page, {value});
    page.SetCurrentX(1400);
    PrintLine(page, {caption});
}

} // namespace

std::optional<std::string> DrawPrintedPage(RugDesign& design, const Fabrics& fabrics,
                                           DrawingSurface& page, const DrawingStop* stop) {
    page.SetFontSize(10);
    const auto fault =
        DrawPreparedRug(design, PrepareRug(design), page, kDesignViewPlacement, true, stop);
    // Kept as text and not returned yet, so that a rug that cannot be drawn still leaves a page
    // with its values.
    const std::optional<std::string> problem =
        fault ? std::optional<std::string>(fault->text) : std::nullopt;

    MoveTo(page, 600, 500);
    PrintLine(page, {"Current values:"});
    page.SetCurrentX(0);
    PrintLine(page, {" "});
    PageRow(page, design.RugWidth.PrintedForm(), "Width of rug");
    PageRow(page, design.RugLength.PrintedForm(), "Length of rug");
    PageRow(page, design.PicksPerInch.PrintedForm(), "Picks per inch");
    page.SetCurrentX(600);
    PrintLine(page, {" "});
    PageRow(page, design.StripWidth.PrintedForm(), "Width of unwoven weft");
    PageRow(page, design.RepeatRatio.PrintedForm(), "Ratio: First repeat/Rug width");
    PageRow(page, PrintedNumber(design.SegmentCount), "Number of colored segments");
    PageRow(page, design.Shwoosh.PrintedForm(), "Shwoosh");

    page.SetItalic(true);
    // From here the places are fixed again and no longer follow the rows, since DrawSegmentBar
    // draws at heights of its own, from 3500 to 4200.
    MoveTo(page, 600, 3200);
    PrintLine(page, {"Segment sizes (percent)"});
    page.SetFontSize(8);
    DrawSegmentBar(design, page);
    page.SetFontSize(12);
    // Below the color numbers the bar printed at 4200, and clear of the legend at 4900.
    MoveTo(page, 600, 4400);
    PrintLine(page, {"Color numbers"});
    page.SetItalic(false);
    DrawFabricLegend(design, fabrics, page, 600, 4900);
    return problem;
}
