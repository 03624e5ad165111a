/*
 * Collects a range of a rug's picks by running the trace with a consumer that stores them where
 * another would draw. ListPicks prepares the rug, maps each drawn color back to its number in the
 * design, and lets the trace call PickLister for every pick. The lister counts the picks, and for
 * those in range joins neighboring pieces of one color into stretches. A fault in preparing or in
 * tracing gives no list, even if some picks were already taken.
 */
#include "picklist.h"

#include "picktrace.h"

#include <algorithm>
#include <map>

namespace {

// Takes the picks asked for, each merged into its stretches of one color.
class PickLister final : public PickConsumer {
public:
    PickLister(long first, long last, std::map<Rgb, int> numbers)
        : m_first(first), m_last(last), m_numbers(std::move(numbers)) {}

    // The count moves on here and not in TakePick, so that picks outside the range are numbered
    // too. This relies on the trace asking once for each pick, in the order laid, before it hands
    // the pick over.
    bool ShowsPick(float, float) override {
        ++m_pick;
        return m_pick >= m_first && m_pick <= m_last;
    }

    void TakePick(float, float, const PickPiece* pieces, std::size_t count) override {
        PickLine line;
        line.number = m_pick;
        for (std::size_t i = 0; i < count; ++i) {
            const PickPiece& piece = pieces[i];
            // A piece without length has no direction and would turn the pick leftward in the line
            // below.
            if (piece.x1 == piece.x2)
                continue;
            line.rightward = piece.x2 > piece.x1;
            const double from = std::min(piece.x1, piece.x2);
            const double to = std::max(piece.x1, piece.x2);
            // Only the stretch laid last is compared, so a color that returns after another one
            // starts a new stretch. In a leftward pick, pieces from 10 to 6 and from 6 to 2 of one
            // color become one stretch from 2 to 10.
            if (!line.stretches.empty() && line.stretches.back().color == piece.color) {
                PickStretch& last = line.stretches.back();
                last.from = std::min(last.from, from);
                last.to = std::max(last.to, to);
                continue;
            }
            const auto number = m_numbers.find(piece.color);
            line.stretches.push_back(
                {piece.color, number == m_numbers.end() ? 0 : number->second, from, to});
        }
        if (!line.stretches.empty())
            lines.push_back(std::move(line));
    }

    std::vector<PickLine> lines;

private:
    long m_first;
    long m_last;
    long m_pick = 0;
    std::map<Rgb, int> m_numbers;
};

} // namespace

std::optional<std::vector<PickLine>> ListPicks(RugDesign& design, long first, long last,
                                               std::string& fault) {
    const PreparedRug rug = PrepareRug(design);
    if (rug.fault) {
        fault = rug.fault->text;
        return std::nullopt;
    }
    // The color numbers by the colors they are drawn in, the first segment's number first.
    std::map<Rgb, int> numbers;
    // Going from the last segment to the first lets the earlier one overwrite: if segment 1 is
    // number 9 and segment 4 is number 25 in the same color, 9 remains.
    for (int k = design.SegmentCount; k >= 1; --k)
        if (const auto number = PaletteEntryOf(design.ColorNumbers[k]))
            numbers[PaletteColor(design, design.ColorNumbers[k])] = *number;
    PickLister lister(first, last, std::move(numbers));
    // Surface places are the frame's own: inches from the rug's left and top edges.
    const RugTrace trace =
        TraceRugPicks(design, rug, DeviceTransform{rug.numbers.RugLength, 0, 0}, lister);
    if (trace.fault) {
        fault = trace.fault->text;
        return std::nullopt;
    }
    // `lines` is a member of the lister, not a local variable, so without the move the whole list
    // would be copied.
    return std::move(lister.lines);
}
