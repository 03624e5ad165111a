#include "variationsexport.h"

#include "paintersurface.h"
#include "qtdrawing.h"

#include <QFileInfo>
#include <QImage>
#include <QPdfWriter>
#include <QSaveFile>
#include <QSvgGenerator>

namespace {

constexpr float kCellWidth = 2 * 1440;
constexpr float kCellHeight = 2.5f * 1440;
constexpr int kDpi = 96;

std::optional<std::string> Draw(QPaintDevice& device, const RugDesign& design,
                                const VariationSteps& steps) {
    PainterSurface page(device);
    page.Clear();
    DrawVariationsPage(design, steps, page, kCellWidth, kCellHeight);
    if (!page.Finish())
        return std::string("cannot draw on the output");
    return std::nullopt;
}

} // namespace

std::optional<std::string>
RenderVariationsToFile(const RugDesign& design, const VariationSteps& steps, const QString& path) {
    const QString kind = QFileInfo(path).suffix().toLower();
    if (kind != "png" && kind != "bmp" && kind != "svg" && kind != "pdf")
        return "cannot tell the kind of picture from the name " + path.toStdString() +
               "; end it in .png, .bmp, .svg or .pdf";
    const QSizeF inches(kVariationColumns * kCellWidth / kTwipsPerInch,
                        kVariationRows * kCellHeight / kTwipsPerInch);
    const QSize pixels = (inches * kDpi).toSize();

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return "cannot write " + path.toStdString() + ": " + file.errorString().toStdString();
    std::optional<std::string> failure;
    if (kind == "svg") {
        QSvgGenerator svg;
        svg.setOutputDevice(&file);
        svg.setResolution(kDpi);
        svg.setSize(pixels);
        svg.setViewBox(QRect(QPoint(0, 0), pixels));
        svg.setTitle(QStringLiteral("Pooling variations"));
        failure = Draw(svg, design, steps);
    } else if (kind == "pdf") {
        QPdfWriter pdf(&file);
        pdf.setResolution(kDpi);
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        pdf.setPageSize(QPageSize(inches, QPageSize::Inch));
        pdf.setTitle(QStringLiteral("Pooling variations"));
        failure = Draw(pdf, design, steps);
    } else {
        QImage image(pixels, QImage::Format_RGB32);
        SetLogicalDpi(image, kDpi);
        failure = Draw(image, design, steps);
        if (!failure && !image.save(&file, kind == "png" ? "PNG" : "BMP"))
            failure = file.errorString().toStdString();
    }
    if (failure) {
        file.cancelWriting();
        return "cannot write " + path.toStdString() + ": " + *failure;
    }
    if (!file.commit())
        return "cannot write " + path.toStdString() + ": " + file.errorString().toStdString();
    return std::nullopt;
}
