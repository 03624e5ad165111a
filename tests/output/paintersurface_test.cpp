#include "engine/pages/designview.h"
#include "output/paintersurface.h"
#include "support/designs.h"

#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <cmath>
#include <gtest/gtest.h>

namespace {

constexpr int kDpi = 96; // 15 twips a pixel

QImage WindowImage() {
    QImage image(9000 / 15, 6000 / 15, QImage::Format_RGB32);
    SetLogicalDpi(image, kDpi);
    image.fill(Qt::black);
    return image;
}

QRgb At(const QImage& image, double xTwips, double yTwips) {
    return image.pixel(static_cast<int>(xTwips / 15), static_cast<int>(yTwips / 15)) & 0xFFFFFF;
}

bool HasDarkPixels(const QImage& image, const QRect& twips) {
    for (int y = twips.top() / 15; y <= twips.bottom() / 15; ++y)
        for (int x = twips.left() / 15; x <= twips.right() / 15; ++x)
            if (qGray(image.pixel(x, y)) < 100)
                return true;
    return false;
}

TEST(PainterSurface, DesignViewShowsTheRugTheBarAndTheText) {
    RugDesign design = ExampleRug();
    QImage image = WindowImage();
    {
        PainterSurface surface(image);
        ASSERT_EQ(ShowDesign(design, surface), std::nullopt);
        ASSERT_TRUE(surface.Finish());
    }
    // The first pick: red from the left edge for 10 inches, then blue to the right edge.
    EXPECT_EQ(At(image, 4400, 4490), 0xFF0000u);
    EXPECT_EQ(At(image, 6300, 4490), 0x0000FFu);
    // The segment bar: the red half, then the blue half.
    EXPECT_EQ(At(image, 1000, 3950), 0xFF0000u);
    EXPECT_EQ(At(image, 3500, 3950), 0x0000FFu);
    // White beside the rug and under the summary; text where the panel and summary stand.
    EXPECT_EQ(At(image, 8000, 2000), 0xFFFFFFu);
    EXPECT_EQ(At(image, 7000, 5050), 0xFFFFFFu);
    EXPECT_TRUE(HasDarkPixels(image, QRect(600, 0, 1500, 250)));    // "Current values:"
    EXPECT_TRUE(HasDarkPixels(image, QRect(1400, 520, 1000, 250))); // "Width of rug"
    EXPECT_TRUE(HasDarkPixels(image, QRect(200, 5000, 2000, 250))); // "No Shwoosh requested"
}

TEST(PainterSurface, TwelvePointLinesAreTheWindowFontsHeight) {
    QImage image = WindowImage();
    PainterSurface surface(image);
    // Liberation Serif stands in for Times New Roman with its metrics: 17.73 px at 96 dpi.
    EXPECT_NEAR(surface.LineHeight(), 266, 2);
    EXPECT_EQ(QFontInfo(DesignFont()).family(), QStringLiteral("Liberation Serif"));
    surface.SetFontSize(8);
    EXPECT_NEAR(surface.LineHeight(), 183, 2);
}

TEST(PainterSurface, PrintingMovesAlongTheLineAndEndingItMovesDown) {
    QImage image = WindowImage();
    PainterSurface surface(image);
    MoveTo(surface, 600, 100);
    surface.PrintText("Width of rug");
    EXPECT_GT(surface.CurrentX(), 600 + 1000);
    EXPECT_EQ(surface.CurrentY(), 100);
    surface.EndLine();
    EXPECT_EQ(surface.CurrentX(), 0);
    EXPECT_FLOAT_EQ(surface.CurrentY(), 100 + surface.LineHeight());
}

TEST(PainterSurface, ClearPaintsWhiteAndReturnsHome) {
    QImage image = WindowImage();
    PainterSurface surface(image);
    MoveTo(surface, 500, 500);
    surface.Clear();
    EXPECT_EQ(surface.CurrentX(), 0);
    EXPECT_EQ(surface.CurrentY(), 0);
    surface.Finish();
    EXPECT_EQ(image.pixel(0, 0) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(image.pixel(image.width() - 1, image.height() - 1) & 0xFFFFFF, 0xFFFFFFu);
}

} // namespace
