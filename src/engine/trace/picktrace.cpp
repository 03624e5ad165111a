#include "picktrace.h"

#include "tracebands.h"

#include <algorithm>
#include <cstdint>

namespace {

// Replaces every segment by two adjacent halves of its color, through the split arrays.
void HalveSegments(RugDesign& d) {
    int n = 0;
    for (int k = 1; k <= d.SegmentCount; ++k) {
        const DesignValue half = DesignValue::Number(*d.SegmentSizes[k].ToNumber() / 2);
        d.SplitSizes[n + 1] = half;
        d.SplitSizes[n + 2] = half;
        d.SplitColors[n + 1] = d.ColorNumbers[k];
        d.SplitColors[n + 2] = d.ColorNumbers[k];
        n = n + 2;
    }
    d.SegmentCount = static_cast<std::int16_t>(n);
    for (int k = 1; k <= n; ++k) {
        d.SegmentSizes[k] = d.SplitSizes[k];
        d.ColorNumbers[k] = d.SplitColors[k];
    }
}

// Where a run of whole pieces ended.
struct WholeRun {
    enum class Ending { EndOfRepeat, NoRoom, TooMany, BufferFull };
    double penX;
    int index;
    std::int64_t pieces;
    PickPiece* out;
    Ending ended;
};

constexpr auto kMostPiecesLaid = static_cast<std::int64_t>(2 * kMostPieces);

// Lays the pieces after `index` while each fits whole before `edge`: to the end of the repeat, or
// on through the repeats that follow when they do not grow (`endless`). In a pick that shows, each
// piece goes from `out` on, as far as `outEnd`. Kept out of line, with no call in its loop, so
// that its state stays in registers: its speed is the chain of additions to the pen's position.
// `index` ends at the last piece laid, or at the one that did not fit.
template <bool Rightward, bool Shown>
[[gnu::noinline]] WholeRun LayRun(double penX, int index, std::int64_t pieces,
                                  const double* lengths, const Rgb* colors, int count, double edge,
                                  bool endless, const FrameToSurface& map, PickPiece* out,
                                  PickPiece* outEnd) {
    // Where a piece ends the next begins: each position is mapped once.
    float from = Shown ? map.X(penX) : 0;
    for (;;) {
        if (index == count) {
            if (!endless)
                return {penX, index, pieces, out, WholeRun::Ending::EndOfRepeat};
            index = 0;
        }
        if (Shown && out == outEnd)
            return {penX, index, pieces, out, WholeRun::Ending::BufferFull};
        const double len = lengths[++index];
        const double to = Rightward ? penX + len : penX - len;
        if (!(Rightward ? to <= edge : to >= edge))
            return {penX, index, pieces, out, WholeRun::Ending::NoRoom};
        if constexpr (Shown) {
            const float x = map.X(to);
            *out++ = {from, x, colors[index], index};
            from = x;
        }
        penX = to;
        if (++pieces > kMostPiecesLaid)
            return {penX, index, pieces, out, WholeRun::Ending::TooMany};
    }
}

// The laying of the strip, pick by pick, back and forth from the rug's bottom-left corner. The
// order of every operation is that of the weaving arithmetic: the edge tests compare sums
// accumulated in this order, and one step moved would move an edge.
//
// A dense rug lays millions of pieces, most of them whole within a pick and most picks shown by
// nothing: those runs of whole pieces are laid by a loop that keeps its state in locals (so in
// registers) and, in a pick that does not show, hands nothing over. The rest (a piece that runs
// into the edge, the turn into the next pick) is rare and works on the members.
class Laying {
public:
    Laying(const std::vector<double>& sizes, const std::vector<Rgb>& colors, const PreparedRug& rug,
           const DeviceTransform& transform, PickConsumer& consumer, const DrawingStop* stop,
           PickCounting counting)
        : m_sizes(sizes), m_colors(colors), m_lengths(sizes.size()),
          m_map(transform, rug.numbers.RugLength), m_consumer(consumer), m_stop(stop),
          m_counts(counting == PickCounting::Counted), m_count(static_cast<int>(sizes.size()) - 1),
          m_right(kRugLeft + rug.numbers.RugWidth), m_width(rug.numbers.RugWidth),
          m_pickHeight(rug.schedule.PickHeight), m_step(rug.growthStep),
          m_repeats(rug.schedule.FirstRepeat, rug.growthStep),
          m_pickY(kRugTop + rug.numbers.RugLength) {
        Measure(m_repeats.Repeat());
        StartPick();
    }

    RugTrace Run() {
        for (;;) {
            const bool fault =
                m_shown ? (m_rightward ? LayWhole<true, true>() : LayWhole<true, false>())
                        : (m_rightward ? LayWhole<false, true>() : LayWhole<false, false>());
            if (fault) {
                HandOver();
                return {m_repeats.Repeat(), m_fault};
            }
            if (!RunOverTheEdge()) {
                if (m_stopped)
                    return {m_repeats.Repeat(), StoppedFault(), true};
                return {m_repeats.Repeat(), std::nullopt};
            }
            if (m_pieces > kMostPiecesLaid) {
                HandOver();
                return {m_repeats.Repeat(), TooManyPiecesFault()};
            }
        }
    }

private:
    // The pieces' lengths change only where a repeat grows: worked out once a repeat.
    void Measure(double repeat) {
        for (int k = 1; k <= m_count; ++k)
            m_lengths[k] = (m_sizes[k] * repeat) / 100;
    }

    // Lays the next pieces while each fits whole before the edge. True at a fault (m_fault);
    // false at the first piece that does not fit, whose length is left in m_len.
    template <bool Shown, bool Rightward> bool LayWhole() {
        const double edge = Rightward ? m_right : kRugLeft;
        for (;;) {
            if (m_index == m_count) {
                m_repeats.Next();
                if (m_step != 0)
                    Measure(m_repeats.Repeat());
                m_index = 0;
            }
            if (m_repeats.Repeat() <= 0) {
                ++m_index;
                m_fault = VanishingRepeatsFault();
                return true;
            }
            // The rest of the repeat, piece by piece; its lengths stand until it ends. A repeat
            // that does not grow adds nothing to the repeat's length: the run goes on through the
            // repeats that follow.
            WholeRun run{};
            do {
                if (Shown)
                    MakeRoom();
                run = LayRun<Rightward, Shown>(
                    m_penX, m_index, m_pieces, m_lengths.data(), m_colors.data(), m_count, edge,
                    m_step == 0, m_map, m_pick.data() + m_used, m_pick.data() + m_pick.size());
                m_penX = run.penX;
                m_index = run.index;
                m_pieces = run.pieces;
                m_used = static_cast<std::size_t>(run.out - m_pick.data());
            } while (run.ended == WholeRun::Ending::BufferFull);
            if (run.ended == WholeRun::Ending::NoRoom) {
                m_len = m_lengths[m_index];
                return false;
            }
            if (run.ended == WholeRun::Ending::TooMany) {
                m_fault = TooManyPiecesFault();
                return true;
            }
        }
    }

    // Room in the pick's buffer for one more piece at least.
    void MakeRoom() {
        if (m_used == m_pick.size())
            m_pick.resize(std::max<std::size_t>(256, 2 * m_pick.size()));
    }

    double Edge() const { return m_rightward ? m_right : kRugLeft; }
    double Along(double from, double len) const { return m_rightward ? from + len : from - len; }
    double RoomBefore(double edge) const { return m_rightward ? edge - m_penX : m_penX - edge; }

    void Box(double x2, Rgb color) {
        if (m_shown) {
            MakeRoom();
            m_pick[m_used++] = {m_map.X(m_penX), m_map.X(x2), color, m_index};
        }
        ++m_pieces;
    }

    void StartPick() {
        m_lower = m_map.Y(m_pickY);
        m_upper = m_map.Y(m_pickY - m_pickHeight);
        m_shown = m_consumer.ShowsPick(m_lower, m_upper);
    }

    void HandOver() {
        if (m_used > 0)
            m_consumer.TakePick(m_lower, m_upper, m_pick.data(), m_used);
        m_used = 0;
    }

    // Hands the pick over and turns up into the next one; false when the rug is full (the pick
    // just laid reaches above its top edge, and the rest of the piece is not drawn) or a stop was
    // asked for.
    bool Turn() {
        HandOver();
        if (m_pickY - m_pickHeight < kRugTop)
            return false;
        if (m_stop) {
            if (m_stop->Requested()) {
                m_stopped = true;
                return false;
            }
            if (m_counts)
                m_stop->CountPick();
        }
        m_pickY = m_pickY - m_pickHeight;
        StartPick();
        m_penX = Edge();
        m_rightward = !m_rightward;
        return true;
    }

    // Lays the piece that did not fit: to the edge, then on in the next pick. A remainder longer
    // than the rug is wide (the segments could not be halved further, or the trace outran its
    // largest repeat) runs over as many picks as it needs: a strip cannot leave the rug. False
    // when the rug is full or a stop was asked for.
    bool RunOverTheEdge() {
        const Rgb color = m_colors[m_index];
        double edge = Edge();
        Box(edge, color);
        double remainder = m_len - RoomBefore(edge);
        if (!Turn())
            return false;
        while (remainder > m_width) {
            edge = Edge();
            Box(edge, color);
            remainder = remainder - RoomBefore(edge);
            if (!Turn())
                return false;
        }
        const double to = Along(m_penX, remainder);
        Box(to, color);
        m_penX = to;
        return true;
    }

    const std::vector<double>& m_sizes;
    const std::vector<Rgb>& m_colors;
    std::vector<double> m_lengths;
    const FrameToSurface m_map;
    PickConsumer& m_consumer;
    const DrawingStop* m_stop;
    bool m_counts;
    const int m_count;
    const double m_right;
    const double m_width;
    const double m_pickHeight;
    const double m_step;

    RepeatWalk m_repeats;
    int m_index = 0;
    double m_penX = kRugLeft;
    double m_pickY;
    bool m_rightward = true;
    std::int64_t m_pieces = 0;
    double m_len = 0;
    std::optional<DrawingFault> m_fault;
    bool m_stopped = false;

    float m_lower = 0;
    float m_upper = 0;
    bool m_shown = true;
    // The pieces of the pick being laid: the first m_used of m_pick, which only grows.
    std::vector<PickPiece> m_pick;
    std::size_t m_used = 0;
};

} // namespace

RugTrace TracePicks(const std::vector<double>& sizes, const std::vector<Rgb>& colors,
                    const PreparedRug& rug, const DeviceTransform& transform,
                    PickConsumer& consumer, const DrawingStop* stop, PickCounting counting) {
    return Laying(sizes, colors, rug, transform, consumer, stop, counting).Run();
}

RugTrace TraceRugPicks(RugDesign& design, const PreparedRug& rug, const DeviceTransform& transform,
                       PickConsumer& consumer, const DrawingStop* stop) {
    const std::int16_t heldCount = design.SegmentCount;
    for (int k = 1; k <= heldCount; ++k) {
        design.HeldSizes[k] = design.SegmentSizes[k];
        design.HeldColors[k] = design.ColorNumbers[k];
    }
    for (int h = 0; h < rug.halvings; ++h)
        HalveSegments(design);

    std::vector<double> sizes{0};
    std::vector<Rgb> colors{kBlack};
    for (int k = 1; k <= design.SegmentCount; ++k) {
        sizes.push_back(*design.SegmentSizes[k].ToNumber());
        colors.push_back(PaletteColor(design, design.ColorNumbers[k]));
    }
    const RugTrace trace = TraceInBands(sizes, colors, rug, transform, consumer, stop);

    design.SegmentCount = heldCount;
    for (int k = 1; k <= heldCount; ++k) {
        design.SegmentSizes[k] = design.HeldSizes[k];
        design.ColorNumbers[k] = design.HeldColors[k];
    }
    return trace;
}
