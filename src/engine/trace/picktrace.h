#pragma once

#include "engine/trace/drawrug.h"
#include "engine/trace/rugframe.h"
#include "model/palette.h"

#include <cstddef>
#include <vector>

// The strip laid pick by pick, each pick handed over whole: its edges and the pieces in it. A
// consumer that draws, lists or measures takes whole picks rather than a call per box, and says
// which picks it shows at all, so that the trace steps through the others without handing
// anything over.

// One piece of strip in a pick, in surface twips: from x1, where the strip enters it, to x2 (less
// than x1 on a pick laid leftwards).
struct PickPiece {
    float x1 = 0;
    float x2 = 0;
    Rgb color = kBlack;
    // Its place in the repeat as laid, from 1: a segment, or a part of one where the segments
    // were halved to lay them.
    int place = 0;
};

class PickConsumer {
public:
    virtual ~PickConsumer() = default;
    // Whether the pick between y1 (its lower edge) and y2 (its upper edge) shows at all.
    virtual bool ShowsPick(float y1, float y2) = 0;
    // The pieces of a pick that shows, in the order laid; a pick is handed over once it is full,
    // and the last one when the drawing ends.
    virtual void TakePick(float y1, float y2, const PickPiece* pieces, std::size_t count) = 0;
    // Consumers that each take the picks over a band of this one's rows, the picks lying between
    // the heights top and bottom, so that the strip may be laid into each on a core of its own:
    // the lowest band first, as the picks reach them. None where this consumer takes every pick
    // itself. Asked before any pick is handed over.
    virtual std::vector<PickConsumer*> Bands(float /*top*/, float /*bottom*/) { return {}; }
};

// Maps frame positions (inches) to the surface (twips), in single precision as they are handed
// over.
class FrameToSurface {
public:
    FrameToSurface(const DeviceTransform& t, double rugLength)
        : m_t(t), m_rugBottom(kRugTop + rugLength) {}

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

// Whether a trace counts its picks on its DrawingStop, for a watcher's measure of progress: a
// trace among others that lay the same picks leaves the count to one of them.
enum class PickCounting { Counted, Uncounted };

// Lays the strip as TraceRug does, with the segments' sizes (percent) and colors as the drawing
// has them once halved; index 0 of both is unused. The arithmetic and its order are the weaving's
// own: every edge and every piece is exactly where laying it piece by piece puts it.
RugTrace TracePicks(const std::vector<double>& sizes, const std::vector<Rgb>& colors,
                    const PreparedRug& rug, const DeviceTransform& transform,
                    PickConsumer& consumer, const DrawingStop* stop = nullptr,
                    PickCounting counting = PickCounting::Counted);

// TraceRug for a consumer of picks: the same halving of the design, and the same trace. A rug
// of many pieces is laid into each of the consumer's bands, where it has them, on a core of its
// own.
RugTrace TraceRugPicks(RugDesign& design, const PreparedRug& rug, const DeviceTransform& transform,
                       PickConsumer& consumer, const DrawingStop* stop = nullptr);
