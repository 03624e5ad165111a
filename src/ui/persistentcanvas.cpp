#include "persistentcanvas.h"

#include "twips.h"

#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

PersistentCanvas::PersistentCanvas(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The image grows with the widget when it is laid out: a hidden picture box never fills a
    // screen's worth of pixels, and the window's is made once at its size.
    EnsureImageCovers(QSize(1, 1));
}

DrawingSurface& PersistentCanvas::Surface() {
    EnsureImageCovers(size());
    return *m_surface;
}

const QImage& PersistentCanvas::Present() {
    m_surface->Finish();
    update();
    return m_image;
}

std::function<QImage()> PersistentCanvas::BlankImageMaker() const {
    return [size = m_image.size(), format = m_image.format(), ratio = m_image.devicePixelRatio(),
            dotsX = m_image.dotsPerMeterX(), dotsY = m_image.dotsPerMeterY()] {
        QImage blank(size, format);
        blank.fill(Qt::white);
        blank.setDevicePixelRatio(ratio);
        blank.setDotsPerMeterX(dotsX);
        blank.setDotsPerMeterY(dotsY);
        return blank;
    };
}

void PersistentCanvas::Adopt(const QImage& picture) {
    m_surface->Finish();
    // The canvas may have grown meanwhile: the picture covers what it covers, white beyond.
    m_image.fill(Qt::white);
    {
        QPainter painter(&m_image);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(QPoint(0, 0), picture);
    }
    update();
}

QImage PersistentCanvas::Snapshot(QSize logicalSize) {
    Present();
    const qreal ratio = m_image.devicePixelRatio();
    return m_image.copy(0, 0, static_cast<int>(std::ceil(logicalSize.width() * ratio)),
                        static_cast<int>(std::ceil(logicalSize.height() * ratio)));
}

QSize PersistentCanvas::CoverTwips(std::optional<std::pair<double, double>> farCorner) {
    if (!farCorner)
        return {};
    // A picture wider or taller than this is beyond what a bitmap file is good for.
    constexpr int kLargestSide = 16384;
    constexpr double kMarginTwips = 200;
    const double dpi = LogicalDpi(*this);
    const QSize wanted(
        std::min(TwipsToPixels(farCorner->first + kMarginTwips, dpi), kLargestSide),
        std::min(TwipsToPixels(farCorner->second + kMarginTwips, dpi), kLargestSide));
    EnsureImageCovers(wanted);
    return wanted;
}

void PersistentCanvas::paintEvent(QPaintEvent* event) {
    m_surface->Finish();
    QPainter painter(this);
    painter.setClipRegion(event->region());
    painter.drawImage(QPointF(0, 0), m_image);
}

void PersistentCanvas::resizeEvent(QResizeEvent* event) {
    EnsureImageCovers(size());
    QWidget::resizeEvent(event);
}

void PersistentCanvas::EnsureImageCovers(QSize logicalSize) {
    const qreal ratio = devicePixelRatioF();
    const QSize wanted(static_cast<int>(std::ceil(logicalSize.width() * ratio)),
                       static_cast<int>(std::ceil(logicalSize.height() * ratio)));
    if (!m_image.isNull() && m_image.width() >= wanted.width() &&
        m_image.height() >= wanted.height())
        return;

    QImage grown(wanted.expandedTo(m_image.size()), QImage::Format_RGB32);
    grown.fill(Qt::white);
    grown.setDevicePixelRatio(ratio);
    SetLogicalDpi(grown, LogicalDpi(*this));

    if (m_surface)
        m_surface->Finish();
    if (!m_image.isNull()) {
        QPainter painter(&grown);
        painter.drawImage(QPoint(0, 0), m_image);
    }
    // The surface keeps its place and font across the new image: it draws on this member.
    m_image = grown;
    if (!m_surface)
        m_surface = std::make_unique<PainterSurface>(m_image);
}
