/*
 * Shows one rug in a scroll area, through a picture the size of the viewport and not of the whole
 * content. A change of design, style, zoom, size or scroll position ends in Redraw, which hands
 * copies of the state to m_job; the finished picture comes back to Drawn, and paintEvent only
 * copies it to the screen. The zoom is a factor on the height that fits the view, so the content's
 * size and the zoom's limit both follow from FitHeight. The scroll bars must be up to date before
 * Redraw, which reads the rug's place from them.
 */
#include "rugview.h"

#include "output/rugviewimage.h"
#include "twips.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace {

constexpr int kMargin = 12;            // logical pixels of white around the rug
constexpr double kMostPickPixels = 40; // the tallest a pick may be drawn
constexpr double kZoomStep = 1.25;
constexpr int kBusyAfterMs = 150;

} // namespace

RugView::RugView(QWidget* parent) : QAbstractScrollArea(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(QStringLiteral("Rug, large"));
    setToolTip(QStringLiteral("The rug, large: Ctrl and the wheel zoom, a drag moves it"));
    viewport()->setCursor(Qt::OpenHandCursor);
    m_busyTimer.setSingleShot(true);
    m_busyTimer.setInterval(kBusyAfterMs);
    connect(&m_busyTimer, &QTimer::timeout, this, [this] {
        m_showBusy = m_drawing;
        viewport()->update();
    });
}

RugView::~RugView() = default;

void RugView::Show(const RugDesign& design, std::shared_ptr<const PreparedRug> rug) {
    m_design = design;
    m_rug = std::move(rug);
    // A rug with fewer picks has taller ones and so a lower limit; the zoom is brought under it
    // before the scroll ranges are worked out from it.
    m_zoom = std::min(m_zoom, MostZoom());
    UpdateScrollBars();
    Redraw();
}

void RugView::SetStyle(RugStyle style, const LoomSettings& loom,
                       std::shared_ptr<const ClothPictures> pictures) {
    // The pictures are compared by pointer: another set with equal contents is still drawn anew.
    if (style == m_style && loom == m_loom && pictures == m_pictures)
        return;
    m_style = style;
    m_loom = loom;
    m_pictures = std::move(pictures);
    Redraw();
}

double RugView::FitHeight() const {
    // At 96 dpi a pixel is 15 twips, so a view 624 pixels wide leaves 600 between the margins, or
    // 9000 twips. The fitted scale is in twips too, and is divided back into pixels.
    const double twips = 1440 / LogicalDpi(*this); // a logical pixel
    return FitRug(*m_rug, 0, 0, std::max(1, viewport()->width() - 2 * kMargin) * twips,
                  std::max(1, viewport()->height() - 2 * kMargin) * twips)
               .Scale /
           twips;
}

double RugView::PickHeight(double rugHeight) const {
    // The 0 tells MostZoom that there is no pick to measure, which holds the zoom at 1.
    if (m_rug->fault)
        return 0;
    // A length of 60 at 8 picks per inch makes 480 picks; in a height of 600 pixels each is 1.25
    // tall. Counting at least one pick keeps the divisor from 0.
    return rugHeight / std::max(1.0, m_rug->numbers.RugLength * m_rug->numbers.PicksPerInch);
}

double RugView::MostZoom() const {
    const double fit = FitHeight();
    const double pick = PickHeight(fit);
    if (fit <= 0 || pick <= 0)
        return 1;
    // Picks 1.25 pixels tall at zoom 1 allow a zoom of 40 / 1.25 = 32. The result is at least 1
    // because ZoomTo clamps between 1 and this, and std::clamp needs its bounds in order.
    return std::max(1.0, kMostPickPixels / pick);
}

void RugView::ZoomIn() {
    ZoomTo(m_zoom * kZoomStep, QPointF(viewport()->width() / 2.0, viewport()->height() / 2.0));
}

void RugView::ZoomOut() {
    ZoomTo(m_zoom / kZoomStep, QPointF(viewport()->width() / 2.0, viewport()->height() / 2.0));
}

void RugView::Fit() {
    ZoomTo(1, QPointF());
}

void RugView::ZoomTo(double zoom, QPointF anchor) {
    zoom = std::clamp(zoom, 1.0, MostZoom());
    // A step against either limit comes out as the present zoom and costs no drawing.
    if (zoom == m_zoom)
        return;
    // The content point under the anchor stays under it.
    const QPointF content(horizontalScrollBar()->value() + anchor.x(),
                          verticalScrollBar()->value() + anchor.y());
    const double ratio = zoom / m_zoom;
    m_zoom = zoom;
    // The ranges come before the values: a scroll bar cuts a value to its range, and the old range
    // may be too short for the new place.
    UpdateScrollBars();
    // Scrolled to 100 with the anchor at 200, the content point is 300; a ratio of 1.25 takes it
    // to 375, so the bar goes to 175.
    horizontalScrollBar()->setValue(
        static_cast<int>(std::lround(content.x() * ratio - anchor.x())));
    verticalScrollBar()->setValue(static_cast<int>(std::lround(content.y() * ratio - anchor.y())));
    // Needed even after the bars are set: a bar whose value stays the same does not lead to
    // scrollContentsBy.
    Redraw();
}

QSize RugView::ContentSize() const {
    const double height = FitHeight() * m_zoom;
    // The width follows from the height by the rug's proportions; without an outline it is 0 and
    // the division is not made.
    const double width =
        m_rug->hasOutline ? height * m_rug->numbers.RugWidth / m_rug->numbers.RugLength : 0;
    const double pick = PickHeight(height);
    // The height has room for one pick more than the rug; Redraw moves the rug down by that same
    // pick.
    return {static_cast<int>(std::ceil(width)) + 2 * kMargin,
            static_cast<int>(std::ceil(height + pick)) + 2 * kMargin};
}

void RugView::UpdateScrollBars() {
    const QSize content = ContentSize();
    const QSize view = viewport()->size();
    // A shorter range can pull the bar's value back, which by itself leads through
    // scrollContentsBy to a Redraw.
    horizontalScrollBar()->setRange(0, std::max(0, content.width() - view.width()));
    verticalScrollBar()->setRange(0, std::max(0, content.height() - view.height()));
    horizontalScrollBar()->setPageStep(view.width());
    verticalScrollBar()->setPageStep(view.height());
    horizontalScrollBar()->setSingleStep(std::max(1, view.width() / 20));
    verticalScrollBar()->setSingleStep(std::max(1, view.height() / 20));
}

void RugView::Redraw() {
    m_job.Restart();
    const double dpi = LogicalDpi(*this);
    const double twipsPerPixel = 1440 / dpi;
    const double height = FitHeight() * m_zoom;
    const double pick = PickHeight(height);
    RugViewFrame frame;
    frame.size = viewport()->size();
    frame.devicePixelRatio = devicePixelRatioF();
    frame.logicalDpi = dpi;
    // The large view is the one the weaver waits for: its rug is averaged on every core.
    frame.cores = 0;
    // A rug smaller than the view stands in its middle; a larger one scrolls.
    const QSize room = viewport()->size() - ContentSize();
    // In a view 800 pixels wide, a content of 624 leaves 88 on each side; with the margin the rug
    // starts at pixel 100, or 1500 twips at 96 dpi.
    const double left = std::max(0, room.width()) / 2.0;
    const double top = std::max(0, room.height()) / 2.0;
    frame.transform = {height * twipsPerPixel,
                       (left + kMargin - horizontalScrollBar()->value()) * twipsPerPixel,
                       (top + kMargin + pick - verticalScrollBar()->value()) * twipsPerPixel};
    m_drawing = true;
    // Starting the timer again begins its wait anew, so a quick run of requests, as in a drag,
    // does not bring up the note. A note already up stays until a picture arrives.
    m_busyTimer.start();
    // The worker gets copies because the members may change while it draws; the copied shared
    // pointers keep the rug and the pictures alive until it is done.
    m_job.Run(
        [design = m_design, rug = m_rug, frame, style = m_style, loom = m_loom,
         pictures = m_pictures](const DrawingStop& stop) {
            return DrawRugStyleImage(style, design, *rug, frame, loom, &stop, nullptr,
                                     pictures.get());
        },
        [this](const QImage& picture) { Drawn(picture); });
}

void RugView::Drawn(const QImage& picture) {
    m_picture = picture;
    m_drawing = false;
    m_showBusy = false;
    m_busyTimer.stop();
    viewport()->update();
    emit drawn();
}

bool RugView::ClothTooSmall() const {
    // Measured in the screen's own pixels: a pick of 1.5 logical pixels counts as 3 at a device
    // pixel ratio of 2.
    return m_style == RugStyle::Woven && !m_rug->fault &&
           PickHeight(FitHeight() * m_zoom) * devicePixelRatioF() < kFlattestWovenPick;
}

void RugView::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), Qt::white);
    // While a drawing is under way this is still the previous picture; before the first one it is
    // null and the view stays white.
    painter.drawImage(QPoint(0, 0), m_picture);
    // A note in the corner: the drawing under way, or why the woven look is drawn flat.
    const QString note = m_showBusy        ? QStringLiteral("Drawing...")
                         : ClothTooSmall() ? QStringLiteral("Zoom in to see the cloth")
                                           : QString();
    if (!note.isEmpty()) {
        const QRect box = painter.fontMetrics().boundingRect(note).adjusted(-6, -3, 6, 3);
        const QRect place(QPoint(8, 8), box.size());
        painter.fillRect(place, QColor(255, 255, 200));
        painter.drawText(place, Qt::AlignCenter, note);
    }
}

void RugView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // A larger view makes the fitted rug and its picks taller, which lowers the limit of the zoom.
    m_zoom = std::min(m_zoom, MostZoom());
    UpdateScrollBars();
    Redraw();
}

void RugView::scrollContentsBy(int, int) {
    // The picture holds only the part in view, so a scroll needs a new drawing and not a shift of
    // the old one.
    Redraw();
}

void RugView::wheelEvent(QWheelEvent* event) {
    if (!(event->modifiers() & Qt::ControlModifier)) {
        QAbstractScrollArea::wheelEvent(event);
        return;
    }
    // A usual wheel notch is 120, a factor of 1.25; a finer wheel's half notch gives about 1.118,
    // and two of them make the same whole step.
    const double steps = event->angleDelta().y() / 120.0;
    ZoomTo(m_zoom * std::pow(kZoomStep, steps), event->position());
    event->accept();
}

void RugView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    m_dragging = true;
    m_dragFrom = event->position().toPoint();
    viewport()->setCursor(Qt::ClosedHandCursor);
}

void RugView::mouseMoveEvent(QMouseEvent* event) {
    if (!m_dragging)
        return;
    const QPoint at = event->position().toPoint();
    const QPoint moved = at - m_dragFrom;
    // Moved along with the pointer, so that each event scrolls by its own distance only; after a
    // pull past the end of a bar, turning back scrolls at once.
    m_dragFrom = at;
    horizontalScrollBar()->setValue(horizontalScrollBar()->value() - moved.x());
    verticalScrollBar()->setValue(verticalScrollBar()->value() - moved.y());
}

void RugView::mouseReleaseEvent(QMouseEvent*) {
    m_dragging = false;
    viewport()->setCursor(Qt::OpenHandCursor);
}

void RugView::keyPressEvent(QKeyEvent* event) {
    QScrollBar* bar = nullptr;
    int sign = 1;
    // Left and Up only turn the sign, then fall through to the bar they share with Right and Down.
    switch (event->key()) {
    case Qt::Key_Left:
        sign = -1;
        [[fallthrough]];
    case Qt::Key_Right:
        bar = horizontalScrollBar();
        break;
    case Qt::Key_Up:
        sign = -1;
        [[fallthrough]];
    case Qt::Key_Down:
        bar = verticalScrollBar();
        break;
    default:
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    bar->setValue(bar->value() + sign * bar->singleStep());
}
