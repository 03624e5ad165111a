/*
 * Draws a grid of rugs once for whichever output is asked for: SVG and PDF are painted straight
 * onto the device, while PNG and BMP are painted into an image that is then encoded. The page size
 * comes from the grid and is shared by all the kinds, so they differ in the paint device and not
 * in the layout. The pooling variations are one such grid, with its own cells, columns and title.
 */
#include "variationsexport.h"

#include "imageexport.h"
#include "paintersurface.h"
#include "pngfile.h"
#include "qtdrawing.h"

#include <QImage>
#include <QPdfWriter>
#include <QSvgGenerator>
#include <algorithm>

namespace {

// Cells are measured in twips, 1440 to the inch.
constexpr float kCellWidth = 2 * 1440;
constexpr float kCellHeight = 2.5f * 1440;
constexpr int kDpi = 96;

std::optional<std::string> Draw(QPaintDevice& device, const std::vector<RugCell>& cells) {
    PainterSurface page(device);
    // Each rug is small: its colors by their areas.
    page.AverageAreas();
    page.Clear();
    DrawRugCells(cells, page, kCellWidth, kCellHeight);
    if (!page.Finish())
        return std::string("cannot draw on the output");
    return std::nullopt;
}

} // namespace

std::optional<std::string> RenderRugCellsToDevice(const std::vector<RugCell>& cells, int columns,
                                                  int rows, const QString& title, QIODevice& device,
                                                  const QString& kind) {
    // Refused before anything is written to the device; the code below tests for svg, pdf and png
    // by name and takes what remains as BMP.
    if (!IsPictureKind(kind))
        return "cannot make a picture of the kind " + kind.toStdString() +
               "; the kinds are png, bmp, svg and pdf";
    // A count below one is taken as one, so the page is never without size. Four columns by three
    // rows make 8 by 7.5 inches, which is 768 by 720 pixels.
    const QSizeF inches(std::max(columns, 1) * kCellWidth / kTwipsPerInch,
                        std::max(rows, 1) * kCellHeight / kTwipsPerInch);
    const QSize pixels = (inches * kDpi).toSize();
    if (kind == "svg") {
        QSvgGenerator svg;
        svg.setOutputDevice(&device);
        svg.setResolution(kDpi);
        svg.setSize(pixels);
        // The view box equals the size in pixels, so one unit of the drawing is one pixel.
        svg.setViewBox(QRect(QPoint(0, 0), pixels));
        svg.setTitle(title);
        return Draw(svg, cells);
    }
    if (kind == "pdf") {
        QPdfWriter pdf(&device);
        pdf.setResolution(kDpi);
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        pdf.setPageSize(QPageSize(inches, QPageSize::Inch));
        pdf.setTitle(title);
        return Draw(pdf, cells);
    }
    QImage image(pixels, QImage::Format_RGB32);
    // Set before painting, since Qt sizes a font given in points by the image's resolution.
    SetLogicalDpi(image, kDpi);
    if (auto failure = Draw(image, cells))
        return failure;
    return WritePixels(image, device, kind == "png" ? "PNG" : "BMP");
}

std::optional<std::string> RenderVariationsToDevice(const RugDesign& design,
                                                    const VariationSteps& steps, QIODevice& device,
                                                    const QString& kind) {
    return RenderRugCellsToDevice(VariationCells(design, steps), kVariationColumns, kVariationRows,
                                  QStringLiteral("Pooling variations"), device, kind);
}
