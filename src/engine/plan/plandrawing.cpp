/*
 * Draws a finished cutting plan on one surface, from the top down: the title and strip count, a
 * scaled picture of the banner, then its bands, the fabric to buy and the warp. The picture's
 * single scale sets every position in it, and its bottom edge sets where the text below starts.
 * From there a running y passes through each block, so a block that takes more rows pushes down
 * what follows. The measures come worked out in the plan; here they are only scaled, totalled and
 * put into words.
 */
#include "plandrawing.h"

#include <algorithm>

namespace {

constexpr float kLeft = 600;
constexpr float kBannerTop = 1500;
constexpr double kBannerMostWidth = 6000; // twips
constexpr double kBannerMostHeight = 6500;
// In twips, 240 is 12 points, enough for a row of the 10 point type the tables use.
constexpr float kRowHeight = 240;
// Cuts between strips are drawn while strips are at least this high on the page.
constexpr double kThinnestCutStrip = 120;

// Prints on a single row without wrapping, so text that may run long goes through Lines instead.
void Line(DrawingSurface& page, float y, const std::string& text) {
    MoveTo(page, kLeft, y);
    PrintLine(page, {text});
}

// About as many characters of 10 point type as go across a page, Letter or A4, at the margin.
constexpr std::size_t kMostCharactersALine = 115;

// A sentence on as many lines as it takes, broken between words, the lines after the first
// indented; the y of its last line.
float Lines(DrawingSurface& page, float y, const std::string& text, float x = kLeft) {
    std::string line;
    std::size_t start = 0;
    bool first = true;
    while (start < text.size()) {
        std::size_t end = text.size();
        if (end - start > kMostCharactersALine) {
            // The last space at or before the limit ends the line. With no space, or none past
            // `start`, the word is cut at 115 characters; without that `end` might not pass
            // `start`, and the loop would never finish.
            end = text.rfind(' ', start + kMostCharactersALine);
            if (end == std::string::npos || end <= start)
                end = start + kMostCharactersALine;
        }
        if (!first)
            y += kRowHeight;
        MoveTo(page, first ? x : x + 250, y);
        PrintLine(page, {text.substr(start, end - start)});
        first = false;
        start = end;
        // The spaces at the break are dropped, so no line starts with one and trailing spaces make
        // no empty line.
        while (start < text.size() && text[start] == ' ')
            ++start;
    }
    return y;
}

} // namespace

void DrawCuttingPlan(const CuttingPlan& plan, DrawingSurface& page, PlanUnits units) {
    auto length = [units](double inches) { return PlanLength(inches, units); };
    page.SetFontSize(14);
    Line(page, 300, "Cutting plan");
    page.SetFontSize(10);
    Line(page, 750,
         std::to_string(plan.stripCount) + " strips, each " + length(plan.stripWidth) +
             " wide, cut across a banner " + FabricLength(plan.bannerLength, units) + " long");

    // The banner, its length down the page and each strip across it, to one scale.
    const double widest = std::max(plan.firstStrip, plan.lastStrip);
    // Twips per inch, the tighter of the two limits: strips 60 in long and a banner of 100 in give
    // min(100, 65) = 65. Both divisors must be above 0.
    const double scale = std::min(kBannerMostWidth / widest, kBannerMostHeight / plan.bannerLength);
    const double stripHeight = plan.stripWidth * scale;
    for (std::size_t k = 0; k < plan.strips.size(); ++k) {
        const PlanStrip& strip = plan.strips[k];
        // Both edges are worked out from the strip's index, not added up, so one strip's bottom is
        // exactly the next one's top and no gap or drift appears.
        const auto top = static_cast<float>(kBannerTop + k * stripHeight);
        const auto bottom = static_cast<float>(kBannerTop + (k + 1) * stripHeight);
        for (std::size_t b = 0; b < strip.colorStarts.size(); ++b) {
            const double start = strip.colorStarts[b].second;
            // A color runs to where the next starts, and the last to the strip's cut end, which
            // takes in its share of the join. The starts are in the bands' order, so `b` indexes
            // both.
            const double end =
                b + 1 < strip.colorStarts.size() ? strip.colorStarts[b + 1].second : strip.length;
            page.FilledBox(static_cast<float>(kLeft + start * scale), top,
                           static_cast<float>(kLeft + end * scale), bottom, plan.bands[b].rgb);
        }
        if (stripHeight >= kThinnestCutStrip)
            page.BoxOutline(kLeft, top, static_cast<float>(kLeft + strip.length * scale), bottom);
    }
    const auto bannerBottom = static_cast<float>(kBannerTop + plan.strips.size() * stripHeight);

    // The measures: the first strip's width above the banner, the last one's below, the length
    // beside it, and each band's number over its first strip.
    page.SetFontSize(8);
    // The numbers stand at the first strip's color starts, so with no strips listed there is
    // nothing to read and `front()` must not be called.
    for (std::size_t b = 0; b < plan.bands.size() && !plan.strips.empty(); ++b) {
        const double start = plan.strips.front().colorStarts[b].second;
        MoveTo(page, static_cast<float>(kLeft + start * scale), kBannerTop - 250);
        PrintLine(page, {std::to_string(b + 1)});
    }
    Line(page, kBannerTop - 500, length(plan.firstStrip) + " at the first strip");
    Line(page, bannerBottom + 50, length(plan.lastStrip) + " at the last strip");
    MoveTo(page, static_cast<float>(kLeft + widest * scale + 150),
           static_cast<float>((kBannerTop + bannerBottom) / 2));
    PrintLine(page, {length(plan.bannerLength) + " long"});

    // The tables, after what a strip is cut for.
    page.SetFontSize(10);
    float y = bannerBottom + 500;
    y = Lines(page, y, StripAllowanceText(plan, units));
    if (plan.extraStrips > 0)
        y = Lines(page, y + kRowHeight, ExtraStripsText(plan, units));
    y = Lines(page, y + kRowHeight, SelvedgeJoinsText(plan, units));
    y += 2 * kRowHeight;
    Line(page, y, "Bands, side by side in segment order:");
    for (std::size_t b = 0; b < plan.bands.size(); ++b) {
        const PlanBand& band = plan.bands[b];
        y += kRowHeight;
        page.FilledBox(kLeft, y + 40, kLeft + 160, y + 200, band.rgb);
        MoveTo(page, kLeft + 250, y);
        PrintLine(page,
                  {std::to_string(b + 1) + ". " + ColorCalled(band.color, band.fabric) + ": " +
                   length(band.firstWidth) + " to " + length(band.lastWidth) + " wide, " +
                   length(band.length) + " long; cut " + length(band.cutWidth) + " wide"});
        // The first two characters of the text are dropped, as it starts a row of its own here; it
        // must have at least two. Taking back y keeps the next band clear of wrapped lines.
        if (band.lengths > 1)
            y = Lines(page, y + kRowHeight, LengthsText(band, units).substr(2), kLeft + 250);
    }
    y += 2 * kRowHeight;
    Line(page, y,
         "Fabric to buy, " + length(plan.options.fabricWidth) + " wide, with seams of " +
             length(plan.options.seam) + ":");
    double total = 0;
    for (const PlanColor& color : plan.colors) {
        y += kRowHeight;
        // Each color is rounded to a shop length before it is added, since each is bought
        // separately; rounding only the sum could state less than the rows above add up to.
        total += ShopLength(color.fabricToBuy, units);
        page.FilledBox(kLeft, y + 40, kLeft + 160, y + 200, color.rgb);
        MoveTo(page, kLeft + 250, y);
        std::string line = ColorCalled(color.color, color.fabric) + ": " +
                           BoughtLength(color.fabricToBuy, units) +
                           OwnWidthText(color, plan, units);
        // A color with no amount stated gets no remark, since its Shortfall() is 0 then too and
        // would read as enough.
        if (color.onHand)
            line += "; on hand " + FabricLength(*color.onHand, units) +
                    (color.Shortfall() > 0 ? ", short by " + BoughtLength(color.Shortfall(), units)
                                           : std::string(", enough"));
        PrintLine(page, {line});
    }
    y += kRowHeight;
    Line(page, y, "In all: " + BoughtLength(total, units));
    if (plan.longestRug)
        y = Lines(page, y + kRowHeight, LongestRugText(plan, units));
    if (const std::string weight = WeightText(plan); !weight.empty())
        y = Lines(page, y + kRowHeight, weight);
    Lines(page, y + 2 * kRowHeight, WarpText(plan, units));
}
