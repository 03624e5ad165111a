/*
 * Repeats one prompt until every item is a usable size and the entries in use total 100. Answers
 * are parsed straight into the design's own list, so a refusal must restore it before the next
 * default text is built.
 */
#include "segmentsizeseditor.h"

#include "designrules.h"
#include "numberlist.h"

namespace {

// Refuses what the sizes editor itself cannot take: items that are no numbers or negative, or
// more items than the list holds. All entries the answer reached are put back.
bool TakesAllItems(const ParsedList& parsed, const DesignList& sizes) {
    if (parsed.stop != ListStop::None)
        return false;
    for (int i = 1; i <= parsed.count; ++i)
        if (!IsSegmentSize(sizes[i]))
            return false;
    return true;
}

} // namespace

std::string SegmentSizesPromptText(int count) {
    return "Enter" + NumberText(count) + " segment sizes" + std::string(51, ' ') +
           "(multiple spaces between numbers are OK)";
}

void EditSegmentSizes(EditorContext& context) {
    RugDesign& d = context.document.Editing();
    // The count must change before `n` is read, so that the prompt asks for the new number of
    // sizes.
    if (d.CountChanged == 1)
        d.SegmentCount = d.NewSegmentCount;
    const int n = d.SegmentCount;
    for (;;) {
        for (int i = 1; i <= n; ++i)
            d.SizesBackup[i] = d.SegmentSizes[i];
        // A refused answer may have written above entry n, which SizesBackup does not cover.
        const DesignList before = d.SegmentSizes;
        const PromptRequest request{SegmentSizesPromptText(n), "SEGMENT SIZES (must total 100)",
                                    FormatNumberList(d.SegmentSizes, n), 4000, 0};
        std::string answer;
        while (answer.empty())
            answer = context.prompt.Ask(request);

        const ParsedList parsed = ParseNumberList(answer, d.SegmentSizes);
        const bool takesAll = TakesAllItems(parsed, d.SegmentSizes);
        // A short answer keeps the later sizes: with 50, 30 and 20 stored, "40 40" leaves 40, 40
        // and 20, which total 100 and are accepted.
        if (takesAll && SizesTotalHundredWithoutZero(d.SegmentSizes, n)) {
            context.label2.SetVisible(false);
            return;
        }
        context.alert.Sound();
        ShowMessage(context, d.MsgBadSizes.PrintedForm());
        // Only entries 1 to n are put back here; further items of the answer stay in the list.
        if (takesAll) {
            for (int i = 1; i <= n; ++i)
                d.SegmentSizes[i] = d.SizesBackup[i];
        } else {
            d.SegmentSizes = before;
        }
    }
}
