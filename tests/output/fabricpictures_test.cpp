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
#include <sys/stat.h>
#include <zlib.h>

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

// The picture's fault as the fabric file's line 1 says it, or nothing when it was read.
std::optional<std::string> FaultOfPicture(const fs::path& design, const std::string& picture) {
    WriteBytes(FabricFileFor(design), "9 - {4 in " + picture + "} the fabric\n");
    Fabrics fabrics;
    const auto error = ReadFabricFile(fabrics, FabricFileFor(design));
    EXPECT_EQ(error, std::nullopt) << error->Describe();
    const FabricPicturesRead read = ReadFabricPictures(fabrics, design);
    if (read.faults.empty())
        return std::nullopt;
    return read.faults.front();
}

std::string BigEndian(std::uint32_t value) {
    std::string bytes;
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes += static_cast<char>((value >> shift) & 0xFF);
    return bytes;
}

// A PNG chunk: its length, type and data, and their CRC.
std::string Chunk(const std::string& typeAndData) {
    const uLong crc =
        crc32(0, reinterpret_cast<const Bytef*>(typeAndData.data()), typeAndData.size());
    return BigEndian(static_cast<std::uint32_t>(typeAndData.size() - 4)) + typeAndData +
           BigEndian(static_cast<std::uint32_t>(crc));
}

// A PNG that says it is `width` by `height` of 8-bit grey and holds no pixels.
std::string PngHead(std::uint32_t width, std::uint32_t height) {
    return std::string("\x89PNG\r\n\x1a\n", 8) +
           Chunk("IHDR" + BigEndian(width) + BigEndian(height) + std::string("\x08\0\0\0\0", 5)) +
           Chunk("IDAT");
}

TEST(FabricPictures, EveryKindAScannerOrPhoneWritesIsReadAtTheLookSize) {
    TempDir dir;
    const fs::path design = dir / "rugdata.txt";
    const auto grey = [](QImage image) {
        image.fill(QColor(100, 100, 100));
        return image;
    };
    QImage paletted(300, 200, QImage::Format_Indexed8);
    paletted.setColorTable({qRgb(100, 100, 100)});
    paletted.fill(0);
    const struct {
        const char* name;
        QImage image;
        QSize read;
    } cases[] = {
        {"scan.png", grey(QImage(7200, 7200, QImage::Format_Grayscale8)), QSize(1024, 1024)},
        {"deep.png", grey(QImage(2000, 1000, QImage::Format_RGBA64)), QSize(1024, 512)},
        {"palette.png", paletted, QSize(300, 200)},
        {"grey16.png", grey(QImage(1500, 3000, QImage::Format_Grayscale16)), QSize(512, 1024)},
        {"photo.jpg", grey(QImage(4000, 3000, QImage::Format_RGB32)), QSize(1024, 768)},
        {"scan.jpg", grey(QImage(7200, 7200, QImage::Format_Grayscale8)), QSize(1024, 1024)},
    };
    for (const auto& [name, image, read] : cases) {
        ASSERT_TRUE(image.save(QString::fromStdString((dir / name).string()))) << name;
        EXPECT_EQ(FaultOfPicture(design, name), std::nullopt) << name;
        Fabrics fabrics;
        fabrics[9].picture = FabricPicture{name, FabricAmount{4, "in"}};
        const FabricPicturesRead pictures = ReadFabricPictures(fabrics, design);
        ASSERT_EQ(pictures.byColorNumber.count(9), 1u) << name;
        EXPECT_EQ(pictures.byColorNumber.at(9).image.size(), read) << name;
        EXPECT_NEAR(GreenOf(pictures.averages.at(9)), 100, 2) << name;
    }
}

TEST(FabricPictures, OnlyAFileInTheDesignsFolderIsReadAndNothingWaitsOrHoldsTooMuch) {
    TempDir dir;
    fs::create_directory(dir / "rug");
    const fs::path design = dir / "rug" / "rugdata.txt";
    WriteStripes(dir / "outside.png", 10);
    WriteStripes(dir / "rug" / "plaid.png", 10);
    fs::rename(dir / "rug" / "plaid.png", dir / "rug" / "pl\xE4id.png");
    fs::create_symlink(dir / "outside.png", dir / "rug" / "link.png");
    ASSERT_EQ(::mkfifo((dir / "rug" / "pipe.png").c_str(), 0600), 0);
    WriteBytes(dir / "rug" / "huge.png", PngHead(30000, 30000));
    WriteBytes(dir / "rug" / "cut.png", PngHead(30, 30));
    const std::string start = "rugdata.txt.fabrics: line 1: the picture ";
    const std::string end = "; color 9 is drawn in its color";
    const struct {
        const char* picture;
        std::optional<std::string> fault;
    } cases[] = {
        // A name of any bytes is read.
        {"pl\xE4id.png", std::nullopt},
        {"../outside.png", start +
                               "../outside.png cannot be read (it lies outside the design's "
                               "folder)" +
                               end},
        {"link.png", start + "link.png cannot be read (it lies outside the design's folder)" + end},
        {"pipe.png", start +
                         "pipe.png cannot be read (is not a regular file, so it cannot be a "
                         "picture)" +
                         end},
        {"huge.png", start +
                         "huge.png cannot be read (30000 x 30000 pixels, more than 256 "
                         "megapixels)" +
                         end},
        {"cut.png", start +
                        "cut.png cannot be read (it is no PNG picture Tavorin reads: the file "
                        "ends before the picture does)" +
                        end},
    };
    for (const auto& [picture, fault] : cases)
        EXPECT_EQ(FaultOfPicture(design, picture), fault) << picture;
    // A fabric file's name is told with its control bytes escaped, never sent to a terminal.
    const fs::path odd = dir / "rug" / "rug\x1b[2J.txt";
    WriteBytes(FabricFileFor(odd), "9 - {4 in gone.png} the fabric\n");
    Fabrics fabrics;
    ASSERT_EQ(ReadFabricFile(fabrics, FabricFileFor(odd)), std::nullopt);
    const auto read = ReadFabricPictures(fabrics, odd);
    ASSERT_EQ(read.faults.size(), 1u);
    EXPECT_EQ(read.faults[0].find('\x1b'), std::string::npos) << read.faults[0];
}

} // namespace
