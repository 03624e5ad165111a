#include "imageexport.h"

#include "engine/designview.h"
#include "engine/drawrug.h"
#include "paintersurface.h"

#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QSvgGenerator>
#include <cmath>

namespace {

constexpr double kTwipsPerInch = 1440;
constexpr double kMarginTwips = 144; // a tenth of an inch of white around the drawing

// Draws the chosen view on a surface; the reason when the rug could not be drawn.
std::optional<std::string> DrawView(RugDesign& design, DrawingSurface& surface, RenderView view) {
    if (view == RenderView::Design)
        return ShowDesign(design, surface);
    surface.Clear();
    return DrawRug(design, surface, kRugImagePlacement, false);
}

// The area, in twips, that a drawing of the view covers, found by drawing it once where
// nothing is kept.
std::optional<QRectF> MeasureView(RugDesign& design, RenderView view, int dpi,
                                  std::string& problem) {
    QImage scratch(1, 1, QImage::Format_RGB32);
    SetLogicalDpi(scratch, dpi);
    PainterSurface surface(scratch);
    surface.TrackBounds();
    if (auto reason = DrawView(design, surface, view)) {
        problem = *reason;
        return std::nullopt;
    }
    return surface.DrawnBounds().adjusted(-kMarginTwips, -kMarginTwips, kMarginTwips, kMarginTwips);
}

// Draws the view on a device whose top-left corner shows the top-left corner of `area`.
std::optional<std::string> Paint(QPaintDevice& device, RugDesign& design, RenderView view,
                                 const QRectF& area) {
    PainterSurface surface(device, area.topLeft());
    auto problem = DrawView(design, surface, view);
    if (!surface.Finish() && !problem)
        problem = "cannot draw on the output";
    return problem;
}

std::optional<std::string> WriteRaster(QSaveFile& file, const char* format, RugDesign& design,
                                       RenderView view, const QRectF& area, int dpi) {
    const QSize size(static_cast<int>(std::ceil(area.width() * dpi / kTwipsPerInch)),
                     static_cast<int>(std::ceil(area.height() * dpi / kTwipsPerInch)));
    QImage image(size, QImage::Format_RGB32);
    if (image.isNull())
        return std::string("the picture is too large to make");
    SetLogicalDpi(image, dpi);
    if (auto problem = Paint(image, design, view, area))
        return problem;
    if (!image.save(&file, format))
        return file.errorString().toStdString();
    return std::nullopt;
}

std::optional<std::string> WriteSvg(QSaveFile& file, RugDesign& design, RenderView view,
                                    const QRectF& area, int dpi) {
    QSvgGenerator svg;
    svg.setOutputDevice(&file);
    svg.setResolution(dpi);
    const QSizeF pixels(area.width() * dpi / kTwipsPerInch, area.height() * dpi / kTwipsPerInch);
    svg.setSize(pixels.toSize());
    svg.setViewBox(QRectF(QPointF(0, 0), pixels));
    svg.setTitle(QStringLiteral("Rug design"));
    return Paint(svg, design, view, area);
}

std::optional<std::string> WritePdf(QSaveFile& file, RugDesign& design, RenderView view,
                                    const QRectF& area, int dpi) {
    QPdfWriter pdf(&file);
    pdf.setResolution(dpi);
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
    pdf.setPageSize(QPageSize(QSizeF(area.width() / kTwipsPerInch, area.height() / kTwipsPerInch),
                              QPageSize::Inch));
    pdf.setTitle(QStringLiteral("Rug design"));
    return Paint(pdf, design, view, area);
}

} // namespace

std::optional<std::string> RenderDesignToFile(RugDesign& design, RenderView view,
                                              const QString& path, int dpi) {
    const QString kind = QFileInfo(path).suffix().toLower();
    if (kind != "png" && kind != "bmp" && kind != "svg" && kind != "pdf")
        return "cannot tell the kind of picture from the name " + path.toStdString() +
               "; end it in .png, .bmp, .svg or .pdf";
    if (dpi < 1 || dpi > 2400)
        return std::string("the resolution must be from 1 to 2400 dots per inch");

    std::string problem;
    const auto area = MeasureView(design, view, dpi, problem);
    if (!area)
        return problem;

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return "cannot write " + path.toStdString() + ": " + file.errorString().toStdString();
    std::optional<std::string> failure;
    if (kind == "svg")
        failure = WriteSvg(file, design, view, *area, dpi);
    else if (kind == "pdf")
        failure = WritePdf(file, design, view, *area, dpi);
    else
        failure = WriteRaster(file, kind == "png" ? "PNG" : "BMP", design, view, *area, dpi);
    if (failure) {
        file.cancelWriting();
        return "cannot write " + path.toStdString() + ": " + *failure;
    }
    if (!file.commit())
        return "cannot write " + path.toStdString() + ": " + file.errorString().toStdString();
    return std::nullopt;
}
