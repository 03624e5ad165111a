#pragma once

#include "engine/trace/drawrug.h"
#include "model/rugdesign.h"

#include <QImage>
#include <QSize>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

// What an on-screen view of the rug shows: `size` logical pixels at `devicePixelRatio` device
// pixels each, `logicalDpi` logical pixels to the inch, and the rug placed by `transform`, in
// twips from the view's top-left corner.
struct RugViewFrame {
    QSize size;
    double devicePixelRatio = 1;
    double logicalDpi = 96;
    DeviceTransform transform;
    // The cores a rug of many pieces may be averaged on at once (0: every core the machine has);
    // a view drawn beside others, each on a core of its own, takes one.
    std::size_t cores = 1;
};

// A small view `size` logical pixels large with the rug fitted in it, two pixels from its edges:
// a thumbnail of the rug.
RugViewFrame ThumbnailFrame(const PreparedRug& rug, QSize size, double devicePixelRatio,
                            double logicalDpi);

// The rug alone drawn for the view, at the device's own resolution: white around it, the strip
// where it falls in the view with each pixel the colors under it by their areas (the exact boxes
// once picks are pixels tall), or the sentence that says why the rug cannot be drawn.
// Only the part that shows is filled, but the whole strip is laid. Nothing when `stop` was
// requested before the drawing ended. Takes its own copy of the design, so that another thread
// may go on with the one it was given; `rug` is the design prepared, as worked out once for it.
// A drawing's summary lines, or the sentence that says why the rug cannot be drawn.
struct RugViewSummary {
    std::vector<std::string> lines;
    bool cannotDraw = false;
};

std::optional<QImage> DrawRugViewImage(RugDesign design, const PreparedRug& rug,
                                       const RugViewFrame& frame, const DrawingStop* stop = nullptr,
                                       RugViewSummary* summary = nullptr);

// With `summary`, the summary lines of the drawing are given there too, or the sentence that says
// why the rug cannot be drawn.
