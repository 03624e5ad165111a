#include "drawrug.h"

#include "countingsurface.h"
#include "drawability.h"
#include "halving.h"
#include "model/palette.h"
#include "repeatschedule.h"
#include "rugframe.h"

#include <algorithm>
#include <vector>

namespace {

// Maps frame positions (inches) to the surface (twips) and hands boxes over in single precision.
class BoxPlacer {
public:
    BoxPlacer(DrawingSurface& surface, const DeviceTransform& t, double rugLength)
        : m_surface(surface), m_t(t), m_rugBottom(kRugTop + rugLength) {}

    void Outline(double x1, double y1, double x2, double y2) {
        m_surface.BoxOutline(X(x1), Y(y1), X(x2), Y(y2));
    }
    void Filled(double x1, double y1, double x2, double y2, Rgb color) {
        m_surface.FilledBox(X(x1), Y(y1), X(x2), Y(y2), color);
    }

private:
    float X(double x) const {
        x = x - kRugLeft;
        return static_cast<float>(m_t.OriginX + (m_t.Scale * x) / (m_rugBottom - kRugTop));
    }
    float Y(double y) const {
        y = y - kRugTop;
        return static_cast<float>(m_t.OriginY + (m_t.Scale * y) / (m_rugBottom - kRugTop));
    }

    DrawingSurface& m_surface;
    DeviceTransform m_t;
    double m_rugBottom;
};

void DrawOutline(BoxPlacer& place, double rugWidth, double rugLength) {
    const double right = kRugLeft + rugWidth;
    const double bottom = kRugTop + rugLength;
    place.Outline(kRugLeft, kRugTop, right, kRugTop);
    place.Outline(right, kRugTop, right, bottom);
    place.Outline(right, bottom, kRugLeft, bottom);
    place.Outline(kRugLeft, bottom, kRugLeft, kRugTop);
}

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

struct TraceEnd {
    double lastRepeat = 0;
    std::optional<DrawingFault> fault;
};

// Lays the strip into the rug from the bottom-left corner, pick by pick, back and forth. The
// order of every operation is that of the weaving arithmetic: the edge tests compare sums
// accumulated in this order, and one step moved would move an edge.
class Tracer {
public:
    Tracer(const RugDesign& d, const RugNumbers& n, const RepeatSchedule& s, BoxPlacer& place)
        : m_place(place), m_n(n), m_s(s), m_right(kRugLeft + n.RugWidth),
          m_bottom(kRugTop + n.RugLength), m_step(GrowthStep(n, s.FirstRepeat)) {
        m_sizes.push_back(0);
        m_colors.push_back(kBlack);
        for (int k = 1; k <= d.SegmentCount; ++k) {
            m_sizes.push_back(*d.SegmentSizes[k].ToNumber());
            m_colors.push_back(PaletteColor(d, d.ColorNumbers[k]));
        }
    }

    TraceEnd Run() {
        const int count = static_cast<int>(m_sizes.size()) - 1;
        double repeatLength = m_s.FirstRepeat;
        int index = 0;
        m_penX = kRugLeft;
        m_pickY = m_bottom;
        m_rightward = true;
        for (;;) {
            if (index == count)
                repeatLength = repeatLength + m_step;
            index = index == count ? 1 : index + 1;
            if (repeatLength <= 0)
                return {repeatLength, VanishingRepeatsFault()};
            const double len = (m_sizes[index] * repeatLength) / 100;
            m_color = m_colors[index];
            if (!Lay(len))
                return {repeatLength, std::nullopt};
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

    void Box(double x2) {
        m_place.Filled(m_penX, m_pickY, x2, m_pickY - m_s.PickHeight, m_color);
        ++m_pieces;
    }

    // Runs to the edge, turns up into the next pick. False when the rug is full: the pick just
    // laid reaches above the top edge, and the rest of the piece is not drawn.
    bool TurnAtEdge() {
        if (m_pickY - m_s.PickHeight < kRugTop)
            return false;
        m_pickY = m_pickY - m_s.PickHeight;
        m_penX = Edge();
        m_rightward = !m_rightward;
        return true;
    }

    // Lays one piece of strip; false when the rug is full.
    bool Lay(double len) {
        if (Fits(len)) {
            Box(Along(m_penX, len));
            m_penX = Along(m_penX, len);
            return true;
        }
        Box(Edge());
        double remainder = len - RoomBefore(Edge());
        if (!TurnAtEdge())
            return false;
        // A remainder longer than the rug is wide (the segments could not be halved further, or
        // the trace outran its largest repeat) runs over as many picks as it needs: a strip
        // cannot leave the rug.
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

    BoxPlacer& m_place;
    const RugNumbers& m_n;
    const RepeatSchedule& m_s;
    const double m_right;
    const double m_bottom;
    const double m_step;
    std::vector<double> m_sizes;
    std::vector<Rgb> m_colors;
    double m_penX = kRugLeft;
    double m_pickY = 0;
    bool m_rightward = true;
    Rgb m_color = kBlack;
    double m_pieces = 0;
};

void PrintProblem(DrawingSurface& surface, const std::string& problem) {
    MoveTo(surface, 200, 5000);
    PrintLine(surface, {problem});
}

std::optional<DrawingFault> Draw(RugDesign& design, DrawingSurface& surface,
                                 const DeviceTransform& transform, bool withSummary) {
    if (auto fault = FindDrawingFault(design)) {
        if (HasOutline(design)) {
            const RugNumbers n = ReadRugNumbers(design);
            BoxPlacer place(surface, transform, n.RugLength);
            DrawOutline(place, n.RugWidth, n.RugLength);
        }
        if (withSummary)
            PrintProblem(surface, fault->text);
        return fault;
    }

    const RepeatSchedule schedule = ComputeSchedule(design);
    const RugNumbers n = ReadRugNumbers(design);
    BoxPlacer place(surface, transform, n.RugLength);
    DrawOutline(place, n.RugWidth, n.RugLength);

    const std::int16_t heldCount = design.SegmentCount;
    for (int k = 1; k <= heldCount; ++k) {
        design.HeldSizes[k] = design.SegmentSizes[k];
        design.HeldColors[k] = design.ColorNumbers[k];
    }

    const int halvings = HalvingsNeeded(design, n, schedule);
    for (int h = 0; h < halvings; ++h)
        HalveSegments(design);

    const TraceEnd end = Tracer(design, n, schedule, place).Run();

    design.SegmentCount = heldCount;
    for (int k = 1; k <= heldCount; ++k) {
        design.SegmentSizes[k] = design.HeldSizes[k];
        design.ColorNumbers[k] = design.HeldColors[k];
    }

    if (withSummary) {
        if (end.fault)
            PrintProblem(surface, end.fault->text);
        else
            PrintSummary(surface, design, schedule, end.lastRepeat);
    }
    return end.fault;
}

} // namespace

std::optional<std::string> DrawRug(RugDesign& design, DrawingSurface& surface,
                                   const DeviceTransform& transform, bool withSummary) {
    if (auto fault = Draw(design, surface, transform, withSummary))
        return fault->text;
    return std::nullopt;
}

std::optional<DrawingFault> TryDrawing(const RugDesign& design) {
    RugDesign scratch = design;
    CountingSurface surface;
    return Draw(scratch, surface, kDesignViewPlacement, false);
}

std::optional<std::pair<double, double>> RugFarCorner(const RugDesign& design,
                                                      const DeviceTransform& transform) {
    if (!HasOutline(design))
        return std::nullopt;
    const RugNumbers n = ReadRugNumbers(design);
    return std::pair{transform.OriginX + transform.Scale * n.RugWidth / n.RugLength,
                     transform.OriginY + transform.Scale};
}
