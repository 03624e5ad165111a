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

PainterSurface::PainterSurface(QPaintDevice& device, QPointF origin)
    : m_device(device), m_origin(origin), m_pixelsPerTwipX(device.logicalDpiX() / kTwipsPerInch),
      m_pixelsPerTwipY(device.logicalDpiY() / kTwipsPerInch), m_font(DesignFont()) {}

PainterSurface::~PainterSurface() {
    Finish();
}

bool PainterSurface::Finish() {
    if (m_painter) {
        if (!m_painter->end())
            m_failed = true;
        m_painter.reset();
    }
    const bool ok = !m_failed;
    m_failed = false;
    return ok;
}

QPainter& PainterSurface::Painter() {
    if (!m_painter) {
        m_painter = std::make_unique<QPainter>();
        if (!m_painter->begin(&m_device))
            m_failed = true;
        m_painter->setFont(m_font);
    }
    return *m_painter;
}

QPointF PainterSurface::ToDevice(float x, float y) const {
    return {(x - m_origin.x()) * m_pixelsPerTwipX, (y - m_origin.y()) * m_pixelsPerTwipY};
}

QRectF PainterSurface::DeviceRect(float x1, float y1, float x2, float y2) const {
    return QRectF(ToDevice(x1, y1), ToDevice(x2, y2)).normalized();
}

void PainterSurface::Extend(const QRectF& twips) {
    m_bounds = m_bounds.isNull() ? twips : m_bounds.united(twips);
}

void PainterSurface::Clear() {
    Painter().fillRect(QRectF(0, 0, m_device.width(), m_device.height()), Qt::white);
    m_x = 0;
    m_y = 0;
    m_bounds = QRectF();
}

void PainterSurface::PrintText(std::string_view text) {
    const QString shown = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    const QFontMetricsF metrics(m_font, &m_device);
    const QPointF topLeft = ToDevice(m_x, m_y);
    QPainter& painter = Painter();
    painter.setPen(ToQColor(m_foreColor));
    painter.drawText(QPointF(topLeft.x(), topLeft.y() + metrics.ascent()), shown);
    const auto width = static_cast<float>(metrics.horizontalAdvance(shown) / m_pixelsPerTwipX);
    Extend(QRectF(m_x, m_y, width, LineHeight()));
    m_x += width;
}

void PainterSurface::EndLine() {
    m_x = 0;
    m_y += LineHeight();
}

float PainterSurface::LineHeight() const {
    return static_cast<float>(QFontMetricsF(m_font, &m_device).height() / m_pixelsPerTwipY);
}

void PainterSurface::SetFontSize(float points) {
    m_font.setPointSizeF(points);
    if (m_painter)
        m_painter->setFont(m_font);
}

void PainterSurface::SetItalic(bool italic) {
    m_font.setItalic(italic);
    if (m_painter)
        m_painter->setFont(m_font);
}

void PainterSurface::BoxOutline(float x1, float y1, float x2, float y2) {
    QPainter& painter = Painter();
    painter.setPen(QPen(ToQColor(m_foreColor), 0));
    painter.setBrush(Qt::NoBrush);
    const QRectF rect = DeviceRect(x1, y1, x2, y2);
    if (rect.width() == 0 || rect.height() == 0)
        painter.drawLine(ToDevice(x1, y1), ToDevice(x2, y2));
    else
        painter.drawRect(rect);
    Extend(QRectF(QPointF(x1, y1), QPointF(x2, y2)).normalized());
}

void PainterSurface::FilledBox(float x1, float y1, float x2, float y2, Rgb color) {
    Painter().fillRect(DeviceRect(x1, y1, x2, y2), ToQColor(color));
    Extend(QRectF(QPointF(x1, y1), QPointF(x2, y2)).normalized());
}
