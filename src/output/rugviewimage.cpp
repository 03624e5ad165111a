#include "rugviewimage.h"

#include "paintersurface.h"
#include "qtdrawing.h"

std::optional<QImage> DrawRugViewImage(RugDesign design, const RugViewFrame& frame,
                                       const DrawingStop* stop) {
    QImage image(frame.size * frame.devicePixelRatio, QImage::Format_RGB32);
    if (image.isNull())
        return std::nullopt;
    image.setDevicePixelRatio(frame.devicePixelRatio);
    SetLogicalDpi(image, frame.logicalDpi);
    PainterSurface surface(image);
    surface.Clear();
    const PreparedRug rug = PrepareRug(design);
    if (rug.hasOutline)
        DrawRugOutline(rug, surface, frame.transform);
    if (rug.fault) {
        MoveTo(surface, 200, 200);
        PrintLine(surface, {rug.fault->text});
    } else {
        const RugTrace trace = TraceRug(design, rug, surface, frame.transform, stop);
        if (trace.stopped)
            return std::nullopt;
        if (trace.fault) {
            MoveTo(surface, 200, 200);
            PrintLine(surface, {trace.fault->text});
        }
    }
    if (!surface.Finish())
        return std::nullopt;
    return image;
}
