/*
 * Prints a page in one of two ways: SlowPrint draws the design on the printer, and PrintImage
 * places a picture already drawn. SlowPrint draws first, then saves, then ends or aborts the page.
 * A failed save does not hold the page back, and both problems can be told in one text.
 */
#include "printing.h"

#include "engine/pages/printedpage.h"
#include "model/designfile.h"
#include "paintersurface.h"

#include <QPainter>

std::optional<std::string> SlowPrint(RugDesign& design, const Fabrics& fabrics, QPrinter& printer,
                                     const std::function<std::optional<std::string>()>& saveDesign,
                                     const DrawingStop* stop) {
    std::string problems;
    PainterSurface page(printer);
    // An undrawable rug is printed as its message, with the panel; the page still goes out.
    DrawPrintedPage(design, fabrics, page, stop);
    if (auto problem = saveDesign())
        problems += "The design was not saved: " + *problem + "\n";
    // Asked after the save, so a stopped print has still saved the design; the abort itself is not
    // reported as a problem.
    if (stop && stop->Requested())
        printer.abort();
    else if (!page.Finish())
        problems += "The page could not be printed.\n";
    if (problems.empty())
        return std::nullopt;
    // Each problem ends in a line break; the last one is dropped.
    problems.pop_back();
    return problems;
}

std::optional<std::string> PrintImage(QPrinter& printer, const QImage& image, double imageDpi) {
    QPainter painter;
    if (!painter.begin(&printer))
        return std::string("The page could not be printed.");
    // The page goes to the printer as PDF: the picture in it keeps its pixels exactly.
    painter.setRenderHint(QPainter::LosslessImageRendering);
    const QRectF page = printer.pageLayout().paintRectPixels(printer.resolution());
    const double scale = printer.resolution() / imageDpi;
    // A picture 1920 pixels wide at ratio 2 is 960 on the screen; from 96 to 600 dpi the scale is
    // 6.25, giving 6000 printer dots, ten inches.
    QSizeF size(image.width() / image.devicePixelRatio() * scale,
                image.height() / image.devicePixelRatio() * scale);
    if (size.width() > page.width() || size.height() > page.height())
        size.scale(page.size(), Qt::KeepAspectRatio);
    painter.drawImage(QRectF(QPointF(0, 0), size), image);
    if (!painter.end())
        return std::string("The page could not be printed.");
    return std::nullopt;
}
