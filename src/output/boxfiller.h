#pragma once

#include "engine/trace/picktrace.h"
#include "model/palette.h"

#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <limits>
#include <memory>
#include <vector>

class QPainter;
class QPaintDevice;

// Puts the filled boxes of a drawing on a device fast, without changing what they show. A rug
// can hand over millions of boxes, most far smaller than a pixel; drawing each through a painter
// would freeze the window and swell a vector file. Coordinates are the device's logical pixels.
class BoxFiller {
public:
    virtual ~BoxFiller() = default;

    // One box, its corners in any order.
    virtual void Fill(double x1, double y1, double x2, double y2, Rgb color) = 0;

    // Draws what is still held, with a painter active on the device, before anything else is
    // drawn over it.
    virtual void Flush(QPainter& painter) = 0;

    // Whether boxes are held that Flush has still to draw.
    virtual bool HoldsBoxes() const = 0;

    // Forgets what it worked out for the device as it was: the device may have changed size.
    virtual void Restart() {}

    // Whether the pick of the last box may cover any pixel's row: the other boxes of a pick that
    // covers none can be passed over.
    virtual bool PickCoversRows() const { return true; }

    // The filler that suits the device: pixels written straight into a 32-bit image, or shapes
    // for any other device.
    static std::unique_ptr<BoxFiller> For(QPaintDevice& device);
};

// Fills boxes straight into the scanlines of a 32-bit image, as a painter fills them: each edge
// of a box goes to the nearest pixel boundary (a half rounding up) and the pixels between are
// filled, so that abutting boxes share no pixel and leave none out. It writes into the image
// itself: no painter may be drawing on the image meanwhile.
class RasterBoxFiller final : public BoxFiller {
public:
    // `scale` turns the caller's coordinates into the image's own pixels.
    RasterBoxFiller(QImage& image, double scale);

    void Fill(double x1, double y1, double x2, double y2, Rgb color) override {
        if (y1 != m_y1 || y2 != m_y2)
            StartPick(y1, y2);
        if (m_firstRow < m_endRow)
            FillColumns(x1, x2, color);
    }
    void Flush(QPainter&) override {}
    bool HoldsBoxes() const override { return false; }
    void Restart() override { m_y1 = m_y2 = std::numeric_limits<double>::quiet_NaN(); }

    bool PickCoversRows() const override { return m_firstRow < m_endRow; }

    // Whether boxes between y1 and y2 would cover any pixel's row.
    bool CoversRows(double y1, double y2) const;

    // Fills a whole pick between y1 and y2 (in the caller's coordinates) as its boxes one by one
    // would: each piece's edges, in twips, become the caller's coordinates as
    // (x - originX) * perTwip, and an edge two pieces share is rounded once.
    void FillPick(double y1, double y2, const PickPiece* pieces, std::size_t count, double originX,
                  double perTwip);

private:
    void StartPick(double y1, double y2);
    void FillColumns(double x1, double x2, Rgb color);

    QImage& m_image;
    double m_scale;
    // The rows of the last box: a pick's boxes share them, and most picks of a dense rug cover
    // no pixel's center at all.
    double m_y1 = std::numeric_limits<double>::quiet_NaN();
    double m_y2 = std::numeric_limits<double>::quiet_NaN();
    int m_firstRow = 0;
    int m_endRow = 0;
    QRgb* m_pixels = nullptr;
    qsizetype m_pixelsPerLine = 0;
};

// Draws boxes as shapes, joining abutting boxes of one color in one pick into one shape, and, in
// SVG, the shapes of one color into one path. Past a number of shapes that a vector file holds
// comfortably, the boxes go into an image of the device at a fixed resolution instead, which is
// drawn in one piece.
class ShapeBoxFiller final : public BoxFiller {
public:
    // More shapes than this make a vector file slow to write and to open.
    static constexpr std::size_t kMostShapes = 20000;
    // Images for vector devices are made at this resolution at most.
    static constexpr double kLayerDpi = 300;

    explicit ShapeBoxFiller(QPaintDevice& device);
    // For a device of `size` logical pixels at `dpi` that does not exist yet: its boxes are held
    // until they are handed to a surface over it (PainterSurface::ExchangeBoxes).
    ShapeBoxFiller(QSizeF size, double dpi);

    void Fill(double x1, double y1, double x2, double y2, Rgb color) override;
    void Flush(QPainter& painter) override;
    bool HoldsBoxes() const override { return !m_shapes.empty() || m_layerFiller; }
    bool PickCoversRows() const override {
        return !m_layerFiller || m_layerFiller->PickCoversRows();
    }

private:
    struct Shape {
        QRectF rect;
        Rgb color;
    };
    void StartLayer();

    QSizeF m_size;
    double m_dpi;
    std::vector<Shape> m_shapes;
    QImage m_layer;
    double m_layerScale = 1;
    std::unique_ptr<RasterBoxFiller> m_layerFiller;
};
