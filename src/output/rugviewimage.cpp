/*
 * Draws the rug flat into an image, or the sentence that says why it cannot be drawn. A fault may
 * be known from the prepared rug or arise while tracing, and both end in the same message. A
 * requested stop gives no image and leaves the summary untouched.
 */
#include "rugviewimage.h"

#include "engine/trace/listingsurface.h"
#include "paintersurface.h"
#include "qtdrawing.h"

std::optional<QImage> DrawRugViewImage(RugDesign design, const PreparedRug& rug,
                                       const RugViewFrame& frame, const DrawingStop* stop,
                                       RugViewSummary* summary) {
    // Allocated in device pixels: a view of 200 by 100 at ratio 2 takes 400 by 200.
    QImage image(frame.size * frame.devicePixelRatio, QImage::Format_RGB32);
    if (image.isNull())
        return std::nullopt;
    image.setDevicePixelRatio(frame.devicePixelRatio);
    SetLogicalDpi(image, frame.logicalDpi);
    PainterSurface surface(image);
    // Fitted, a pick is a fraction of a pixel: the picture shows the colors by their areas.
    surface.AverageAreas(frame.cores);
    surface.Clear();
    if (rug.hasOutline)
        DrawRugOutline(rug, surface, frame.transform);
    // A fault found in preparation skips the tracing, though an outline, if there is one, is
    // already drawn.
    std::optional<DrawingFault> fault = rug.fault;
    if (!fault) {
        const RugTrace trace = TraceRug(design, rug, surface, frame.transform, stop);
        if (trace.stopped)
            return std::nullopt;
        fault = trace.fault;
        if (summary && !fault) {
            ListingSurface lines(ListingSurface::BoxKeeping::Drop);
            PrintSummary(lines, design, rug.schedule, trace.lastRepeat);
            *summary = {lines.Lines(), false};
        }
    }
    if (fault) {
        MoveTo(surface, 200, 200);
        PrintLine(surface, {fault->text});
        if (summary)
            *summary = {{fault->text}, true};
    }
    if (!surface.Finish())
        return std::nullopt;
    return image;
}

RugViewFrame ThumbnailFrame(const PreparedRug& rug, QSize size, double devicePixelRatio,
                            double logicalDpi) {
    // At 96 dpi a pixel is 15 twips, so the margin is 30, and a view 100 pixels wide leaves the
    // rug 96 pixels, or 1440 twips.
    const double twips = 1440 / logicalDpi; // a logical pixel
    return {
        size, devicePixelRatio, logicalDpi,
        FitRug(rug, 2 * twips, 2 * twips, (size.width() - 4) * twips, (size.height() - 4) * twips)};
}
