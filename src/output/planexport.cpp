/*
 * Puts the cutting plan's page on an image, a PDF or a printer by the same steps: a PainterSurface
 * over the device, DrawCuttingPlan, then Finish. The devices differ in size and resolution, while
 * the drawing call stays the same. The CSV skips the drawing and goes to the output file as text.
 */
#include "planexport.h"

#include "engine/plan/plandrawing.h"
#include "model/outputfile.h"
#include "paintersurface.h"
#include "wholefile.h"

#include <QPageSize>
#include <QPdfWriter>
#include <cmath>

QImage PlanPageImage(const CuttingPlan& plan, PlanUnits units, int dpi, const QPageSize& paper) {
    // The pixels follow from the paper: Letter at 96 dpi is 816 by 1056.
    const QSize size = paper.sizePixels(dpi);
    QImage image(size, QImage::Format_RGB32);
    SetLogicalDpi(image, dpi);
    image.fill(Qt::white);
    PainterSurface page(image);
    DrawCuttingPlan(plan, page, units);
    page.Finish();
    return image;
}

std::optional<std::string> SavePlanPdf(const CuttingPlan& plan, PlanUnits units,
                                       const QString& path, const QPageSize& paper) {
    return WriteWholeFile(path, [&](QIODevice& file) -> std::optional<std::string> {
        QPdfWriter pdf(&file);
        pdf.setPageSize(paper);
        // The page's own layout keeps its distance from the edges, as the image does.
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        pdf.setResolution(300);
        pdf.setTitle(QStringLiteral("Cutting plan"));
        PainterSurface page(pdf);
        DrawCuttingPlan(plan, page, units);
        // A reason returned here stops WriteWholeFile before it touches `path`, so a page that
        // fails leaves what stood there as it was.
        if (!page.Finish())
            return std::string("the page could not be drawn");
        return std::nullopt;
    });
}

std::optional<std::string> PrintPlan(const CuttingPlan& plan, PlanUnits units, QPrinter& printer) {
    PainterSurface page(printer);
    DrawCuttingPlan(plan, page, units);
    if (!page.Finish())
        return std::string("The page could not be printed.");
    return std::nullopt;
}

std::optional<std::string> SavePlanCsv(const CuttingPlan& plan, PlanUnits units,
                                       const QString& path) {
    return WriteOutputFile(FileSystemPath(path), PlanCsv(plan, units));
}
