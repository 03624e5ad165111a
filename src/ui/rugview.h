#pragma once

#include "drawingjob.h"
#include "engine/trace/drawrug.h"
#include "model/rugdesign.h"
#include "output/wovenimage.h"

#include <QAbstractScrollArea>
#include <QImage>
#include <QPoint>
#include <QTimer>
#include <memory>

// The rug alone, large: drawn to fill the view and drawn afresh at every size and zoom at the
// screen's own resolution, never a scaled picture. Zoom with Ctrl and the wheel, ZoomIn, ZoomOut
// and Fit, as far in as one pick 40 pixels tall; pan with a drag, the scroll bars or the arrow
// keys. The drawing runs on a worker thread: a newer request stops the one in progress, and the
// view says that it is drawing when that takes longer than a moment.
class RugView final : public QAbstractScrollArea {
    Q_OBJECT

public:
    explicit RugView(QWidget* parent = nullptr);
    ~RugView() override;

    // Draws the design anew (a copy of it: the design may change meanwhile); `rug` is the design
    // prepared.
    void Show(const RugDesign& design, std::shared_ptr<const PreparedRug> rug);

    // Draws the rug flat or as cloth woven on `loom`, its strips laid from the fabrics'
    // `pictures` where they have them.
    void SetStyle(RugStyle style, const LoomSettings& loom,
                  std::shared_ptr<const ClothPictures> pictures = nullptr);

    void ZoomIn();
    void ZoomOut();
    void Fit();
    double Zoom() const { return m_zoom; }

    // Whether a drawing is under way; `drawn` is emitted when one has been shown.
    bool IsDrawing() const { return m_drawing; }
    // The picture shown now.
    const QImage& Picture() const { return m_picture; }
    // Whether the woven look is asked for where a pick is too thin to show cloth: the rug is
    // drawn flat, and the view says to zoom in.
    bool ClothTooSmall() const;

signals:
    void drawn();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The rug's height, in logical pixels, that fits the view at zoom 1, and that of one pick.
    double FitHeight() const;
    double PickHeight(double rugHeight) const;
    double MostZoom() const;
    // Sets the zoom, keeping the rug's point under `anchor` (view pixels) where it is.
    void ZoomTo(double zoom, QPointF anchor);
    // The rug with its margins at the zoom, in logical pixels.
    QSize ContentSize() const;
    void UpdateScrollBars();
    void Redraw();
    void Drawn(const QImage& picture);

    RugDesign m_design;
    RugStyle m_style = RugStyle::Flat;
    LoomSettings m_loom;
    std::shared_ptr<const ClothPictures> m_pictures;
    std::shared_ptr<const PreparedRug> m_rug = std::make_shared<const PreparedRug>();
    double m_zoom = 1;
    QImage m_picture;
    bool m_drawing = false;
    bool m_showBusy = false;
    QTimer m_busyTimer;
    DrawingJob m_job{*this, 2};
    QPoint m_dragFrom;
    bool m_dragging = false;
};
