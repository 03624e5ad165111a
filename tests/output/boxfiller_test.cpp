/*
 * Checks that boxes filled straight into a raster image look as a plain QPainter would paint them,
 * that boxes with a common edge neither overlap nor leave a gap, and that a huge rug still makes a
 * small SVG file. For the first, DrawRug draws into a ListingSurface, and the boxes it lists are
 * replayed in the same order into two blank images, so only the way of filling can differ.
 */
#include "engine/pages/designview.h"
#include "engine/trace/drawrug.h"
#include "engine/trace/listingsurface.h"
#include "model/designfile.h"
#include "output/boxfiller.h"
#include "output/paintersurface.h"
#include "support/designs.h"
#include "support/tempdir.h"

#include <QPainter>
#include <QSvgGenerator>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// A new QImage holds undefined pixels, so it is filled before any comparison.
QImage Blank(QSize size, int dpi) {
    QImage image(size, QImage::Format_RGB32);
    SetLogicalDpi(image, dpi);
    image.fill(Qt::white);
    return image;
}

// A rug of ten equal segments in ten colors, as the benchmarks' dense and extreme designs.
RugDesign TenSegmentRug(double width, double length, double picks, double ratio, double shwoosh) {
    RugDesign design = ExampleRug(shwoosh);
    design.RugWidth = DesignValue::Number(width);
    design.RugLength = DesignValue::Number(length);
    design.PicksPerInch = DesignValue::Number(picks);
    design.RepeatRatio = DesignValue::Number(ratio);
    // Ten shares of 10 make up the full 100 percent, and the color numbers are palette entries, no
    // two alike.
    SetSegments(design, {10, 10, 10, 10, 10, 10, 10, 10, 10, 10},
                {9, 17, 25, 33, 41, 49, 18, 26, 34, 42});
    return design;
}

// Pixels of the fast image that differ from a plain painter's and are not on an edge between
// two colors of the plain image.
int DifferencesOffEdges(const QImage& fast, const QImage& plain) {
    int off = 0;
    // The outermost pixels are left out, as each pixel looked at needs all four neighbors.
    for (int y = 1; y + 1 < plain.height(); ++y)
        for (int x = 1; x + 1 < plain.width(); ++x) {
            const QRgb p = plain.pixel(x, y);
            if (fast.pixel(x, y) == p)
                continue;
            // The two ways of filling may round a box's edge to different pixels, so a difference
            // counts only where the plain image has one color all around.
            const bool edge = plain.pixel(x - 1, y) != p || plain.pixel(x + 1, y) != p ||
                              plain.pixel(x, y - 1) != p || plain.pixel(x, y + 1) != p;
            off += !edge;
        }
    return off;
}

class FastRaster : public testing::TestWithParam<int> {};

TEST_P(FastRaster, LooksTheSameAsAPlainPainterFillingEveryBox) {
    const int dpi = GetParam();
    for (RugDesign design : {ExampleRug(5), TenSegmentRug(60, 96, 12, 0.25, 1)}) {
        ListingSurface listing;
        DrawRug(design, listing, kRugImagePlacement, false);
        // There are 1440 units to the inch: at 96 dpi the image is 12000 * 96 / 1440 = 800 by 700
        // pixels.
        const QSize size(static_cast<int>(12000 * dpi / 1440),
                         static_cast<int>(10500 * dpi / 1440));

        QImage fast = Blank(size, dpi);
        {
            // The block ends the surface before `fast` is compared, so nothing is still drawing on
            // the image.
            PainterSurface surface(fast);
            for (const auto& box : listing.Boxes())
                if (box.filled)
                    surface.FilledBox(box.x1, box.y1, box.x2, box.y2, box.color);
        }
        QImage plain = Blank(size, dpi);
        {
            QPainter painter(&plain);
            const double scale = dpi / 1440.0;
            for (const auto& box : listing.Boxes())
                if (box.filled)
                    painter.fillRect(QRectF(QPointF(box.x1 * scale, box.y1 * scale),
                                            QPointF(box.x2 * scale, box.y2 * scale))
                                         .normalized(),
                                     ToQColor(box.color));
        }
        EXPECT_EQ(DifferencesOffEdges(fast, plain), 0) << dpi << " dpi";
        // Two blank images would also show no differences, so this makes sure that something was
        // drawn.
        EXPECT_NE(fast, Blank(size, dpi));
    }
}

// A pixel is 15 units at 96 dpi and 10 at 144, but 4.8 at 300, where whole units seldom fall on
// pixel boundaries.
INSTANTIATE_TEST_SUITE_P(BoxFiller, FastRaster, testing::Values(96, 144, 300));

TEST(BoxFiller, AbuttingBoxesShareNoPixelAndLeaveNoGap) {
    QImage image = Blank({10, 4}, 96);
    RasterBoxFiller filler(image, 1);
    filler.Fill(0, 0, 3.5, 2, MakeRgb(255, 0, 0));
    filler.Fill(3.5, 0, 7.2, 2, MakeRgb(0, 0, 255));
    filler.Fill(7.2, 2, 7.2, 4, MakeRgb(0, 255, 0)); // no width: no pixel
    // The shared edge at 3.5 rounds up to the boundary at 4.
    EXPECT_EQ(image.pixel(3, 0) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(image.pixel(4, 1) & 0xFFFFFF, 0x0000FFu);
    EXPECT_EQ(image.pixel(6, 1) & 0xFFFFFF, 0x0000FFu);
    // The edge at 7.2 rounds down to 7, so blue ends with pixel 6 and this one stays white.
    EXPECT_EQ(image.pixel(7, 1) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(image.pixel(7, 3) & 0xFFFFFF, 0xFFFFFFu);
}

TEST(ShapeBoxFiller, ExtremeRugMakesSmallVectorFiles) {
    TempDir dir;
    // 200 inches at 20 picks to the inch are 4000 picks, each crossed by many narrow segments.
    RugDesign design = TenSegmentRug(100, 200, 20, 0.02, 0);
    QSvgGenerator svg;
    svg.setFileName(QString::fromStdString((dir / "rug.svg").string()));
    svg.setResolution(96);
    svg.setSize(QSize(700, 500));
    {
        // The SVG is complete only once painting on it has ended, so the surface must go before
        // the file is measured.
        PainterSurface surface(svg);
        ASSERT_EQ(ShowDesign(design, surface), std::nullopt);
    }
    EXPECT_LT(std::filesystem::file_size(dir / "rug.svg"), 5'000'000u);
}

} // namespace
