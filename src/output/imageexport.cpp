#include "imageexport.h"

#include "boxfiller.h"
#include "engine/pages/designview.h"
#include "engine/trace/drawrug.h"
#include "paintersurface.h"
#include "pngfile.h"
#include "qtdrawing.h"
#include "wholefile.h"
#include "wovenimage.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>
#include <algorithm>
#include <cmath>
#include <optional>

namespace {

constexpr double kMarginTwips = 144; // a tenth of an inch of white around the drawing

// Where the summary lines start, whatever they say.
constexpr QPointF kSummaryStart(200, 5000);

const DeviceTransform& Placement(RenderView view) {
    return view == RenderView::Design ? kDesignViewPlacement : kRugImagePlacement;
}

QRectF Union(const QRectF& a, const QRectF& b) {
    return QRectF(QPointF(std::min(a.left(), b.left()), std::min(a.top(), b.top())),
                  QPointF(std::max(a.right(), b.right()), std::max(a.bottom(), b.bottom())));
}

QRectF WithMargin(const QRectF& drawn) {
    return drawn.adjusted(-kMarginTwips, -kMarginTwips, kMarginTwips, kMarginTwips);
}

QSizeF InPixels(const QRectF& twips, int dpi) {
    return QSizeF(twips.width() * dpi / kTwipsPerInch, twips.height() * dpi / kTwipsPerInch);
}

// A surface that only measures what is drawn on it, as a picture at `dpi` would hold it.
class Measure {
public:
    explicit Measure(int dpi) : m_scratch(1, 1, QImage::Format_RGB32) {
        SetLogicalDpi(m_scratch, dpi);
        m_surface.emplace(m_scratch);
        m_surface->TrackBounds();
    }
    PainterSurface& Surface() { return *m_surface; }

private:
    QImage m_scratch;
    std::optional<PainterSurface> m_surface;
};

// Draws what comes before the rug: the panel of the design view, or a white page.
void DrawBeforeRug(const RugDesign& design, DrawingSurface& surface, RenderView view) {
    if (view == RenderView::Design)
        DrawDesignPanel(design, surface);
    else
        surface.Clear();
}

// What the picture covers, in twips, before the summary lines: everything but their far ends,
// found without laying the strip. The summary's words wait on the repeat the strip ends in.
QRectF DrawnBeforeSummary(const RugDesign& design, const PreparedRug& rug, RenderView view,
                          int dpi) {
    Measure measure(dpi);
    DrawBeforeRug(design, measure.Surface(), view);
    QRectF drawn = measure.Surface().DrawnBounds();
    const SurfaceBox box = *RugExtent(rug, Placement(view));
    const QRectF extent(QPointF(box.left, box.top), QPointF(box.right, box.bottom));
    drawn = drawn.isNull() ? extent : Union(drawn, extent);
    if (view == RenderView::Design)
        drawn = Union(drawn, QRectF(kSummaryStart, kSummaryStart));
    return drawn;
}

// What the picture covers once the summary lines are known.
QRectF DrawnWithSummary(const QRectF& beforeSummary, const RugDesign& design,
                        const PreparedRug& rug, double lastRepeat, int dpi) {
    Measure measure(dpi);
    PrintSummary(measure.Surface(), design, rug.schedule, lastRepeat);
    return Union(beforeSummary, measure.Surface().DrawnBounds());
}

// Why a picture of `area` at `dpi` is not made: it would hold more pixels than a picture may.
std::optional<std::string> BeyondPixelBudget(const QRectF& area, int dpi) {
    const QSizeF pixels = InPixels(area, dpi);
    const double width = std::ceil(pixels.width());
    const double height = std::ceil(pixels.height());
    if (width * height <= kLargestPicturePixels)
        return std::nullopt;
    // The pixels grow with the square of the resolution.
    const int fits = static_cast<int>(
        std::floor(dpi * std::sqrt(kLargestPicturePixels / (width * height)) * 0.999));
    // Megapixels of 2^20 pixels, as the limit itself is set.
    const auto megapixels = [](double count) {
        return std::to_string(static_cast<long long>(std::ceil(count / (1024.0 * 1024.0))));
    };
    std::string why = "the picture would be " + std::to_string(static_cast<long long>(width)) +
                      " x " + std::to_string(static_cast<long long>(height)) + " pixels (" +
                      megapixels(width * height) + " megapixels), more than the " +
                      megapixels(kLargestPicturePixels) + " megapixels a picture may hold; ";
    return why + (fits >= 1 ? "at most " + std::to_string(fits) + " dots per inch fit"
                            : "it cannot be made at any resolution");
}

QImage MakeImage(const QRectF& area, int dpi) {
    if (BeyondPixelBudget(area, dpi))
        return QImage();
    const QSizeF pixels = InPixels(area, dpi);
    QImage image(static_cast<int>(std::ceil(pixels.width())),
                 static_cast<int>(std::ceil(pixels.height())), QImage::Format_RGB32);
    if (!image.isNull())
        SetLogicalDpi(image, dpi);
    return image;
}

// The picture so far in an image of another size with the same top-left corner, white where it
// grew: what a picture of that size would have shown before the summary.
QImage Resized(const QImage& image, const QRectF& area, int dpi) {
    QImage resized = MakeImage(area, dpi);
    if (resized.isNull())
        return resized;
    resized.fill(Qt::white);
    QPainter painter(&resized);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(QPoint(0, 0), image);
    return resized;
}

std::optional<std::string> Finished(PainterSurface& surface) {
    if (!surface.Finish())
        return std::string("cannot draw on the output");
    return std::nullopt;
}

// A raster picture: the panel and the rug drawn into an image that holds all but the summary's
// far ends, then the image made the size the summary needs, and the summary drawn.
std::optional<std::string> WriteRaster(QIODevice& file, const char* format, RugDesign& design,
                                       const PreparedRug& rug, RenderView view, int dpi,
                                       std::optional<DrawingFault>& fault,
                                       const DrawingStop* watch) {
    const QRectF beforeSummary = DrawnBeforeSummary(design, rug, view, dpi);
    const QRectF area = WithMargin(beforeSummary);
    if (auto refusal = BeyondPixelBudget(area, dpi))
        return refusal;
    QImage image = MakeImage(area, dpi);
    if (image.isNull())
        return std::string("the picture is too large to make");
    RugTrace trace;
    {
        PainterSurface surface(image, area.topLeft());
        // A picture for a file is looked at whole: the rug's colors by their areas, averaged on
        // every core.
        surface.AverageAreas(0);
        DrawBeforeRug(design, surface, view);
        DrawRugOutline(rug, surface, Placement(view));
        trace = TraceRug(design, rug, surface, Placement(view), watch);
        if (auto problem = Finished(surface))
            return problem;
    }
    if ((fault = trace.fault))
        return fault->text;

    if (view == RenderView::Design) {
        const QRectF whole =
            WithMargin(DrawnWithSummary(beforeSummary, design, rug, trace.lastRepeat, dpi));
        if (whole.size() != area.size()) {
            image = Resized(image, whole, dpi);
            if (image.isNull())
                return std::string("the picture is too large to make");
        }
        PainterSurface surface(image, whole.topLeft());
        PrintSummary(surface, design, rug.schedule, trace.lastRepeat);
        if (auto problem = Finished(surface))
            return problem;
    }
    return WritePixels(image, file, format);
}

// A vector file's page is sized before anything is drawn on it, and the summary's size waits on
// the strip: so the strip is laid first, its boxes held aside, and the page drawn in its order
// (panel, outline, boxes, summary) once its size is known.
struct VectorPage {
    virtual ~VectorPage() = default;
    virtual QPaintDevice& Device(const QRectF& area) = 0;
    // Draws the image of the rug's strip over `twips`.
    virtual void DrawStrip(PainterSurface& surface, const QRectF& twips, const QImage& strip) {
        surface.DrawPicture(twips, strip);
    }
    // Ends the file once the page is drawn and its painter done; why it could not be.
    virtual std::optional<std::string> Close() { return std::nullopt; }
};

class SvgPage final : public VectorPage {
public:
    SvgPage(QIODevice& file, int dpi) : m_file(file), m_dpi(dpi) {
        m_buffer.open(QIODevice::WriteOnly);
        m_svg.setOutputDevice(&m_buffer);
        m_svg.setResolution(dpi);
        m_svg.setTitle(QStringLiteral("Rug design"));
    }
    QPaintDevice& Device(const QRectF& area) override {
        const QSizeF pixels = InPixels(area, m_dpi);
        m_svg.setSize(pixels.toSize());
        m_svg.setViewBox(QRectF(QPointF(0, 0), pixels));
        return m_svg;
    }
    // The toolkit would encode an image in an SVG file itself, at its slow default and after
    // loading every image format it has: a line far off the page goes in the strip's place, and
    // Close puts there the strip's image, encoded by WritePng.
    void DrawStrip(PainterSurface& surface, const QRectF& twips, const QImage& strip) override {
        m_strip = strip;
        m_stripPixels = surface.OnDevice(twips);
        const QPointF mark = surface.OnDevice(QRectF(kMark, kMark)).topLeft();
        m_mark = QByteArrayLiteral("points=\"") + Number(mark.x()) + ',' + Number(mark.y()) + ' ';
        surface.BoxOutline(static_cast<float>(kMark.x()), static_cast<float>(kMark.y()),
                           static_cast<float>(kMark.x() + kTwipsPerInch),
                           static_cast<float>(kMark.y()));
    }
    std::optional<std::string> Close() override {
        QByteArray svg = m_buffer.data();
        if (!m_strip.isNull()) {
            const qsizetype at = svg.indexOf(m_mark);
            const qsizetype start = svg.lastIndexOf("<polyline", at);
            const qsizetype end = svg.indexOf("/>", at);
            if (at < 0 || start < 0 || end < 0 || svg.indexOf(m_mark, at + 1) >= 0)
                return std::string("the rug's image could not be placed in the SVG file");
            QBuffer png;
            png.open(QIODevice::WriteOnly);
            if (auto failure = WritePng(m_strip, png))
                return failure;
            svg.replace(start, end + 2 - start, ImageElement(png.data()));
        }
        if (m_file.write(svg) != svg.size())
            return m_file.errorString().toStdString();
        return std::nullopt;
    }

private:
    // Where the stand-in line starts, in twips: far above and left of anything drawn.
    static constexpr QPointF kMark{-1e6, -1e6};
    // A number as the SVG file writes its coordinates: six significant digits.
    static QByteArray Number(double value) { return QByteArray::number(value, 'g', 6); }
    // The strip's image over its extent, drawn pixel for pixel when the page is enlarged.
    QByteArray ImageElement(const QByteArray& png) const {
        return "<image x=\"" + Number(m_stripPixels.x()) + "\" y=\"" + Number(m_stripPixels.y()) +
               "\" width=\"" + Number(m_stripPixels.width()) + "\" height=\"" +
               Number(m_stripPixels.height()) +
               "\" preserveAspectRatio=\"none\" image-rendering=\"optimizeSpeed\" "
               "xlink:href=\"data:image/png;base64," +
               png.toBase64() + "\" />";
    }

    QIODevice& m_file;
    QBuffer m_buffer;
    QSvgGenerator m_svg;
    int m_dpi;
    QImage m_strip;
    QRectF m_stripPixels;
    // The stand-in line's first point as the file writes it.
    QByteArray m_mark;
};

class PdfPage final : public VectorPage {
public:
    PdfPage(QIODevice& file, int dpi) : m_pdf(&file) {
        m_pdf.setResolution(dpi);
        m_pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        m_pdf.setTitle(QStringLiteral("Rug design"));
    }
    QPaintDevice& Device(const QRectF& area) override {
        m_pdf.setPageSize(QPageSize(
            QSizeF(area.width() / kTwipsPerInch, area.height() / kTwipsPerInch), QPageSize::Inch));
        return m_pdf;
    }

private:
    QPdfWriter m_pdf;
};

// The strip of a rug of many pieces as an image over the rug's extent alone, laid pick by pick
// straight into its pixels, at the resolution a vector file's images get (no finer than the
// picture, and within the pixel budget). Nothing when the rug has no extent.
struct StripLayer {
    QRectF twips;
    QImage image;
};

bool IsOpaque(const QImage& image) {
    const int width = image.width();
    for (int row = 0; row < image.height(); ++row) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(row));
        if (!std::all_of(line, line + width, [](QRgb pixel) { return qAlpha(pixel) == 255; }))
            return false;
    }
    return true;
}

std::optional<StripLayer> LayStripAsImage(RugDesign& design, const PreparedRug& rug,
                                          RenderView view, int dpi, RugTrace& trace,
                                          const DrawingStop* watch) {
    const auto box = RugExtent(rug, Placement(view));
    if (!box)
        return std::nullopt;
    StripLayer layer{QRectF(QPointF(box->left, box->top), QPointF(box->right, box->bottom)), {}};
    const QSizeF inches(layer.twips.width() / kTwipsPerInch, layer.twips.height() / kTwipsPerInch);
    const double area = std::max(1e-9, inches.width() * inches.height());
    const double layerDpi = std::min({static_cast<double>(dpi), ShapeBoxFiller::kLayerDpi,
                                      std::sqrt(kLargestPicturePixels / area) * 0.999});
    layer.image = QImage(std::max(1, static_cast<int>(std::lround(inches.width() * layerDpi))),
                         std::max(1, static_cast<int>(std::lround(inches.height() * layerDpi))),
                         QImage::Format_ARGB32_Premultiplied);
    if (layer.image.isNull())
        return std::nullopt;
    layer.image.fill(Qt::transparent);
    SetLogicalDpi(layer.image, layerDpi);
    PainterSurface strip(layer.image, layer.twips.topLeft());
    strip.AverageAreas(0);
    trace = TraceRug(design, rug, strip, Placement(view), watch);
    strip.Finish();
    // The picks cover the whole extent, as a rule: then the image needs no transparency, which
    // would double what the vector file holds of it and the time it takes to encode.
    if (!layer.image.hasAlphaChannel() || IsOpaque(layer.image))
        layer.image = layer.image.convertToFormat(QImage::Format_RGB32);
    return layer;
}

std::optional<std::string> WriteVector(VectorPage& page, RugDesign& design, const PreparedRug& rug,
                                       RenderView view, int dpi, std::optional<DrawingFault>& fault,
                                       const DrawingStop* watch) {
    const QRectF beforeSummary = DrawnBeforeSummary(design, rug, view, dpi);
    const QRectF rugArea = WithMargin(beforeSummary);
    // Decided before the strip is laid: a rug of more pieces than a vector file holds well as
    // shapes goes in as an image of its extent, laid straight into pixels.
    std::optional<StripLayer> layer;
    std::unique_ptr<BoxFiller> boxes;
    RugTrace trace;
    if (rug.estimatedPieces > ShapeBoxFiller::kMostShapes) {
        layer = LayStripAsImage(design, rug, view, dpi, trace, watch);
    } else {
        QImage scratch(1, 1, QImage::Format_RGB32);
        SetLogicalDpi(scratch, dpi);
        PainterSurface strip(scratch, rugArea.topLeft(),
                             std::make_unique<ShapeBoxFiller>(InPixels(rugArea, dpi), dpi));
        trace = TraceRug(design, rug, strip, Placement(view), watch);
        boxes = strip.ExchangeBoxes(BoxFiller::For(scratch));
    }
    if ((fault = trace.fault))
        return fault->text;

    const QRectF whole =
        view == RenderView::Design
            ? WithMargin(DrawnWithSummary(beforeSummary, design, rug, trace.lastRepeat, dpi))
            : rugArea;
    PainterSurface surface(page.Device(whole), whole.topLeft());
    DrawBeforeRug(design, surface, view);
    DrawRugOutline(rug, surface, Placement(view));
    if (layer)
        page.DrawStrip(surface, layer->twips, layer->image);
    if (boxes)
        surface.ExchangeBoxes(std::move(boxes));
    if (view == RenderView::Design)
        PrintSummary(surface, design, rug.schedule, trace.lastRepeat);
    if (auto problem = Finished(surface))
        return problem;
    return page.Close();
}

} // namespace

bool IsPictureKind(const QString& kind) {
    return kind == "png" || kind == "bmp" || kind == "svg" || kind == "pdf";
}

namespace {

// What keeps the picture from being made at all, found before anything is written: the
// resolution, or a design that cannot be drawn.
std::optional<PictureProblem> Refusal(const PreparedRug& rug, int dpi) {
    if (dpi < 1 || dpi > 2400)
        return PictureProblem{"the resolution must be from 1 to 2400 dots per inch"};
    if (rug.fault)
        return PictureProblem{rug.fault->text, true};
    return std::nullopt;
}

// Writes the picture of a design that can be drawn; `fault` is set when a repeat that shrinks to
// nothing is met, which only laying the strip finds.
std::optional<std::string> Write(QIODevice& device, const QString& kind, RugDesign& design,
                                 const PreparedRug& rug, RenderView view, int dpi,
                                 std::optional<DrawingFault>& fault, const DrawingStop* watch) {
    if (kind == "svg") {
        SvgPage page(device, dpi);
        return WriteVector(page, design, rug, view, dpi, fault, watch);
    }
    if (kind == "pdf") {
        PdfPage page(device, dpi);
        return WriteVector(page, design, rug, view, dpi, fault, watch);
    }
    return WriteRaster(device, kind == "png" ? "PNG" : "BMP", design, rug, view, dpi, fault, watch);
}

} // namespace

std::optional<PictureProblem> RenderDesignToDevice(RugDesign& design, RenderView view,
                                                   QIODevice& device, const QString& kind, int dpi,
                                                   const DrawingStop* watch) {
    if (!IsPictureKind(kind))
        return PictureProblem{"cannot make a picture of the kind " + kind.toStdString() +
                              "; the kinds are png, bmp, svg and pdf"};
    const PreparedRug rug = PrepareRug(design);
    if (auto refusal = Refusal(rug, dpi))
        return refusal;
    std::optional<DrawingFault> fault;
    if (auto failure = Write(device, kind, design, rug, view, dpi, fault, watch))
        return fault ? PictureProblem{fault->text, true} : PictureProblem{*failure};
    return std::nullopt;
}

std::optional<std::string> RenderDesignToFile(RugDesign& design, RenderView view,
                                              const QString& path, int dpi,
                                              const DrawingStop* watch) {
    const QString kind = QFileInfo(path).suffix().toLower();
    if (!IsPictureKind(kind))
        return "cannot tell the kind of picture from the name " + path.toStdString() +
               "; end it in .png, .bmp, .svg or .pdf";
    const PreparedRug rug = PrepareRug(design);
    if (auto refusal = Refusal(rug, dpi))
        return refusal->text;

    std::optional<DrawingFault> fault;
    const auto failure = WriteWholeFile(path, [&](QIODevice& file) {
        return Write(file, kind, design, rug, view, dpi, fault, watch);
    });
    if (!failure)
        return std::nullopt;
    return fault ? fault->text : NotWrittenText(path.toStdString(), *failure);
}

std::optional<PictureProblem> RenderWovenRugToDevice(RugDesign& design, const LoomSettings& loom,
                                                     QIODevice& device, const QString& kind,
                                                     int dpi, const DrawingStop* watch,
                                                     const ClothPictures* pictures,
                                                     bool bothSides) {
    if (kind != "png" && kind != "bmp")
        return PictureProblem{"the woven look is a picture of pixels: make it a png or bmp"};
    const PreparedRug rug = PrepareRug(design);
    if (auto refusal = Refusal(rug, dpi))
        return refusal;
    // A shwoosh that shrinks the repeats to nothing is found only by laying the strip.
    if (auto fault = TryDrawing(design, rug))
        return PictureProblem{fault->text, true};
    // At the rug's true size: an inch of rug is an inch of picture, `dpi` pixels.
    const DeviceTransform trueSize{rug.numbers.RugLength * kTwipsPerInch, 0, 0};
    const SurfaceBox box = *RugExtent(rug, trueSize);
    const QRectF area =
        WithMargin(QRectF(QPointF(box.left, box.top), QPointF(box.right, box.bottom)));
    // The back beside the face takes twice the pixels: known before either is drawn.
    const QRectF sidesArea(area.topLeft(),
                           QSizeF((bothSides ? 2 : 1) * area.width(), area.height()));
    if (auto refusal = BeyondPixelBudget(sidesArea, dpi))
        return PictureProblem{*refusal};
    const QSizeF pixels = InPixels(area, dpi);
    const RugViewFrame frame{QSize(static_cast<int>(std::ceil(pixels.width())),
                                   static_cast<int>(std::ceil(pixels.height()))),
                             1, static_cast<double>(dpi),
                             DeviceTransform{trueSize.Scale, trueSize.OriginX - area.left(),
                                             trueSize.OriginY - area.top()}};
    auto image = DrawWovenRugViewImage(design, rug, frame, loom, watch, nullptr, pictures);
    if (!image)
        return PictureProblem{StoppedFault().text};
    if (bothSides) {
        // The back beside the face, as the rug is turned over on the floor.
        const auto back =
            DrawWovenRugViewImage(design, rug, frame, loom, watch, nullptr, pictures, true);
        if (!back)
            return PictureProblem{StoppedFault().text};
        QImage sides(2 * image->width(), image->height(), QImage::Format_RGB32);
        if (sides.isNull())
            return PictureProblem{"the picture is too large to make"};
        QPainter painter(&sides);
        painter.drawImage(0, 0, *image);
        painter.drawImage(image->width(), 0, *back);
        painter.end();
        SetLogicalDpi(sides, dpi);
        image = std::move(sides);
    }
    if (auto failure = WritePixels(*image, device, kind == "png" ? "PNG" : "BMP"))
        return PictureProblem{*failure};
    return std::nullopt;
}

std::optional<std::string> RenderWovenRugToFile(RugDesign& design, const LoomSettings& loom,
                                                const QString& path, int dpi,
                                                const DrawingStop* watch,
                                                const ClothPictures* pictures, bool bothSides) {
    const QString kind = QFileInfo(path).suffix().toLower();
    std::optional<PictureProblem> refusal;
    const auto failure = WriteWholeFile(path, [&](QIODevice& file) -> std::optional<std::string> {
        refusal = RenderWovenRugToDevice(design, loom, file, kind, dpi, watch, pictures, bothSides);
        if (refusal)
            return refusal->text;
        return std::nullopt;
    });
    if (!failure)
        return std::nullopt;
    return refusal ? refusal->text : NotWrittenText(path.toStdString(), *failure);
}
