#include "paintersurface.h"

#include <QFontMetricsF>
#include <QPaintDevice>

namespace {

constexpr double kTwipsPerInch = 1440;

} // namespace

QColor ToQColor(Rgb color) {
    return QColor(RedOf(color), GreenOf(color), BlueOf(color));
}

QFont DesignFont(float points, bool italic) {
    QFont font(QStringLiteral("Times New Roman"));
    font.setPointSizeF(points);
    font.setItalic(italic);
    return font;
}

PainterSurface::PainterSurface(QPainter& painter)
    : m_painter(painter), m_pixelsPerTwipX(painter.device()->logicalDpiX() / kTwipsPerInch),
      m_pixelsPerTwipY(painter.device()->logicalDpiY() / kTwipsPerInch), m_font(DesignFont()) {
    m_painter.setFont(m_font);
}

QPointF PainterSurface::ToDevice(float x, float y) const {
    return {x * m_pixelsPerTwipX, y * m_pixelsPerTwipY};
}

QRectF PainterSurface::DeviceRect(float x1, float y1, float x2, float y2) const {
    return QRectF(ToDevice(x1, y1), ToDevice(x2, y2)).normalized();
}

void PainterSurface::Extend(const QRectF& twips) {
    m_bounds = m_bounds.isNull() ? twips : m_bounds.united(twips);
}

void PainterSurface::Clear() {
    m_painter.save();
    m_painter.resetTransform();
    const QPaintDevice* device = m_painter.device();
    m_painter.fillRect(QRectF(0, 0, device->width(), device->height()), Qt::white);
    m_painter.restore();
    m_x = 0;
    m_y = 0;
    m_bounds = QRectF();
}

void PainterSurface::PrintText(std::string_view text) {
    const QString shown = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    const QFontMetricsF metrics(m_font, m_painter.device());
    const QPointF topLeft = ToDevice(m_x, m_y);
    m_painter.setPen(ToQColor(m_foreColor));
    m_painter.drawText(QPointF(topLeft.x(), topLeft.y() + metrics.ascent()), shown);
    const auto width = static_cast<float>(metrics.horizontalAdvance(shown) / m_pixelsPerTwipX);
    Extend(QRectF(m_x, m_y, width, LineHeight()));
    m_x += width;
}

void PainterSurface::EndLine() {
    m_x = 0;
    m_y += LineHeight();
}

float PainterSurface::LineHeight() const {
    return static_cast<float>(QFontMetricsF(m_font, m_painter.device()).height() /
                              m_pixelsPerTwipY);
}

void PainterSurface::SetFontSize(float points) {
    m_font.setPointSizeF(points);
    m_painter.setFont(m_font);
}

void PainterSurface::SetItalic(bool italic) {
    m_font.setItalic(italic);
    m_painter.setFont(m_font);
}

void PainterSurface::BoxOutline(float x1, float y1, float x2, float y2) {
    m_painter.setPen(QPen(ToQColor(m_foreColor), 0));
    m_painter.setBrush(Qt::NoBrush);
    const QRectF rect = DeviceRect(x1, y1, x2, y2);
    if (rect.width() == 0 || rect.height() == 0)
        m_painter.drawLine(QPointF(x1 * m_pixelsPerTwipX, y1 * m_pixelsPerTwipY),
                           QPointF(x2 * m_pixelsPerTwipX, y2 * m_pixelsPerTwipY));
    else
        m_painter.drawRect(rect);
    Extend(QRectF(QPointF(x1, y1), QPointF(x2, y2)).normalized());
}

void PainterSurface::FilledBox(float x1, float y1, float x2, float y2, Rgb color) {
    m_painter.fillRect(DeviceRect(x1, y1, x2, y2), ToQColor(color));
    Extend(QRectF(QPointF(x1, y1), QPointF(x2, y2)).normalized());
}
