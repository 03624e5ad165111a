// A picture of the rug shows what the eye sees: fitted, where a pick is thinner than a pixel, each
// pixel holds the colors under it by their areas; zoomed in, the exact boxes.
#include "engine/trace/pixelsurface.h"
#include "model/designfile.h"
#include "model/palette.h"
#include "output/rugviewimage.h"
#include "support/designs.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// Picks that alternate red and blue, one color each: the first repeat twice the rug's width, in
// two segments of 50 percent, so that each segment runs exactly from one edge to the other.
// 36 inches at 4 picks to the inch: 144 picks.
RugDesign AlternatingPicks() {
    RugDesign design;
    SetMessageTexts(design);
    FillPalette(design);
    EXPECT_EQ(
        ParseDesignFileText("W\n20\nL\n36\nP\n4\nS\n1.5\nR\n2\nN\n2\nZ\n50,50\nC\n9,25\nH\n0\n",
                            design, "alternating"),
        std::nullopt);
    return design;
}

// A view `pixels` square at 96 dpi, the rug's length `rugPixels` tall, its bottom-left corner at
// (12, bottom).
RugViewFrame Frame(int pixels, double rugPixels, double bottom) {
    constexpr double kTwips = 15; // a pixel at 96 dpi
    return {QSize(pixels, pixels), 1, 96,
            DeviceTransform{rugPixels * kTwips, 12 * kTwips, (bottom - rugPixels) * kTwips}};
}

TEST(AreaAverager, FinePicksShowTheirAverageAndLargeOnesTheirExactColors) {
    // Fitted: 144 picks in 72 pixels, two to a row. Inside the rug every pixel is the
    // half-and-half of red (255, 0, 0) and blue (0, 0, 255): no stripes, no checks.
    const auto fitted =
        DrawRugViewImage(AlternatingPicks(), PrepareRug(AlternatingPicks()), Frame(120, 72, 100));
    ASSERT_TRUE(fitted);
    for (int y = 100 - 71; y < 100 - 1; ++y)
        for (int x = 12 + 2; x < 12 + 40 - 2; ++x) { // the rug is 20 / 36 of 72 pixels wide
            const QRgb pixel = fitted->pixel(x, y);
            ASSERT_NEAR(qRed(pixel), 128, 1) << x << "," << y;
            ASSERT_EQ(qGreen(pixel), 0) << x << "," << y;
            ASSERT_NEAR(qBlue(pixel), 128, 1) << x << "," << y;
        }

    // 144 picks in 90 pixels, 1.6 to a row: each row holds both colors, by how much of each it
    // covers, between three eighths and five eighths of either.
    const auto finer =
        DrawRugViewImage(AlternatingPicks(), PrepareRug(AlternatingPicks()), Frame(120, 90, 100));
    ASSERT_TRUE(finer);
    for (int y = 100 - 89; y < 100 - 1; ++y) {
        const QRgb pixel = finer->pixel(30, y);
        EXPECT_GE(qRed(pixel), 3 * 255 / 8 - 1) << y;
        EXPECT_GE(qBlue(pixel), 3 * 255 / 8 - 1) << y;
        EXPECT_NEAR(qRed(pixel) + qBlue(pixel), 255, 1) << y;
    }

    // Zoomed in: 144 picks in 1440 pixels, ten each. From the bottom, the rows alternate whole
    // red and whole blue picks, every pixel exact.
    const auto zoomed =
        DrawRugViewImage(AlternatingPicks(), PrepareRug(AlternatingPicks()), Frame(200, 1440, 200));
    ASSERT_TRUE(zoomed);
    for (int pick = 0; pick < 19; ++pick)
        for (int row = 0; row < 10; ++row) {
            const int y = 200 - 1 - (10 * pick + row);
            const QRgb expected = pick % 2 == 0 ? qRgb(255, 0, 0) : qRgb(0, 0, 255);
            for (int x = 20; x < 190; x += 17)
                ASSERT_EQ(zoomed->pixel(x, y), expected) << x << "," << y;
        }
}

TEST(AreaAverager, PlainPixelsShowTheRugAsTheWindowsViewDoes) {
    // The web page's picture of the rug, laid by PixelSurface into plain pixels, against the
    // window's rug view of the same frame: fitted, finer, and zoomed in, every pixel inside the
    // rug is the same (the view alone also draws the outline, on the rug's edge).
    const RugDesign design = ExampleRug(5);
    const PreparedRug rug = PrepareRug(design);
    for (const RugViewFrame& frame :
         {Frame(120, 72, 100), Frame(150, 137, 140), Frame(200, 1440, 200)}) {
        const auto view = DrawRugViewImage(design, rug, frame);
        ASSERT_TRUE(view);
        const int width = frame.size.width();
        const int height = frame.size.height();
        std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width * height));
        PixelSurface surface(PixelRows{pixels.data(), width, height, width}, 15);
        surface.Clear();
        RugDesign traced = design;
        ASSERT_FALSE(TraceRug(traced, rug, surface, frame.transform).fault);
        surface.Finish();

        const DeviceTransform& place = frame.transform;
        const double across = place.Scale * rug.numbers.RugWidth / rug.numbers.RugLength;
        const int left = static_cast<int>(place.OriginX / 15) + 2;
        const int right = std::min(width, static_cast<int>((place.OriginX + across) / 15) - 2);
        const int top = std::max(0, static_cast<int>(place.OriginY / 15) + 2);
        const int bottom =
            std::min(height, static_cast<int>((place.OriginY + place.Scale) / 15) - 2);
        ASSERT_LT(left, right);
        ASSERT_LT(top, bottom);
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                ASSERT_EQ(pixels[static_cast<std::size_t>(y * width + x)] & 0xffffff,
                          view->pixel(x, y) & 0xffffff)
                    << x << "," << y << " of " << width << " by " << height;
    }
}

} // namespace
