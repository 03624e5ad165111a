#pragma once

#include "output/paintersurface.h"

#include <QImage>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

// A widget that shows a persistent image: everything drawn on its surface stays in the image,
// and the widget repaints from the image by itself, never by drawing the design again. The
// window's drawing area and the palette chart's picture box are canvases.
class PersistentCanvas final : public QWidget {
    Q_OBJECT

public:
    explicit PersistentCanvas(QWidget* parent = nullptr);

    // The surface that draws into the image, in twips at the screen's logical resolution; the
    // image covers the widget from then on, laid out or not.
    DrawingSurface& Surface();

    // Shows what has been drawn since the last time, and gives the image as it now stands.
    const QImage& Present();

    // Makes a white image like the canvas's own (size, resolution) on any thread, to draw a
    // picture in elsewhere.
    std::function<QImage()> BlankImageMaker() const;
    // Shows `picture`, drawn in a BlankImage, as what has been drawn on the canvas.
    void Adopt(const QImage& picture);

    // The part of the image from the top-left corner that is `logicalSize` large.
    QImage Snapshot(QSize logicalSize);

    // Grows the image, if need be, to hold a drawing that reaches (x, y) twips, with a margin;
    // gives the size, in logical pixels, that holds it.
    QSize CoverTwips(std::optional<std::pair<double, double>> farCorner);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void EnsureImageCovers(QSize logicalSize);

    QImage m_image;
    std::unique_ptr<PainterSurface> m_surface;
};
