/*
 * Asks for a design's color numbers beside a chart of the palette. EditColors backs up the current
 * numbers, parses the answer into the design's own list and, unless it is accepted, restores the
 * backup before asking again.
 */
#include "coloreditor.h"

#include "designrules.h"
#include "engine/pages/designview.h"
#include "numberlist.h"

namespace {

// A value that yields no number counts as 0, and a fraction is cut off.
int Component(const DesignValue& value) {
    return static_cast<int>(value.ToNumber().value_or(0));
}

} // namespace

std::string ColorsPromptText(int count) {
    return "Enter" + NumberText(count) + " color numbers" + std::string(49, ' ') +
           "(multiple spaces between numbers are OK)";
}

void DrawPaletteChart(const RugDesign& design, DrawingSurface& surface) {
    for (int r = 1; r <= 8; ++r) {
        for (int q = 1; q <= 8; ++q) {
            // Rows and columns count from 1, so row 2, column 3 is color 8 * 1 + 3 = 11.
            const int c = 8 * (r - 1) + q;
            const int red = Component(design.PaletteRed[c]);
            const int green = Component(design.PaletteGreen[c]);
            const int blue = Component(design.PaletteBlue[c]);
            surface.FilledBox(static_cast<float>(400 * (q - 1)), static_cast<float>(400 * (r - 1)),
                              static_cast<float>(400 * q), static_cast<float>(400 * r),
                              MakeRgb(red, green, blue));
            // The limit is half of 3 * 255 = 765: a sum of 382 gets a white number, 383 a black
            // one.
            surface.SetForeColor(red + green + blue <= 382.5 ? kWhite : kBlack);
            // One-digit numbers start 80 twips further right than two-digit ones.
            const int x = c > 9 ? 400 * (q - 1) + 20 : 400 * (q - 1) + 100;
            MoveTo(surface, static_cast<float>(x), static_cast<float>(400 * (r - 1) + 50));
            PrintLine(surface, {PrintedNumber(c)});
        }
    }
}

void EditColors(EditorContext& context) {
    RugDesign& d = context.document.Editing();
    ShowDesign(d, context.window);
    if (d.CountChanged == 1)
        d.SegmentCount = d.NewSegmentCount;
    // Read only after SegmentCount may have changed, since the backup, the question and the count
    // check all use it.
    const int n = d.SegmentCount;
    DrawPaletteChart(d, context.picture1.Surface());
    context.picture1.SetVisible(true);
    for (;;) {
        for (int i = 1; i <= n; ++i)
            d.ColorsBackup[i] = d.ColorNumbers[i];
        const PromptRequest request{ColorsPromptText(n), "COLOR EDITING",
                                    FormatNumberList(d.ColorNumbers, n), 4000, 0};
        std::string answer;
        // An empty answer just repeats the question, leaving the colors and the message untouched.
        while (answer.empty())
            answer = context.prompt.Ask(request);

        const ParsedList parsed = ParseNumberList(answer, d.ColorNumbers, IsColorNumber);
        if (parsed.stop == ListStop::ItemTest) {
            context.alert.Sound();
            context.label2.SetCaption(d.MsgColorRange.PrintedForm());
        } else if (parsed.count == n && parsed.stop == ListStop::None) {
            context.label2.SetVisible(false);
            context.picture1.Surface().Clear();
            context.picture1.SetVisible(false);
            return;
        } else {
            context.label2.SetCaption(d.MsgColorCount.PrintedForm());
        }
        context.label2.SetVisible(true);
        // Without this, the next question would offer the refused numbers as its starting text.
        for (int i = 1; i <= n; ++i)
            d.ColorNumbers[i] = d.ColorsBackup[i];
    }
}
