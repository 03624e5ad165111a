/*
 * Draws a rug by following one strip from the bottom-left corner upwards, reversing at each side
 * edge, and handing every stretch to a surface as a filled box. A design is first prepared into
 * numbers, a repeat schedule and a possible fault; the outline comes next, then the trace, then
 * the summary or the fault's sentence. The trace borrows the design's own segment lists for its
 * halved segments and puts the originals back, so two threads must not trace the same design
 * object. Positions stay in inches and double precision until a box is handed over, so the
 * placement on the surface has no influence on the weaving.
 */
#include "drawrug.h"

#include "countingsurface.h"
#include "model/palette.h"
#include "rugframe.h"

#include <algorithm>
#include <vector>

namespace {

// Maps frame positions (inches) to the surface (twips), in single precision as they are handed
// over.
class FrameToSurface {
public:
    FrameToSurface(const DeviceTransform& t, double rugLength)
        : m_t(t), m_rugBottom(kRugTop + rugLength) {}

    // Across and down share one scale, because both divide by the rug's length. With Scale 4000
    // and OriginX 4250, a rug 50 inches wide and 100 long has its right edge at 4250 + 4000 * 50 /
    // 100 = 6250. The length must not be 0.
    float X(double x) const {
        x = x - kRugLeft;
        return static_cast<float>(m_t.OriginX + (m_t.Scale * x) / (m_rugBottom - kRugTop));
    }
    float Y(double y) const {
        y = y - kRugTop;
        return static_cast<float>(m_t.OriginY + (m_t.Scale * y) / (m_rugBottom - kRugTop));
    }

private:
    DeviceTransform m_t;
    double m_rugBottom;
};

// Hands the boxes of the frame over to the surface.
class BoxPlacer {
public:
    BoxPlacer(DrawingSurface& surface, const DeviceTransform& t, double rugLength)
        : m_surface(surface), m_map(t, rugLength) {}

    void Outline(double x1, double y1, double x2, double y2) {
        m_surface.BoxOutline(m_map.X(x1), m_map.Y(y1), m_map.X(x2), m_map.Y(y2));
    }
    void Filled(double x1, double y1, double x2, double y2, Rgb color) {
        m_surface.FilledBox(m_map.X(x1), m_map.Y(y1), m_map.X(x2), m_map.Y(y2), color);
    }
    bool Shows(double y1, double y2) const {
        return m_surface.ShowsBoxesBetween(m_map.Y(y1), m_map.Y(y2));
    }

private:
    DrawingSurface& m_surface;
    FrameToSurface m_map;
};

// Replaces every segment by two adjacent halves of its color, through the split arrays.
void HalveSegments(RugDesign& d) {
    // The halves go to the split arrays first: written in place, the halves of segment 1 would
    // overwrite segment 2 before it was read. Sizes 60 and 40 become 30, 30, 20, 20, so the total
    // and the order of colors hold. Every size must be a number, and the arrays need room for
    // twice the count.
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

// Lays the strip into the rug from the bottom-left corner, pick by pick, back and forth. The
// order of every operation is that of the weaving arithmetic: the edge tests compare sums
// accumulated in this order, and one step moved would move an edge.
class Tracer {
public:
    // Copies the sizes and colors, but keeps references to the numbers and the schedule, so the
    // prepared rug must outlive the tracer. Entry 0 is padding that lets the lists be indexed from
    // 1 like the design's.
    Tracer(const RugDesign& d, const PreparedRug& rug, BoxPlacer& place, const DrawingStop* stop)
        : m_place(place), m_n(rug.numbers), m_s(rug.schedule), m_stop(stop),
          m_right(kRugLeft + m_n.RugWidth), m_bottom(kRugTop + m_n.RugLength),
          m_step(rug.growthStep) {
        m_sizes.push_back(0);
        m_colors.push_back(kBlack);
        for (int k = 1; k <= d.SegmentCount; ++k) {
            m_sizes.push_back(*d.SegmentSizes[k].ToNumber());
            m_colors.push_back(PaletteColor(d, d.ColorNumbers[k]));
        }
    }

    // Goes round the segments until the rug is full, a stop is requested or a fault turns up.
    // Whatever the ending, the first value returned is the length of the repeat being laid at that
    // moment.
    RugTrace Run() {
        const int count = static_cast<int>(m_sizes.size()) - 1;
        double repeatLength = m_s.FirstRepeat;
        int index = 0;
        m_penX = kRugLeft;
        m_pickY = m_bottom;
        StartPick();
        m_rightward = true;
        for (;;) {
            // The repeat changes length between two rounds, not within one: with a first repeat of
            // 50 and a step of 2, all segments are laid at 50, then all at 52. Index starts at 0,
            // so the first round gets no step.
            if (index == count)
                repeatLength = repeatLength + m_step;
            index = index == count ? 1 : index + 1;
            // A negative step can bring the repeat down to 0 or below. Going on would lay pieces
            // of no or negative length, which do not fill the rug.
            if (repeatLength <= 0)
                return {repeatLength, VanishingRepeatsFault()};
            // Sizes are percentages of the repeat: a segment of 25 in a repeat of 40 inches is 10
            // inches long.
            const double len = (m_sizes[index] * repeatLength) / 100;
            m_color = m_colors[index];
            if (!Lay(len)) {
                if (m_stopped)
                    return {repeatLength, StoppedFault(), true};
                return {repeatLength, std::nullopt};
            }
            // A last guard against a trace that does not end. It is twice the limit, which leaves
            // slack above designs whose estimate just passes.
            if (m_pieces > 2 * kMostPieces)
                return {repeatLength, TooManyPiecesFault()};
        }
    }

private:
    double Edge() const { return m_rightward ? m_right : kRugLeft; }
    double Along(double from, double len) const { return m_rightward ? from + len : from - len; }
    double RoomBefore(double edge) const { return m_rightward ? edge - m_penX : m_penX - edge; }
    // A piece that ends exactly on the edge fits and leaves the pen there. The next piece then
    // lays a box of no width and turns.
    bool Fits(double len) const {
        return m_rightward ? m_penX + len <= m_right : m_penX - len >= kRugLeft;
    }

    void Box(double x2) {
        if (m_pickShown)
            m_place.Filled(m_penX, m_pickY, x2, m_pickY - m_s.PickHeight, m_color);
        // Pieces outside the shown part count too, so the guard in Run acts alike whatever the
        // surface shows.
        ++m_pieces;
    }

    // Asks the surface once per pick, since all boxes of a pick lie between the same two heights.
    // It must run again whenever m_pickY changes.
    void StartPick() { m_pickShown = m_place.Shows(m_pickY, m_pickY - m_s.PickHeight); }

    // Runs to the edge, turns up into the next pick. False when the rug is full: the pick just
    // laid reaches above the top edge, and the rest of the piece is not drawn; or when a stop
    // was requested.
    bool TurnAtEdge() {
        // Tested before the stop request, so a rug that is already full counts as finished even if
        // a stop comes at that moment.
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
        // The pen is put on the edge just reached, so this has to come before the direction is
        // reversed; afterwards Edge() would name the opposite side.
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
        // Worked out before the turn, which changes both the pen and the direction that RoomBefore
        // reads. In a rug 30 inches wide with the pen 25 inches along, a piece of 10 lays 5 up to
        // the edge and carries 5 into the next pick.
        double remainder = len - RoomBefore(Edge());
        if (!TurnAtEdge())
            return false;
        // A remainder longer than the rug is wide (the segments could not be halved further, or
        // the trace outran its largest repeat) runs over as many picks as it needs: a strip
        // cannot leave the rug.
        while (remainder > m_n.RugWidth) {
            // After a turn the pen stands on one edge and Edge() is the other, so each round lays
            // a full width: a remainder of 70 in a 30 inch rug takes two whole picks and leaves 10
            // for the last box.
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

} // namespace

// Each side is a box with no width or no height, which makes it a line. Needs a rug with an
// outline, as the mapping divides by the length.
void DrawRugOutline(const PreparedRug& rug, DrawingSurface& surface,
                    const DeviceTransform& transform) {
    BoxPlacer place(surface, transform, rug.numbers.RugLength);
    const double right = kRugLeft + rug.numbers.RugWidth;
    const double bottom = kRugTop + rug.numbers.RugLength;
    place.Outline(kRugLeft, kRugTop, right, kRugTop);
    place.Outline(right, kRugTop, right, bottom);
    place.Outline(right, bottom, kRugLeft, bottom);
    place.Outline(kRugLeft, bottom, kRugLeft, kRugTop);
}

RugTrace TraceRug(RugDesign& design, const PreparedRug& rug, DrawingSurface& surface,
                  const DeviceTransform& transform, const DrawingStop* stop) {
    BoxPlacer place(surface, transform, rug.numbers.RugLength);
    // The count and lists are held here because halving overwrites them. `rug` must have been
    // prepared from this same design, or its halvings and schedule would not match the segments.
    const std::int16_t heldCount = design.SegmentCount;
    for (int k = 1; k <= heldCount; ++k) {
        design.HeldSizes[k] = design.SegmentSizes[k];
        design.HeldColors[k] = design.ColorNumbers[k];
    }
    for (int h = 0; h < rug.halvings; ++h)
        HalveSegments(design);

    const RugTrace trace = Tracer(design, rug, place, stop).Run();

    // Put back on every outcome of the trace, a fault or a stop included, as Run reports those in
    // its result.
    design.SegmentCount = heldCount;
    for (int k = 1; k <= heldCount; ++k) {
        design.SegmentSizes[k] = design.HeldSizes[k];
        design.ColorNumbers[k] = design.HeldColors[k];
    }
    return trace;
}

void PrintSummary(DrawingSurface& surface, const RugDesign& design, const RepeatSchedule& schedule,
                  double lastRepeat) {
    // Above 0 the range of repeats is printed, at 0 the line that none was requested, and below 0
    // neither, so the rug's size is then the first line.
    const double shwoosh = design.Shwoosh.ToNumber().value_or(0);
    MoveTo(surface, 200, 5000);
    if (shwoosh == 0)
        PrintLine(surface, {"No Shwoosh requested"});
    surface.SetCurrentX(200);
    if (shwoosh > 0)
        PrintLine(surface,
                  {"Repeats increase from ", PrintedNumber(Truncated(schedule.FirstRepeat)),
                   " inches to ", PrintedNumber(Truncated(lastRepeat)), " inches"});
    surface.SetCurrentX(200);
    PrintLine(surface,
              {"Rug is ", design.RugLength.PrintedForm(), " by ", design.RugWidth.PrintedForm(),
               " inches with ", design.PicksPerInch.PrintedForm(), " picks/inch"});
    surface.SetCurrentX(200);
    PrintLine(surface, {"Fabric requirements: ", PrintedNumber(schedule.RepeatCount), " repeats"});
    surface.SetCurrentX(200);
    PrintLine(surface,
              {"If weft strips are ", design.StripWidth.PrintedForm(),
               " inches wide, banner should be:   Length =", PrintedNumber(schedule.BannerLength),
               "  Width =", PrintedNumber(Truncated(lastRepeat))});
}

void PrintDrawingFault(DrawingSurface& surface, const DrawingFault& fault) {
    // Starts where the summary would, since it stands in its place.
    MoveTo(surface, 200, 5000);
    PrintLine(surface, {fault.text});
}

std::optional<std::string> DrawRug(RugDesign& design, DrawingSurface& surface,
                                   const DeviceTransform& transform, bool withSummary) {
    // The prepared rug is a temporary that lives until the call is over, long enough for the
    // tracer's references into it.
    if (auto fault = DrawPreparedRug(design, PrepareRug(design), surface, transform, withSummary))
        return fault->text;
    return std::nullopt;
}

std::optional<DrawingFault> DrawPreparedRug(RugDesign& design, const PreparedRug& rug,
                                            DrawingSurface& surface,
                                            const DeviceTransform& transform, bool withSummary,
                                            const DrawingStop* stop) {
    // Comes before the fault is looked at, so a design that cannot be woven still shows its
    // outline if its width and length allow one.
    if (rug.hasOutline)
        DrawRugOutline(rug, surface, transform);
    if (rug.fault) {
        if (withSummary)
            PrintDrawingFault(surface, *rug.fault);
        return rug.fault;
    }
    const RugTrace trace = TraceRug(design, rug, surface, transform, stop);
    if (withSummary) {
        // A stopped trace also carries a fault, so an unfinished rug gets no summary with a last
        // repeat it did not reach.
        if (trace.fault)
            PrintDrawingFault(surface, *trace.fault);
        else
            PrintSummary(surface, design, rug.schedule, trace.lastRepeat);
    }
    return trace.fault;
}

std::optional<DrawingFault> TryDrawing(const RugDesign& design) {
    return TryDrawing(design, PrepareRug(design));
}

std::optional<DrawingFault> TryDrawing(const RugDesign& design, const PreparedRug& rug) {
    // Tracing is needed just for a negative shwoosh, where repeats may shrink to nothing on the
    // way; otherwise the fault found in preparation is the answer.
    if (rug.fault || !(rug.numbers.Shwoosh < 0))
        return rug.fault;
    // TraceRug changes the lists it is given, so it gets a copy. The placement handed over does
    // not affect the result.
    RugDesign scratch = design;
    CountingSurface surface;
    return TraceRug(scratch, rug, surface, kDesignViewPlacement).fault;
}

std::optional<SurfaceBox> RugExtent(const PreparedRug& rug, const DeviceTransform& transform) {
    if (!rug.hasOutline)
        return std::nullopt;
    const FrameToSurface map(transform, rug.numbers.RugLength);
    const float left = map.X(kRugLeft);
    const float right = map.X(kRugLeft + rug.numbers.RugWidth);
    const float top = map.Y(kRugTop);
    const float bottom = map.Y(kRugTop + rug.numbers.RugLength);
    SurfaceBox box{std::min(left, right), std::min(top, bottom), std::max(left, right),
                   std::max(top, bottom)};
    if (rug.fault)
        return box;
    // The picks follow one another upwards as the trace turns at the edges, and the last one is
    // the first that reaches above the top edge.
    const double pickHeight = rug.schedule.PickHeight;
    double pickY = kRugTop + rug.numbers.RugLength;
    // Subtracts pick by pick, with the same test as the tracer, instead of dividing, so that
    // rounding gives the same last pick. With a length of 10 and picks 3 high, the picks start 10,
    // 7, 4 and 1 above the top edge's level, and the last reaches 2 inches over it.
    while (!(pickY - pickHeight < kRugTop))
        pickY = pickY - pickHeight;
    const float lastPickTop = map.Y(pickY - pickHeight);
    box.top = std::min(box.top, lastPickTop);
    box.bottom = std::max(box.bottom, lastPickTop);
    return box;
}

DeviceTransform FitRug(const PreparedRug& rug, double left, double top, double width,
                       double height) {
    if (!rug.hasOutline)
        return {0, left, top};
    const RugNumbers& n = rug.numbers;
    // The scale at which the rug's width just fills the given width; a larger one would run out at
    // the side.
    const double widest = width * n.RugLength / n.RugWidth;
    // No strip is laid in a rug that cannot be drawn, so nothing reaches over its top edge.
    if (rug.fault)
        return {std::min(height, widest), left, top};
    // The rug and one pick more fill the height.
    const double picks = std::max(1.0, n.RugLength * n.PicksPerInch);
    // With 4 picks and a height of 500, the scale is 500 * 4 / 5 = 400 and the rug starts 100
    // lower, which leaves room for the one pick that reaches over the top edge.
    const double scale = std::min(height * picks / (picks + 1), widest);
    return {scale, left, top + scale / picks};
}

std::optional<std::pair<double, double>> RugFarCorner(const RugDesign& design,
                                                      const DeviceTransform& transform) {
    // A design with a fault still has a corner here as long as it has an outline.
    const PreparedRug rug = PrepareRug(design);
    if (!rug.hasOutline)
        return std::nullopt;
    const RugNumbers& n = rug.numbers;
    return std::pair{transform.OriginX + transform.Scale * n.RugWidth / n.RugLength,
                     transform.OriginY + transform.Scale};
}
