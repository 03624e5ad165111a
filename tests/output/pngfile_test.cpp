// The quick PNG writer: every pixel and the resolution read back as written.
#include "output/pngfile.h"
#include "output/qtdrawing.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QRandomGenerator>
#include <gtest/gtest.h>

namespace {

// The picture written by WritePng and read back; a null image when it was not written.
QImage ReadBack(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImage read;
    if (!WritePng(image, buffer) && read.loadFromData(bytes, "PNG"))
        return read;
    return {};
}

TEST(PngFile, EveryPixelAndTheResolutionReadBackAsWritten) {
    // Rows that repeat, as picks do, then noise that no filter predicts; an odd width.
    QImage image(301, 40, QImage::Format_RGB32);
    QRandomGenerator noise(7);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y,
                           y < 20 ? qRgb(x % 3 * 100, 200, 255 - x % 256)
                                  : noise.generate() | 0xFF000000u);
    SetLogicalDpi(image, 150);
    const QImage read = ReadBack(image);
    ASSERT_FALSE(read.isNull());
    EXPECT_EQ(read.convertToFormat(QImage::Format_RGB32), image);
    EXPECT_EQ(read.dotsPerMeterX(), image.dotsPerMeterX());

    // A picture that sees through keeps every pixel and what it lets through; one kept
    // premultiplied, as a vector file's layer is, comes out as the toolkit takes it apart.
    QImage clear(301, 13, QImage::Format_ARGB32);
    for (int y = 0; y < clear.height(); ++y)
        for (int x = 0; x < clear.width(); ++x)
            clear.setPixel(x, y, y < 6 ? qRgba(10, 20, 30, x % 256) : noise.generate());
    const QImage clearRead = ReadBack(clear);
    ASSERT_FALSE(clearRead.isNull());
    EXPECT_EQ(clearRead.convertToFormat(QImage::Format_ARGB32), clear);
    const QImage premultiplied = clear.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(ReadBack(premultiplied).convertToFormat(QImage::Format_ARGB32),
              premultiplied.convertToFormat(QImage::Format_ARGB32));

    // A device that takes nothing is told, not taken for a picture written.
    QFile full("/dev/full");
    ASSERT_TRUE(full.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    EXPECT_NE(WritePng(image, full), std::nullopt);
}

} // namespace
