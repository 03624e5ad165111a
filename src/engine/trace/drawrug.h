#pragma once

#include "engine/trace/drawingsurface.h"
#include "engine/trace/preparedrug.h"
#include "engine/trace/repeatschedule.h"
#include "model/rugdesign.h"

#include <atomic>
#include <optional>
#include <string>
#include <utility>

// Where a drawing of the rug lands on a surface, in twips: `Scale` is the drawn height of the
// whole rug length, and (OriginX, OriginY) the rug's top-left corner.
struct DeviceTransform {
    double Scale = 0;
    double OriginX = 0;
    double OriginY = 0;
};

// The design view's placement (also the printed page's), and the high-resolution rug image's.
inline constexpr DeviceTransform kDesignViewPlacement{4000, 4250, 500};
inline constexpr DeviceTransform kRugImagePlacement{10000, 2000, 200};

// A request to stop a drawing, made from any thread; the drawing sees it between picks and stops
// there, so a drawing that nobody wants any more costs nothing further. It also counts the picks
// laid, for whoever shows how far a long drawing has come.
class DrawingStop {
public:
    void Request() { m_requested.store(true, std::memory_order_relaxed); }
    bool Requested() const { return m_requested.load(std::memory_order_relaxed); }

    void CountPick() const { m_picks.fetch_add(1, std::memory_order_relaxed); }
    long PicksLaid() const { return m_picks.load(std::memory_order_relaxed); }

private:
    std::atomic<bool> m_requested{false};
    mutable std::atomic<long> m_picks{0};
};

// How the laying of the strip ended.
struct RugTrace {
    double lastRepeat = 0; // the repeat the drawing ended in
    // Set when the drawing stopped before the rug was full: a repeat shrank to nothing, far more
    // pieces were laid than estimated, or a stop was requested (`stopped`).
    std::optional<DrawingFault> fault;
    bool stopped = false;
};

// Draws the rug's outline; the rug must have one (hasOutline).
void DrawRugOutline(const PreparedRug& rug, DrawingSurface& surface,
                    const DeviceTransform& transform);

// Lays the strip into the rug from its bottom-left corner, pick by pick, every piece a filled box
// in its segment's palette color, halving the segments (for the time of the drawing) wherever a
// segment would be longer than the rug is wide. `rug` is the design prepared, without a fault.
// The design's SegmentCount and entries 1 to SegmentCount of both lists are as they were
// afterwards; entries above the count keep what the halving left in them.
RugTrace TraceRug(RugDesign& design, const PreparedRug& rug, DrawingSurface& surface,
                  const DeviceTransform& transform, const DrawingStop* stop = nullptr);

// Prints the summary lines from (200, 5000): the repeat growth, the rug, the repeat count and the
// banner the strips are cut from. `lastRepeat` is the repeat the drawing ended in.
void PrintSummary(DrawingSurface& surface, const RugDesign& design, const RepeatSchedule& schedule,
                  double lastRepeat);

// Prints, where the summary stands, the one line that says why the rug cannot be drawn.
void PrintDrawingFault(DrawingSurface& surface, const DrawingFault& fault);

// Draws the rug: its outline, then the strip (TraceRug). With `withSummary` the summary lines
// follow. A design that cannot be drawn gets its outline where it has one and, in place of the
// summary lines, one line that says what to change; the same sentence is returned.
std::optional<std::string> DrawRug(RugDesign& design, DrawingSurface& surface,
                                   const DeviceTransform& transform, bool withSummary);

// The same with the design already prepared and a drawing that can be stopped, giving the whole
// fault.
std::optional<DrawingFault> DrawPreparedRug(RugDesign& design, const PreparedRug& rug,
                                            DrawingSurface& surface,
                                            const DeviceTransform& transform, bool withSummary,
                                            const DrawingStop* stop = nullptr);

// Whether the design can be drawn: the fault found before drawing, or the one the trace meets (a
// repeat that shrinks to nothing, the only fault a trace can meet, and only with a shwoosh below
// 0, so that only then is the design traced, where nothing is kept), or nothing.
std::optional<DrawingFault> TryDrawing(const RugDesign& design);
std::optional<DrawingFault> TryDrawing(const RugDesign& design, const PreparedRug& rug);

// A box on a surface, in twips as the drawing hands them over (single precision).
struct SurfaceBox {
    float left = 0;
    float top = 0;
    float right = 0;
    float bottom = 0;
};

// What the rug's drawing covers on the surface without drawing it: its outline, and its last
// pick, which reaches over the top edge. Exactly the bounds of the drawn boxes, since it follows
// the picks as the trace lays them. Nothing when the rug has no outline.
std::optional<SurfaceBox> RugExtent(const PreparedRug& rug, const DeviceTransform& transform);

// The placement that fits the whole rug in the box `width` by `height` twips whose top-left corner
// is (left, top), with room over the top edge for the last pick where the strip is laid. A rug
// without an outline gets a scale of 0.
DeviceTransform FitRug(const PreparedRug& rug, double left, double top, double width,
                       double height);

// The bottom-right corner, in twips, of the rug as drawn with `transform`; nothing when the rug
// has no outline (its width or length is not a number above 0).
std::optional<std::pair<double, double>> RugFarCorner(const RugDesign& design,
                                                      const DeviceTransform& transform);
