// The weaver's fabric pictures: read beside the design, averaged for the flat drawings, laid in
// the woven strips, and a picture that cannot be read named with its line.
#include "engine/trace/picktrace.h"
#include "engine/trace/preparedrug.h"
#include "output/fabricpictures.h"
#include "output/wovenimage.h"
#include "support/designs.h"
#include "support/tempdir.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// A picture of stripes down the fabric, green and white by turns, each `stripe` pixels wide.
void WriteStripes(const fs::path& file, int stripe) {
    QImage image(8 * stripe, 40, QImage::Format_RGB32);
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y)
            image.setPixel(x, y, (x / stripe) % 2 ? qRgb(255, 255, 255) : qRgb(0, 128, 0));
    ASSERT_TRUE(image.save(QString::fromStdString(file.string())));
}

TEST(FabricPictures, APictureIsReadAtItsScaleAndAveragedAndOneMissingIsNamedWithItsLine) {
    TempDir dir;
    WriteStripes(dir / "stripes.png", 10);
    const fs::path design = dir / "rugdata.txt";
    WriteBytes(FabricFileFor(design), "# mine\n9 - {4 in stripes.png} stripes\n25 #0000FF "
                                      "{2 in gone.png} blue\n");
    Fabrics fabrics;
    ASSERT_EQ(ReadFabricFile(fabrics, FabricFileFor(design)), std::nullopt);
    const FabricPicturesRead read = ReadFabricPictures(fabrics, design);
    ASSERT_EQ(read.byColorNumber.count(9), 1u);
    const ClothPicture& stripes = read.byColorNumber.at(9);
    EXPECT_EQ(stripes.inchesWide, 4);
    EXPECT_EQ(stripes.inchesHigh, 2); // 80 by 40 pixels
    // Half green, half white: the flat drawings show a pale green for it.
    EXPECT_NEAR(GreenOf(read.averages.at(9)), (128 + 255) / 2, 2);
    EXPECT_NEAR(RedOf(read.averages.at(9)), 255 / 2, 2);
    ASSERT_EQ(read.faults.size(), 1u);
    EXPECT_EQ(read.faults[0], "rugdata.txt.fabrics: line 3: the picture gone.png cannot be read; "
                              "color 25 is drawn in its color");
    // A picture that cannot be read gives no color: its fabric keeps its own.
    EXPECT_EQ(read.averages.count(25), 0u);
}

TEST(FabricPictures, TheWovenStripShowsItsFabricsStripesAtTheirScale) {
    // The example rug 10 in wide, a pick 20 pixels high in an 800 x 480 view: about 75 pixels
    // an inch. Color 9 is a fabric of stripes half an inch wide (an inch of picture is 20
    // pixels, 4 inches of it 80): across its half of each pick the woven strip turns from green
    // to white and back every half inch, 37 or so pixels.
    TempDir dir;
    WriteStripes(dir / "stripes.png", 10);
    RugDesign design = ExampleRug();
    design.RugWidth = DesignValue::Number(10);
    design.RugLength = DesignValue::Number(5);
    const PreparedRug rug = PrepareRug(design);
    const RugViewFrame frame{QSize(800, 480), 1, 96,
                             FitRug(rug, 300, 300, 780 * 15 - 600, 480 * 15 - 600)};
    Fabrics fabrics;
    fabrics[9].picture = FabricPicture{"stripes.png", FabricAmount{4, "in"}};
    const FabricPicturesRead read = ReadFabricPictures(fabrics, dir / "rugdata.txt");
    ASSERT_TRUE(read.faults.empty());
    const auto pictures = PicturesByDrawnColor(read, design);
    const auto image =
        DrawWovenRugViewImage(design, rug, frame, LoomSettings{}, nullptr, nullptr, pictures.get());
    ASSERT_TRUE(image);
    // Along a row of the rug, the red of color 9 is gone: green and white take turns where
    // color 9 lies, blue elsewhere.
    const int row = image->height() / 2;
    int green = 0, white = 0, red = 0, turns = 0;
    bool wasGreen = false;
    for (int x = 0; x < image->width(); ++x) {
        const QRgb pixel = image->pixel(x, row);
        const bool isGreen = qGreen(pixel) > 2 * qRed(pixel) && qGreen(pixel) > 2 * qBlue(pixel);
        const bool isWhite = qRed(pixel) > 150 && qGreen(pixel) > 150 && qBlue(pixel) > 150;
        green += isGreen;
        white += isWhite;
        red += qRed(pixel) > 150 && qGreen(pixel) < 80;
        if (isGreen != wasGreen && (isGreen || isWhite))
            ++turns;
        if (isGreen || isWhite)
            wasGreen = isGreen;
    }
    EXPECT_EQ(red, 0);
    EXPECT_GT(green, 50);
    EXPECT_GT(white, 50);
    EXPECT_GE(turns, 6); // several stripes across the strip, not one color
}

} // namespace
