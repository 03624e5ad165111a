#include "boxfiller.h"

#include "qtdrawing.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <map>

namespace {

// The pixel boundary nearest to `edge`, a half rounding up, as the painter rounds a box's edges.
// The floor is taken by truncation, which needs no call into the math library: a rug hands over
// millions of edges. Edges far outside any image are held to a billion pixels first, which
// changes no pixel and keeps the conversion defined.
int NearestBoundary(double edge) {
    constexpr double kFar = 1e9;
    const double at = std::clamp(edge + 0.5, -kFar, kFar);
    const int truncated = static_cast<int>(at);
    return at < truncated ? truncated - 1 : truncated;
}

QRgb Argb(Rgb color) {
    return qRgb(RedOf(color), GreenOf(color), BlueOf(color));
}

} // namespace

std::unique_ptr<BoxFiller> BoxFiller::For(QPaintDevice& device) {
    if (device.devType() == QInternal::Image) {
        auto& image = static_cast<QImage&>(device);
        const QImage::Format format = image.format();
        if (format == QImage::Format_RGB32 || format == QImage::Format_ARGB32 ||
            format == QImage::Format_ARGB32_Premultiplied)
            return std::make_unique<RasterBoxFiller>(image, image.devicePixelRatio());
    }
    return std::make_unique<ShapeBoxFiller>(device);
}

RasterBoxFiller::RasterBoxFiller(QImage& image, double scale) : m_image(image), m_scale(scale) {}

bool RasterBoxFiller::CoversRows(double y1, double y2) const {
    const int first = std::max(NearestBoundary(std::min(y1, y2) * m_scale), 0);
    const int end = std::min(NearestBoundary(std::max(y1, y2) * m_scale), m_image.height());
    return first < end;
}

void RasterBoxFiller::StartPick(double y1, double y2) {
    m_y1 = y1;
    m_y2 = y2;
    m_firstRow = std::max(NearestBoundary(std::min(y1, y2) * m_scale), 0);
    m_endRow = std::min(NearestBoundary(std::max(y1, y2) * m_scale), m_image.height());
    // Taken afresh for every pick: asking the image for its pixels makes it its own, should a
    // copy of it have been taken since.
    if (m_firstRow < m_endRow) {
        m_pixels = reinterpret_cast<QRgb*>(m_image.bits());
        m_pixelsPerLine = m_image.bytesPerLine() / static_cast<qsizetype>(sizeof(QRgb));
    }
}

void RasterBoxFiller::FillColumns(double x1, double x2, Rgb color) {
    const int first = std::max(NearestBoundary(std::min(x1, x2) * m_scale), 0);
    const int end = std::min(NearestBoundary(std::max(x1, x2) * m_scale), m_image.width());
    if (first >= end)
        return;
    const QRgb pixel = Argb(color);
    for (int row = m_firstRow; row < m_endRow; ++row) {
        QRgb* line = m_pixels + row * m_pixelsPerLine;
        std::fill(line + first, line + end, pixel);
    }
}

void RasterBoxFiller::FillPick(double y1, double y2, const PickPiece* pieces, std::size_t count,
                               double originX, double perTwip) {
    if (y1 != m_y1 || y2 != m_y2)
        StartPick(y1, y2);
    if (m_firstRow >= m_endRow)
        return;
    // The same arithmetic as a box's edge, each edge once: rounding keeps the order of edges, so
    // the least of two rounded edges is the rounded least.
    const auto boundary = [&](float x) {
        return NearestBoundary(((x - originX) * perTwip) * m_scale);
    };
    float lastX = std::numeric_limits<float>::quiet_NaN();
    int lastBoundary = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const PickPiece& piece = pieces[i];
        const int from = piece.x1 == lastX ? lastBoundary : boundary(piece.x1);
        const int to = boundary(piece.x2);
        lastX = piece.x2;
        lastBoundary = to;
        const int first = std::max(std::min(from, to), 0);
        const int end = std::min(std::max(from, to), m_image.width());
        if (first >= end)
            continue;
        const QRgb pixel = Argb(piece.color);
        for (int row = m_firstRow; row < m_endRow; ++row) {
            QRgb* line = m_pixels + row * m_pixelsPerLine;
            std::fill(line + first, line + end, pixel);
        }
    }
}

ShapeBoxFiller::ShapeBoxFiller(QPaintDevice& device)
    : ShapeBoxFiller(QSizeF(device.width(), device.height()),
                     std::max(device.logicalDpiX(), device.logicalDpiY())) {}

ShapeBoxFiller::ShapeBoxFiller(QSizeF size, double dpi) : m_size(size), m_dpi(dpi) {}

void ShapeBoxFiller::Fill(double x1, double y1, double x2, double y2, Rgb color) {
    if (m_layerFiller) {
        m_layerFiller->Fill(x1, y1, x2, y2, color);
        return;
    }
    const QRectF rect = QRectF(QPointF(x1, y1), QPointF(x2, y2)).normalized();
    if (!m_shapes.empty()) {
        Shape& last = m_shapes.back();
        const bool samePick = last.rect.top() == rect.top() && last.rect.bottom() == rect.bottom();
        if (samePick && last.color == color &&
            (last.rect.right() == rect.left() || last.rect.left() == rect.right())) {
            last.rect = last.rect.united(rect);
            return;
        }
    }
    m_shapes.push_back({rect, color});
    if (m_shapes.size() > kMostShapes)
        StartLayer();
}

void ShapeBoxFiller::StartLayer() {
    // A rug too large for the layer at its resolution gets a coarser layer, never a refusal:
    // the vector file's own boxes would have been no smaller.
    const double pixels = std::max(1.0, m_size.width() * m_size.height());
    m_layerScale =
        std::min({1.0, kLayerDpi / m_dpi, std::sqrt(kLargestPicturePixels / pixels) * 0.999});
    m_layer = QImage(static_cast<int>(std::ceil(m_size.width() * m_layerScale)),
                     static_cast<int>(std::ceil(m_size.height() * m_layerScale)),
                     QImage::Format_ARGB32_Premultiplied);
    m_layer.fill(Qt::transparent);
    m_layerFiller = std::make_unique<RasterBoxFiller>(m_layer, m_layerScale);
    for (const Shape& shape : m_shapes)
        m_layerFiller->Fill(shape.rect.left(), shape.rect.top(), shape.rect.right(),
                            shape.rect.bottom(), shape.color);
    m_shapes.clear();
    m_shapes.shrink_to_fit();
}

void ShapeBoxFiller::Flush(QPainter& painter) {
    if (m_layerFiller) {
        painter.drawImage(QRectF(QPointF(0, 0), m_size), m_layer);
        m_layerFiller.reset();
        m_layer = QImage();
        return;
    }
    // SVG writes an element a shape, a third of a kilobyte each: there one path a color holds
    // them all. PDF writes rectangles tersest as they are.
    if (painter.paintEngine()->type() != QPaintEngine::SVG) {
        for (const Shape& shape : m_shapes)
            painter.fillRect(shape.rect, ToQColor(shape.color));
        m_shapes.clear();
        return;
    }
    std::map<Rgb, QPainterPath> paths;
    for (const Shape& shape : m_shapes)
        paths[shape.color].addRect(shape.rect);
    for (const auto& [color, path] : paths)
        painter.fillPath(path, ToQColor(color));
    m_shapes.clear();
}
