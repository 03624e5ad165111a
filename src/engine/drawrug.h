#pragma once

#include "drawability.h"
#include "drawingsurface.h"
#include "model/rugdesign.h"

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

// Draws the rug: its outline, then every piece of strip pick by pick as a filled box in its
// segment's palette color, halving the segments (for the time of the drawing) wherever a segment
// would be longer than the rug is wide. With `withSummary` the summary lines follow.
//
// A design that cannot be drawn gets its outline where it has one and, in place of the summary
// lines, one line that says what to change; the same sentence is returned. The design's
// SegmentCount and entries 1 to SegmentCount of both lists are as they were afterwards; entries
// above the count keep what the halving left in them.
std::optional<std::string> DrawRug(RugDesign& design, DrawingSurface& surface,
                                   const DeviceTransform& transform, bool withSummary);

// Draws the design where nothing is kept, to learn whether it can be drawn: the fault found
// before drawing, or the one the trace meets (a repeat that shrinks to nothing), or nothing.
std::optional<DrawingFault> TryDrawing(const RugDesign& design);

// The bottom-right corner, in twips, of the rug as drawn with `transform`; nothing when the rug
// has no outline (its width or length is not a number above 0).
std::optional<std::pair<double, double>> RugFarCorner(const RugDesign& design,
                                                      const DeviceTransform& transform);
