#include "picklist.h"

#include "engine/loom/stripjoins.h"
#include "engine/trace/picktrace.h"

#include <algorithm>
#include <map>
#include <optional>

namespace {

// Takes the picks asked for, each merged into its stretches of one color, with the joins in it.
//
// A pick's first piece goes on with the last piece of the pick before (it ran over the edge,
// perhaps by nothing); each of the others begins a new piece, sewn on where its place in the
// repeat says. The strips are found by counting the pieces, so every pick up to the last asked
// for is taken.
class PickLister final : public PickConsumer {
public:
    PickLister(long first, long last, std::map<Rgb, int> numbers, StripJoins joins,
               const std::function<void(PickLine&&)>& take)
        : m_first(first), m_last(last), m_numbers(std::move(numbers)), m_joins(std::move(joins)),
          m_piecesPerStrip(m_joins.PiecesPerStrip()), m_take(take) {}

    bool ShowsPick(float lower, float upper) override {
        // Where the picks fill the rug's length exactly, the trace lays one more wholly above its
        // top edge: no part of the rug, so not woven (and its strip not in the cutting plan).
        // A last pick partly inside is woven.
        constexpr float kHair = 1e-3F; // of a pick's height: what is left of the sums' rounding
        if (lower <= kHair * (lower - upper))
            return false;
        ++m_pick;
        return m_pick <= m_last;
    }

    void TakePick(float, float, const PickPiece* pieces, std::size_t count) override {
        PickLine line;
        line.number = m_pick;
        line.strip = StripOf(m_piece);
        std::size_t joinsWoven = 0;
        for (std::size_t i = 0; i < count; ++i) {
            const PickPiece& piece = pieces[i];
            if (i > 0) {
                ++m_piece;
                AddJoin(line, piece);
            }
            if (piece.x1 == piece.x2)
                continue;
            line.rightward = piece.x2 > piece.x1;
            AddStretch(line, piece);
            joinsWoven = line.joins.size();
        }
        // Joins at the pick's far end, before pieces of nothing: they are sewn for the pick
        // after, and the rug's last pick has none.
        m_joinsForNext = line.joins.size() - joinsWoven;
        if (m_pick >= m_first && !line.stretches.empty()) {
            // Handed on once the next pick is laid: only then is it known not to be the last.
            if (m_held)
                m_take(std::move(*m_held));
            m_held = std::move(line);
        }
    }

    // The trace is done: the rug's last pick needs no strip sewn on at its end.
    void EndOfRug() {
        if (!m_held)
            return;
        if (m_held->number == m_pick) {
            auto& joins = m_held->joins;
            joins.resize(joins.size() - std::min(m_joinsForNext, joins.size()));
        }
        m_take(std::move(*m_held));
        m_held.reset();
    }

private:
    int StripOf(long piece) const { return static_cast<int>(piece / m_piecesPerStrip) + 1; }

    // The join where piece m_piece begins, when one does.
    void AddJoin(PickLine& line, const PickPiece& piece) const {
        const StripJoins::Join join = m_joins.Before(piece.place);
        if (join != StripJoins::Join::None)
            line.joins.push_back({piece.x1, join == StripJoins::Join::StripEnd, StripOf(m_piece)});
    }

    void AddStretch(PickLine& line, const PickPiece& piece) const {
        const double from = std::min(piece.x1, piece.x2);
        const double to = std::max(piece.x1, piece.x2);
        if (!line.stretches.empty() && line.stretches.back().color == piece.color) {
            PickStretch& last = line.stretches.back();
            last.from = std::min(last.from, from);
            last.to = std::max(last.to, to);
            return;
        }
        const auto number = m_numbers.find(piece.color);
        line.stretches.push_back(
            {piece.color, number == m_numbers.end() ? 0 : number->second, from, to});
    }

    long m_first;
    long m_last;
    long m_pick = 0;
    long m_piece = 0; // the strip's pieces counted from 0, halves of a segment each one
    std::size_t m_joinsForNext = 0;
    std::map<Rgb, int> m_numbers;
    StripJoins m_joins;
    long m_piecesPerStrip;
    const std::function<void(PickLine&&)>& m_take;
    std::optional<PickLine> m_held;
};

} // namespace

std::optional<std::string> ListPicks(RugDesign& design, long first, long last,
                                     const std::function<void(PickLine&&)>& take,
                                     const DrawingStop* stop) {
    const PreparedRug rug = PrepareRug(design);
    if (rug.fault)
        return rug.fault->text;
    // The color numbers by the colors they are drawn in, the first segment's number first.
    std::map<Rgb, int> numbers;
    for (int k = design.SegmentCount; k >= 1; --k)
        if (const auto number = PaletteEntryOf(design.ColorNumbers[k]))
            numbers[PaletteColor(design, design.ColorNumbers[k])] = *number;
    PickLister lister(first, last, std::move(numbers), StripJoins(design, rug.halvings), take);
    // Surface places are the frame's own: inches from the rug's left and top edges.
    const RugTrace trace =
        TraceRugPicks(design, rug, DeviceTransform{rug.numbers.RugLength, 0, 0}, lister, stop);
    if (trace.fault)
        return trace.fault->text;
    lister.EndOfRug();
    return std::nullopt;
}

std::optional<std::vector<PickLine>> ListPicks(RugDesign& design, long first, long last,
                                               std::string& fault, const DrawingStop* stop) {
    std::vector<PickLine> lines;
    if (auto problem = ListPicks(
            design, first, last, [&lines](PickLine&& line) { lines.push_back(std::move(line)); },
            stop)) {
        fault = *problem;
        return std::nullopt;
    }
    return lines;
}
