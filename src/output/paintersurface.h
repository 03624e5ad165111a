#pragma once

#include "boxfiller.h"
#include "engine/trace/drawingsurface.h"
#include "engine/trace/pickaverager.h"
#include "qtdrawing.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPointF>
#include <QRectF>
#include <limits>
#include <memory>

// The drawing surface over any Qt paint device: the window's image, a printer page, an image
// file, SVG, PDF. Twips become device units through the device's logical resolution; text is
// "Times New Roman" (or the font that fontconfig puts in its place) at the size and slant last
// set. A painter is begun on the device at the first drawing and ended by Finish(), so that a
// persistent image can be shown or saved between drawings while the surface keeps its current
// position and font.
class PainterSurface final : public DrawingSurface, private PickConsumer {
public:
    // `origin` is the point, in twips, that lands on the device's top-left corner.
    explicit PainterSurface(QPaintDevice& device, QPointF origin = {});
    // With the filler that takes the filled boxes, in place of the one that suits the device.
    PainterSurface(QPaintDevice& device, QPointF origin, std::unique_ptr<BoxFiller> boxes);
    ~PainterSurface() override;
    PainterSurface(const PainterSurface&) = delete;
    PainterSurface& operator=(const PainterSurface&) = delete;

    // Ends the painter, which completes the device's output (a printer sends its document).
    // False when the device could not be drawn on or completed.
    bool Finish();

    // Puts `boxes` in place of the filler and gives the one it held, with any boxes still in it:
    // boxes laid aside this way are drawn where the next drawing or Finish would draw them.
    std::unique_ptr<BoxFiller> ExchangeBoxes(std::unique_ptr<BoxFiller> boxes);

    // From now on, the strip's picks are put into an image as the eye sees them from afar, each
    // pixel the colors under it by their areas (AreaAverager), rather than sampled; other
    // devices keep the exact boxes. A rug of many pieces is averaged on up to `cores` cores at
    // once (0: every core the machine has).
    void AverageAreas(std::size_t cores = 1);
    // From now on, keeps the bounds of everything drawn, for DrawnBounds. A drawing that only
    // shows is spared the cost: every box of a rug would pass through it.
    void TrackBounds() { m_trackBounds = true; }

    // Everything drawn since the last Clear while bounds are tracked, in twips, including the
    // full line height of texts.
    QRectF DrawnBounds() const;

    void Clear() override;
    float CurrentX() const override { return m_x; }
    float CurrentY() const override { return m_y; }
    void SetCurrentX(float x) override { m_x = x; }
    void SetCurrentY(float y) override { m_y = y; }
    void PrintText(std::string_view text) override;
    void EndLine() override;
    float LineHeight() const override;
    void SetFontSize(float points) override;
    void SetItalic(bool italic) override;
    void SetForeColor(Rgb color) override { m_foreColor = color; }
    void BoxOutline(float x1, float y1, float x2, float y2) override;
    // Draws a picture over the rectangle `twips`, scaled to it.
    void DrawPicture(const QRectF& twips, const QImage& picture);
    // Where the rectangle `twips` lies on the device, in the device's own units, as a box or a
    // picture drawn over it lies.
    QRectF OnDevice(const QRectF& twips) const;
    void FilledBox(float x1, float y1, float x2, float y2, Rgb color) override;
    bool ShowsBoxesBetween(float y1, float y2) const override;
    // Whole picks go straight into an image's pixels; on other devices, or while bounds are
    // kept, the boxes come one by one.
    PickConsumer* TakesPicks() override;

private:
    // The painter, begun if need be, with every box handed over so far drawn.
    QPainter& Painter();
    void EndPainter();
    bool ShowsPick(float y1, float y2) override { return ShowsBoxesBetween(y1, y2); }
    void TakePick(float y1, float y2, const PickPiece* pieces, std::size_t count) override;
    std::vector<PickConsumer*> Bands(float top, float bottom) override;
    QPointF ToDevice(float x, float y) const;
    QRectF DeviceRect(float x1, float y1, float x2, float y2) const;
    void Extend(const QRectF& twips);
    void ExtendBy(float x1, float y1, float x2, float y2);
    void FontChanged();

    QPaintDevice& m_device;
    QPointF m_origin;
    double m_pixelsPerTwipX;
    double m_pixelsPerTwipY;
    std::unique_ptr<QPainter> m_painter;
    std::unique_ptr<BoxFiller> m_boxes;
    // The same filler when it writes into an image: called without a virtual call, since it
    // takes every box of a drawing.
    RasterBoxFiller* m_raster = nullptr;
    std::unique_ptr<PickAverager> m_averager;
    // The pick of the last box when it covers no pixel's row: its other boxes are passed over
    // at once. Most picks of a dense rug are such.
    float m_hiddenPickY1 = std::numeric_limits<float>::quiet_NaN();
    float m_hiddenPickY2 = std::numeric_limits<float>::quiet_NaN();
    bool m_failed = false;
    bool m_trackBounds = false;
    QFont m_font;
    // The current font's measures on the device, made once per change of font.
    QFontMetricsF m_metrics;
    float m_x = 0;
    float m_y = 0;
    Rgb m_foreColor = kBlack;
    // What has been drawn since the last Clear, in twips; empty while left exceeds right.
    float m_left = std::numeric_limits<float>::max();
    float m_top = std::numeric_limits<float>::max();
    float m_right = std::numeric_limits<float>::lowest();
    float m_bottom = std::numeric_limits<float>::lowest();
};
