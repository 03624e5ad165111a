/*
 * Phrases picks one at a time, in words or as CSV rows, and runs the laying that supplies them.
 * WritePickList gives ListPicks a callback that formats the pick just laid and passes its text on
 * at once, so the output keeps the order of laying. Joins are told in the words only; a CSV row
 * describes a stretch.
 */
#include "picksreport.h"

#include "engine/loom/weavinginstructions.h"
#include "model/palette.h"

std::string PickText(const PickLine& line, PlanUnits units, const Fabrics& fabrics) {
    std::string text;
    const std::string pick = "pick " + std::to_string(line.number) + " to the " +
                             (line.rightward ? "right" : "left") + ": ";
    for (const PickStretch& stretch : line.stretches)
        text += pick + StretchText(stretch, units, fabrics) + "\n";
    for (const PickJoin& join : line.joins)
        text += pick + JoinText(join, units) + "\n";
    return text;
}

std::string PickCsv(const PickLine& line, PlanUnits units) {
    // To a hundredth, as a tape is read.
    const auto measure = [units](double inches) { return Amount(InUnits(inches, units), 2); };
    std::string text;
    for (const PickStretch& stretch : line.stretches)
        text += std::to_string(line.number) + ',' + (line.rightward ? "right" : "left") + ',' +
                (stretch.colorNumber > 0 ? std::to_string(stretch.colorNumber)
                                         : RgbText(stretch.color)) +
                ',' + measure(stretch.from) + ',' + measure(stretch.to) + '\n';
    return text;
}

std::optional<std::string> WritePickList(const RugDesign& design, long first, long last,
                                         PlanUnits units, const Fabrics& fabrics, bool csv,
                                         const std::function<void(const std::string&)>& write,
                                         long& listed, const DrawingStop* stop) {
    // ListPicks takes a design it may change, so it gets a copy and the caller's stays as it was.
    RugDesign laid = design;
    listed = 0;
    return ListPicks(
        laid, first, last,
        [&](PickLine&& line) {
            // The header waits for the first pick, so a range without picks writes nothing at all.
            if (listed++ == 0 && csv)
                write(kPicksCsvHeader);
            write(csv ? PickCsv(line, units) : PickText(line, units, fabrics));
        },
        stop);
}
