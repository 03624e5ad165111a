/*
 * Lays a rug's strip segment by segment, back and forth from the bottom pick to the top, handing
 * each piece to the surface as a box. The design's segments are first halved as often as the
 * prepared rug says, then repeated at a growing or shrinking length. Run picks the next segment
 * and its color, Lay cuts it into pieces at the rug's edges, and TurnAtEdge starts each new pick.
 * Pen position, direction and piece count are members that these steps share, so their order
 * matters.
 */
#include "referencetrace.h"

#include "engine/trace/picktrace.h"

#include <utility>
#include <vector>

namespace {

// The reference: the strip laid piece by piece, its state in members, every piece a box handed
// to the surface at once.
class ReferenceTracer {
public:
    ReferenceTracer(const std::vector<double>& sizes, const std::vector<Rgb>& colors,
                    const PreparedRug& rug, DrawingSurface& surface, const DeviceTransform& t,
                    const DrawingStop* stop)
        : m_surface(surface), m_map(t, rug.numbers.RugLength), m_n(rug.numbers), m_s(rug.schedule),
          m_stop(stop), m_right(kRugLeft + m_n.RugWidth), m_bottom(kRugTop + m_n.RugLength),
          m_step(rug.growthStep), m_sizes(sizes), m_colors(colors) {}

    // Needs at least one segment, since entry 1 is read in the first round. Lay giving false ends
    // the strip, which is a finished rug unless a stop was requested.
    RugTrace Run() {
        const int count = static_cast<int>(m_sizes.size()) - 1;
        double repeatLength = m_s.FirstRepeat;
        int index = 0;
        m_penX = kRugLeft;
        m_pickY = m_bottom;
        StartPick();
        m_rightward = true;
        for (;;) {
            // The length changes only after a repeat's last segment. With two segments of 50
            // percent, a first repeat of 20 and a step of 2, the pieces asked for are 10, 10, 11,
            // 11. With a step of -5 the repeats are 20, 15, 10 and 5, and the next, at 0, ends in
            // the fault.
            if (index == count)
                repeatLength = repeatLength + m_step;
            index = index == count ? 1 : index + 1;
            if (repeatLength <= 0)
                return {repeatLength, VanishingRepeatsFault()};
            const double len = (m_sizes[index] * repeatLength) / 100;
            m_color = m_colors[index];
            if (!Lay(len)) {
                if (m_stopped)
                    return {repeatLength, StoppedFault(), true};
                return {repeatLength, std::nullopt};
            }
            if (m_pieces > 2 * kMostPieces)
                return {repeatLength, TooManyPiecesFault()};
        }
    }

private:
    double Edge() const { return m_rightward ? m_right : kRugLeft; }
    double Along(double from, double len) const { return m_rightward ? from + len : from - len; }
    double RoomBefore(double edge) const { return m_rightward ? edge - m_penX : m_penX - edge; }
    bool Fits(double len) const {
        return m_rightward ? m_penX + len <= m_right : m_penX - len >= kRugLeft;
    }
    // A piece counts even when its pick is not shown, so the limit on pieces does not depend on
    // what the surface shows.
    void Box(double x2) {
        if (m_pickShown)
            m_surface.FilledBox(m_map.X(m_penX), m_map.Y(m_pickY), m_map.X(x2),
                                m_map.Y(m_pickY - m_s.PickHeight), m_color);
        ++m_pieces;
    }
    void StartPick() {
        m_pickShown =
            m_surface.ShowsBoxesBetween(m_map.Y(m_pickY), m_map.Y(m_pickY - m_s.PickHeight));
    }
    // False means that nothing more is laid: either no whole pick fits below the rug's top, or a
    // stop was requested. The top is tested first, so a rug just finished is not reported as
    // stopped.
    bool TurnAtEdge() {
        if (m_pickY - m_s.PickHeight < kRugTop)
            return false;
        if (m_stop) {
            if (m_stop->Requested()) {
                m_stopped = true;
                return false;
            }
            m_stop->CountPick();
        }
        m_pickY = m_pickY - m_s.PickHeight;
        StartPick();
        // The edge is read before the direction flips, because the new pick starts at the side
        // where the old one ended.
        m_penX = Edge();
        m_rightward = !m_rightward;
        return true;
    }
    // On a rug 20 wide, with the pen 15 from the left and moving right, a length of 30 gives 5 up
    // to the edge, a whole pick of 20 leftward, then 5 rightward from the left edge.
    bool Lay(double len) {
        if (Fits(len)) {
            Box(Along(m_penX, len));
            m_penX = Along(m_penX, len);
            return true;
        }
        Box(Edge());
        // Measured before the turn, which moves the pen and flips the direction.
        double remainder = len - RoomBefore(Edge());
        if (!TurnAtEdge())
            return false;
        // A remainder of exactly one rug width is left to the last box, and the turn then waits
        // for the next segment.
        while (remainder > m_n.RugWidth) {
            const double edge = Edge();
            Box(edge);
            remainder = remainder - RoomBefore(edge);
            if (!TurnAtEdge())
                return false;
        }
        Box(Along(m_penX, remainder));
        m_penX = Along(m_penX, remainder);
        return true;
    }

    DrawingSurface& m_surface;
    FrameToSurface m_map;
    // Members are initialized in the order declared here, so the numbers must stay above the right
    // and bottom edges computed from them.
    const RugNumbers& m_n;
    const RepeatSchedule& m_s;
    const DrawingStop* m_stop;
    bool m_stopped = false;
    const double m_right;
    const double m_bottom;
    const double m_step;
    std::vector<double> m_sizes;
    std::vector<Rgb> m_colors;
    double m_penX = kRugLeft;
    double m_pickY = 0;
    bool m_pickShown = true;
    bool m_rightward = true;
    Rgb m_color = kBlack;
    double m_pieces = 0;
};

// The segments as the drawing lays them: each halved as often as the design needs.
void HalvedSegments(const RugDesign& design, int halvings, std::vector<double>& sizes,
                    std::vector<Rgb>& colors) {
    std::vector<std::pair<double, Rgb>> segments;
    for (int k = 1; k <= design.SegmentCount; ++k)
        segments.push_back(
            {*design.SegmentSizes[k].ToNumber(), PaletteColor(design, design.ColorNumbers[k])});
    // Each round puts two halves of the same color side by side: 50 red, 50 blue becomes 25, 25
    // red, 25, 25 blue, and the sum is kept.
    for (int h = 0; h < halvings; ++h) {
        std::vector<std::pair<double, Rgb>> halves;
        for (const auto& [size, color] : segments) {
            halves.push_back({size / 2, color});
            halves.push_back({size / 2, color});
        }
        segments = halves;
    }
    // Entry 0 is a placeholder, so that segments count from 1 as Run expects.
    sizes = {0};
    colors = {kBlack};
    for (const auto& [size, color] : segments) {
        sizes.push_back(size);
        colors.push_back(color);
    }
}

} // namespace

RugTrace ReferenceTrace(const RugDesign& design, const PreparedRug& rug, DrawingSurface& surface,
                        const DeviceTransform& transform, const DrawingStop* stop) {
    std::vector<double> sizes;
    std::vector<Rgb> colors;
    HalvedSegments(design, rug.halvings, sizes, colors);
    return ReferenceTracer(sizes, colors, rug, surface, transform, stop).Run();
}
