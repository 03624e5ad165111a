/*
 * Runs the commands that edit the segments. A new count reaches the sizes editor through
 * NewSegmentCount and CountChanged in the design, so both are set before it runs, and the flag is
 * cleared on the way out.
 */
#include "segmentcounteditor.h"

#include "coloreditor.h"
#include "designrules.h"
#include "numberlist.h"
#include "segmentsizeseditor.h"

#include <cmath>
#include <string>

void EditSegmentCount(EditorContext& context) {
    RugDesign& d = context.document.Editing();
    d.CountChanged = 0;
    for (;;) {
        const std::string answer =
            context.prompt.Ask({"HIT ENTER for no change", "NUMBER OF COLOR SEGMENTS (LIMIT OF 10)",
                                DesignValue::Number(d.SegmentCount).PlainForm(), 4000, 0});
        if (answer.empty())
            break;
        const auto read = LeadingNumber(answer);
        // Rounding comes before the limits are tested, half to even: 4.5 gives 4, and 10.5 gives
        // 10. A number that is not finite is passed on unrounded.
        const std::optional<double> count =
            read && std::isfinite(*read) ? std::optional<double>(RoundHalfEven(*read)) : read;
        if (auto refusal = CountRefusal(d, count)) {
            ShowMessage(context, *refusal);
            context.alert.Sound();
            continue;
        }
        // The refusal check must come first: it turns away a missing count and one too large for
        // 16 bits.
        d.NewSegmentCount = static_cast<std::int16_t>(*count);
        if (d.NewSegmentCount != d.SegmentCount)
            d.CountChanged = 1;
        if (d.CountChanged == 1) {
            EditSegmentSizes(context);
            EditColors(context);
        }
        d.SegmentCount = d.NewSegmentCount;
        SaveAndShow(context);
        break;
    }
    d.CountChanged = 0;
    context.label2.SetVisible(false);
}

void EditSizesAndSave(EditorContext& context) {
    EditSegmentSizes(context);
    SaveAndShow(context);
}

void EditColorsAndSave(EditorContext& context) {
    EditColors(context);
    SaveAndShow(context);
}
