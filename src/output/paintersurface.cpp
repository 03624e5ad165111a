/*
 * Turns drawing calls given in twips into output on a Qt paint device, by two routes. Text,
 * outlines and pictures go through a QPainter begun on demand; filled boxes and whole picks go to
 * a box filler, or to an averager that works on an image's pixels directly. The routes take turns:
 * Painter() completes the averager's rows and flushes held boxes before it draws, and the direct
 * pixel paths end the painter before they write. Finish() closes both and tells whether the
 * painter failed since the last Finish().
 */
#include "paintersurface.h"

#include "qtdrawing.h"

#include <QPaintDevice>
#include <algorithm>
#include <cmath>
#include <limits>

PainterSurface::PainterSurface(QPaintDevice& device, QPointF origin)
    : PainterSurface(device, origin, BoxFiller::For(device)) {}

// The scales come from the logical resolution: at 96 dots an inch and 1440 twips an inch, a pixel
// spans 15 twips. m_metrics is built from m_font, so m_font must stay declared ahead of it.
PainterSurface::PainterSurface(QPaintDevice& device, QPointF origin,
                               std::unique_ptr<BoxFiller> boxes)
    : m_device(device), m_origin(origin), m_pixelsPerTwipX(device.logicalDpiX() / kTwipsPerInch),
      m_pixelsPerTwipY(device.logicalDpiY() / kTwipsPerInch), m_boxes(std::move(boxes)),
      m_font(DesignFont()), m_metrics(m_font, &device) {
    // Null for a filler of another kind, which sends boxes through the virtual calls and turns
    // whole picks away.
    m_raster = dynamic_cast<RasterBoxFiller*>(m_boxes.get());
}

// After the swap the parameter holds the old filler, which goes back to the caller unflushed. What
// was derived from the old filler, the raster pointer and the hidden pick, has to be renewed with
// it.
std::unique_ptr<BoxFiller> PainterSurface::ExchangeBoxes(std::unique_ptr<BoxFiller> boxes) {
    std::swap(m_boxes, boxes);
    m_raster = dynamic_cast<RasterBoxFiller*>(m_boxes.get());
    // NaN equals nothing, itself included, so no box is passed over until a filler has reported a
    // hidden pick again.
    m_hiddenPickY1 = m_hiddenPickY2 = std::numeric_limits<float>::quiet_NaN();
    return boxes;
}

PainterSurface::~PainterSurface() {
    Finish();
}

bool PainterSurface::Finish() {
    // Called only for its effect: it begins a painter if there is none and flushes the held boxes,
    // which would otherwise miss the output.
    if (m_boxes->HoldsBoxes())
        Painter();
    EndPainter();
    if (m_averager)
        m_averager->Finish();
    m_boxes->Restart();
    m_hiddenPickY1 = m_hiddenPickY2 = std::numeric_limits<float>::quiet_NaN();
    // A failure is reported once and then forgotten, so the surface can be drawn on again.
    const bool ok = !m_failed;
    m_failed = false;
    return ok;
}

void PainterSurface::EndPainter() {
    if (!m_painter)
        return;
    // Kept in m_failed rather than returned, since the painter is also ended in the middle of a
    // drawing.
    if (!m_painter->end())
        m_failed = true;
    m_painter.reset();
}

QPainter& PainterSurface::Painter() {
    // The rows of the strip still held go into the image before a painter draws over it.
    if (m_averager && !m_painter)
        m_averager->Finish();
    // A painter that failed to begin is kept too, inactive, so that begin is not tried again at
    // each drawing. The font is set here because a new painter knows nothing of m_font.
    if (!m_painter) {
        m_painter = std::make_unique<QPainter>();
        if (!m_painter->begin(&m_device))
            m_failed = true;
        m_painter->setFont(m_font);
        // A picture of the rug in a PDF keeps its pixels exactly: a lossy encoding would blur
        // the fine stripes of the picks and shift their colors.
        m_painter->setRenderHint(QPainter::LosslessImageRendering);
    }
    if (m_painter->isActive())
        m_boxes->Flush(*m_painter);
    return *m_painter;
}

// With the origin at x = 1440 and 15 twips a pixel, x = 2880 lands on pixel 96.
QPointF PainterSurface::ToDevice(float x, float y) const {
    return {(x - m_origin.x()) * m_pixelsPerTwipX, (y - m_origin.y()) * m_pixelsPerTwipY};
}

QRectF PainterSurface::DeviceRect(float x1, float y1, float x2, float y2) const {
    return QRectF(ToDevice(x1, y1), ToDevice(x2, y2)).normalized();
}

void PainterSurface::Extend(const QRectF& twips) {
    ExtendBy(static_cast<float>(twips.left()), static_cast<float>(twips.top()),
             static_cast<float>(twips.right()), static_cast<float>(twips.bottom()));
}

void PainterSurface::ExtendBy(float x1, float y1, float x2, float y2) {
    if (!m_trackBounds)
        return;
    if (x1 > x2)
        std::swap(x1, x2);
    if (y1 > y2)
        std::swap(y1, y2);
    // The four tests stand apart, without else: the first box after a Clear has to set both left
    // and right, and both top and bottom.
    if (x1 < m_left)
        m_left = x1;
    if (x2 > m_right)
        m_right = x2;
    if (y1 < m_top)
        m_top = y1;
    if (y2 > m_bottom)
        m_bottom = y2;
}

QRectF PainterSurface::DrawnBounds() const {
    // Strictly greater, so an upright line, whose left equals its right, still counts as drawn.
    if (m_left > m_right)
        return {};
    return QRectF(QPointF(m_left, m_top), QPointF(m_right, m_bottom));
}

// Held boxes are flushed by Painter() first and so end up under the white. Font and color stay as
// they were.
void PainterSurface::Clear() {
    Painter().fillRect(QRectF(0, 0, m_device.width(), m_device.height()), Qt::white);
    m_x = 0;
    m_y = 0;
    m_left = m_top = std::numeric_limits<float>::max();
    m_right = m_bottom = std::numeric_limits<float>::lowest();
}

// The current position is the top left of the text, while drawText wants the baseline, hence the
// added ascent. The advance is measured in device units and turned back into twips, so that the
// next text follows on directly.
void PainterSurface::PrintText(std::string_view text) {
    const QString shown = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    const QFontMetricsF& metrics = m_metrics;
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
    return static_cast<float>(m_metrics.height() / m_pixelsPerTwipY);
}

void PainterSurface::SetFontSize(float points) {
    m_font.setPointSizeF(points);
    FontChanged();
}

void PainterSurface::SetItalic(bool italic) {
    m_font.setItalic(italic);
    FontChanged();
}

// Metrics are tied to the font they were made from and must be renewed with it. Without a painter
// nothing more is needed, as Painter() sets the font when it begins one.
void PainterSurface::FontChanged() {
    m_metrics = QFontMetricsF(m_font, &m_device);
    if (m_painter)
        m_painter->setFont(m_font);
}

void PainterSurface::BoxOutline(float x1, float y1, float x2, float y2) {
    QPainter& painter = Painter();
    // Width 0 is Qt's cosmetic pen, one pixel wide at any scale.
    painter.setPen(QPen(ToQColor(m_foreColor), 0));
    painter.setBrush(Qt::NoBrush);
    const QRectF rect = DeviceRect(x1, y1, x2, y2);
    // A box without width or height is drawn as a plain line between its corners.
    if (rect.width() == 0 || rect.height() == 0)
        painter.drawLine(ToDevice(x1, y1), ToDevice(x2, y2));
    else
        painter.drawRect(rect);
    Extend(QRectF(QPointF(x1, y1), QPointF(x2, y2)).normalized());
}

// True is the cautious answer, costing only time. The averager is asked in twips, since it was
// given the origin and scale; the raster filler is asked in device rows.
bool PainterSurface::ShowsBoxesBetween(float y1, float y2) const {
    // Bounds want every box; other fillers keep shapes that may be drawn at any size.
    if (!m_raster || m_trackBounds)
        return true;
    if (m_averager)
        return m_averager->ShowsPick(y1, y2);
    return m_raster->CoversRows((y1 - m_origin.y()) * m_pixelsPerTwipY,
                                (y2 - m_origin.y()) * m_pixelsPerTwipY);
}

void PainterSurface::DrawPicture(const QRectF& twips, const QImage& picture) {
    Painter().drawImage(OnDevice(twips), picture);
    Extend(twips);
}

QRectF PainterSurface::OnDevice(const QRectF& twips) const {
    return DeviceRect(static_cast<float>(twips.left()), static_cast<float>(twips.top()),
                      static_cast<float>(twips.right()), static_cast<float>(twips.bottom()));
}

void PainterSurface::AverageAreas(std::size_t cores) {
    // The device type is tested before the cast to QImage; on any other device the call changes
    // nothing.
    if (m_raster && m_device.devType() == QInternal::Image) {
        // The averager keeps the pointer taken here, so the image must hold on to the same pixel
        // memory for as long as the averager writes.
        auto& image = static_cast<QImage&>(m_device);
        // The averager writes the image's words itself: 32 bits a pixel, rows apart by whole words.
        const PixelRows rows{reinterpret_cast<std::uint32_t*>(image.bits()), image.width(),
                             image.height(), image.bytesPerLine() / 4};
        const PicturePlace place{m_origin.x(), m_origin.y(), m_pixelsPerTwipX, m_pixelsPerTwipY,
                                 image.devicePixelRatio()};
        m_averager = std::make_unique<PickAverager>(rows, place, cores);
    }
}

// Null tells the caller to send the boxes one by one through FilledBox, which alone extends the
// bounds.
PickConsumer* PainterSurface::TakesPicks() {
    if (!m_raster || m_trackBounds)
        return nullptr;
    return this;
}

// m_raster is used untested further down, relying on TakesPicks having offered this surface only
// while it was set. Rows are converted here, but the pieces stay in twips and FillPick gets the
// origin and scale for them.
void PainterSurface::TakePick(float y1, float y2, const PickPiece* pieces, std::size_t count) {
    // Pixels written into the image directly must not meet a painter's own drawing of it.
    if (m_painter)
        EndPainter();
    if (m_averager) {
        m_averager->TakePick(y1, y2, pieces, count);
        return;
    }
    const double deviceY1 = (y1 - m_origin.y()) * m_pixelsPerTwipY;
    const double deviceY2 = (y2 - m_origin.y()) * m_pixelsPerTwipY;
    m_raster->FillPick(deviceY1, deviceY2, pieces, count, m_origin.x(), m_pixelsPerTwipX);
}

// An empty list means that the strip cannot be split into bands.
std::vector<PickConsumer*> PainterSurface::Bands(float top, float bottom) {
    if (!m_averager)
        return {};
    // The bands write the image's pixels from threads of their own, with no painter on it.
    EndPainter();
    return m_averager->Bands(top, bottom);
}

void PainterSurface::FilledBox(float x1, float y1, float x2, float y2, Rgb color) {
    // Exact comparison is enough, as the boxes of one pick share the same y1 and y2. While bounds
    // are tracked the shortcut is off, because even a box that shows no pixel has to extend them.
    if (y1 == m_hiddenPickY1 && y2 == m_hiddenPickY2 && !m_trackBounds)
        return;
    if (m_trackBounds)
        ExtendBy(x1, y1, x2, y2);
    const double dx1 = (x1 - m_origin.x()) * m_pixelsPerTwipX;
    const double dy1 = (y1 - m_origin.y()) * m_pixelsPerTwipY;
    const double dx2 = (x2 - m_origin.x()) * m_pixelsPerTwipX;
    const double dy2 = (y2 - m_origin.y()) * m_pixelsPerTwipY;
    if (m_raster) {
        // Pixels written into the image directly must not meet a painter's own drawing of it.
        if (m_painter)
            EndPainter();
        m_raster->Fill(dx1, dy1, dx2, dy2, color);
        if (!m_raster->PickCoversRows()) {
            m_hiddenPickY1 = y1;
            m_hiddenPickY2 = y2;
        }
        return;
    }
    // The filler may hold the box until Painter() flushes it, which keeps it beneath any text or
    // outline drawn later.
    m_boxes->Fill(dx1, dy1, dx2, dy2, color);
    if (!m_boxes->PickCoversRows()) {
        m_hiddenPickY1 = y1;
        m_hiddenPickY2 = y2;
    }
}
