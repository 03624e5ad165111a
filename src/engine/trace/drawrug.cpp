/*
 * Draws a prepared rug on a surface, and works out beforehand whether it can be drawn and what
 * room it takes. A drawing runs in a fixed order: the outline, the trace of the picks, then the
 * summary, which needs the repeat the trace ended in. A fault takes the summary's place, and one
 * found in preparation also skips the trace. The extent and placement functions work from the
 * prepared numbers alone.
 */
#include "drawrug.h"

#include "engine/trace/picktrace.h"
#include "engine/trace/rugframe.h"
#include "model/palette.h"

#include <algorithm>
#include <vector>

namespace {

// Hands the outline of the frame over to the surface.
class BoxPlacer {
public:
    BoxPlacer(DrawingSurface& surface, const DeviceTransform& t, double rugLength)
        : m_surface(surface), m_map(t, rugLength) {}

    void Outline(double x1, double y1, double x2, double y2) {
        m_surface.BoxOutline(m_map.X(x1), m_map.Y(y1), m_map.X(x2), m_map.Y(y2));
    }

private:
    DrawingSurface& m_surface;
    FrameToSurface m_map;
};

// Shows no pick: a trace into it only works out how the drawing ends.
class NoPicksShown final : public PickConsumer {
public:
    bool ShowsPick(float, float) override { return false; }
    void TakePick(float, float, const PickPiece*, std::size_t) override {}
};

// Hands the pieces of each pick over to a surface as filled boxes, in the order laid.
class SurfacePicks final : public PickConsumer {
public:
    explicit SurfacePicks(DrawingSurface& surface) : m_surface(surface) {}

    bool ShowsPick(float y1, float y2) override { return m_surface.ShowsBoxesBetween(y1, y2); }
    void TakePick(float y1, float y2, const PickPiece* pieces, std::size_t count) override {
        for (std::size_t i = 0; i < count; ++i)
            m_surface.FilledBox(pieces[i].x1, y1, pieces[i].x2, y2, pieces[i].color);
    }

private:
    DrawingSurface& m_surface;
};

} // namespace

void DrawRugOutline(const PreparedRug& rug, DrawingSurface& surface,
                    const DeviceTransform& transform) {
    BoxPlacer place(surface, transform, rug.numbers.RugLength);
    const double right = kRugLeft + rug.numbers.RugWidth;
    const double bottom = kRugTop + rug.numbers.RugLength;
    // Each side is a box of no width or no height, starting at the corner where the side before it
    // ended.
    place.Outline(kRugLeft, kRugTop, right, kRugTop);
    place.Outline(right, kRugTop, right, bottom);
    place.Outline(right, bottom, kRugLeft, bottom);
    place.Outline(kRugLeft, bottom, kRugLeft, kRugTop);
}

RugTrace TraceRug(RugDesign& design, const PreparedRug& rug, DrawingSurface& surface,
                  const DeviceTransform& transform, const DrawingStop* stop) {
    // A surface's own consumer comes first; only without one are the picks turned into boxes,
    // through an adapter that lives as long as this call.
    if (PickConsumer* own = surface.TakesPicks())
        return TraceRugPicks(design, rug, transform, *own, stop);
    SurfacePicks picks(surface);
    return TraceRugPicks(design, rug, transform, picks, stop);
}

void PrintSummary(DrawingSurface& surface, const RugDesign& design, const RepeatSchedule& schedule,
                  double lastRepeat) {
    // A shwoosh that gives no number counts as 0. Below 0 neither of the first two messages is
    // printed, so the rug's size moves up to the top line.
    const double shwoosh = design.Shwoosh.ToNumber().value_or(0);
    MoveTo(surface, 200, 5000);
    if (shwoosh == 0)
        PrintLine(surface, {"No Shwoosh requested"});
    // Ending a line puts the current x back at 0, so the margin is set again before each line; y
    // carries on by itself.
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
    MoveTo(surface, 200, 5000);
    PrintLine(surface, {fault.text});
}

std::optional<std::string> DrawRug(RugDesign& design, DrawingSurface& surface,
                                   const DeviceTransform& transform, bool withSummary) {
    if (auto fault = DrawPreparedRug(design, PrepareRug(design), surface, transform, withSummary))
        return fault->text;
    return std::nullopt;
}

std::optional<DrawingFault> DrawPreparedRug(RugDesign& design, const PreparedRug& rug,
                                            DrawingSurface& surface,
                                            const DeviceTransform& transform, bool withSummary,
                                            const DrawingStop* stop) {
    // The outline comes before the check for a fault, so a rug of known size shows its shape even
    // when it cannot be filled.
    if (rug.hasOutline)
        DrawRugOutline(rug, surface, transform);
    if (rug.fault) {
        if (withSummary)
            PrintDrawingFault(surface, *rug.fault);
        return rug.fault;
    }
    const RugTrace trace = TraceRug(design, rug, surface, transform, stop);
    if (withSummary) {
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
    if (rug.fault || !(rug.numbers.Shwoosh < 0))
        return rug.fault;
    // Only how the trace ends matters: no pick is shown, and the picks are laid at full speed.
    RugDesign scratch = design;
    NoPicksShown none;
    // The trace may halve segments in the design it is given, so it works on the copy and the
    // caller's design stays unchanged.
    return TraceRugPicks(scratch, rug, kDesignViewPlacement, none).fault;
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
    // Stops at the bottom edge of the last pick. A rug 10 long with picks of 3 steps from 10 to 7,
    // 4 and 1 below the top edge, and the last pick reaches 2 above it. With picks of 2.5 a pick
    // ends exactly on the edge, which does not count as above it, so one more whole pick follows.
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
    // The drawn height at which the rug is exactly as wide as the box: for a width of 3000 and a
    // rug 60 long by 30 wide, 3000 * 60 / 30 = 6000.
    const double widest = width * n.RugLength / n.RugWidth;
    // No strip is laid in a rug that cannot be drawn, so nothing reaches over its top edge.
    if (rug.fault)
        return {std::min(height, widest), left, top};
    // The rug and one pick more fill the height.
    const double picks = std::max(1.0, n.RugLength * n.PicksPerInch);
    // Of picks + 1 equal shares of the height, the rug takes all but one. With 60 picks and a
    // height of 6100 that is 6000, and the origin moves down by 6000 / 60 = 100 for the pick over
    // the edge. Where the width is the tighter limit, the height left over stays free below the
    // rug.
    const double scale = std::min(height * picks / (picks + 1), widest);
    return {scale, left, top + scale / picks};
}

std::optional<std::pair<double, double>> RugFarCorner(const RugDesign& design,
                                                      const DeviceTransform& transform) {
    const PreparedRug rug = PrepareRug(design);
    if (!rug.hasOutline)
        return std::nullopt;
    const RugNumbers& n = rug.numbers;
    // The scale is the drawn length, so the width follows in proportion: a rug 30 wide and 60 long
    // in the design view ends at x = 4250 + 4000 * 30 / 60 = 6250 and y = 500 + 4000 = 4500.
    return std::pair{transform.OriginX + transform.Scale * n.RugWidth / n.RugLength,
                     transform.OriginY + transform.Scale};
}
