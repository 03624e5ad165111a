#pragma once

#include "engine/drawingsurface.h"

#include <QFont>
#include <QPainter>
#include <QRectF>

// The drawing surface over any Qt paint device (the window's image, a printer page, an image
// file, SVG, PDF), through a painter begun on it. Twips become device units through the
// device's logical resolution; text is "Times New Roman" (or the font that fontconfig puts in
// its place) at the size and slant last set.
class PainterSurface final : public DrawingSurface {
public:
    // `painter` must be active on its device for the life of the surface.
    explicit PainterSurface(QPainter& painter);

    // Everything drawn so far, in twips, including the full line height of each text.
    QRectF DrawnBounds() const { return m_bounds; }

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
    void FilledBox(float x1, float y1, float x2, float y2, Rgb color) override;

private:
    QPointF ToDevice(float x, float y) const;
    QRectF DeviceRect(float x1, float y1, float x2, float y2) const;
    void Extend(const QRectF& twips);

    QPainter& m_painter;
    double m_pixelsPerTwipX;
    double m_pixelsPerTwipY;
    QFont m_font;
    float m_x = 0;
    float m_y = 0;
    Rgb m_foreColor = kBlack;
    QRectF m_bounds;
};

QColor ToQColor(Rgb color);

// The font the window and the images draw text in.
QFont DesignFont(float points = 12, bool italic = false);
