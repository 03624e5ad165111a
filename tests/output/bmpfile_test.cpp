// The BMP writer: the very bytes the toolkit's own writer makes of a picture of colors.
#include "output/bmpfile.h"
#include "output/qtdrawing.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QRandomGenerator>
#include <gtest/gtest.h>

namespace {

QByteArray Written(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_EQ(WriteBmp(image, buffer), std::nullopt);
    return bytes;
}

QByteArray WrittenByTheToolkit(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, "BMP"));
    return bytes;
}

TEST(BmpFile, IsTheToolkitsOwnFileByteForByte) {
    QRandomGenerator noise(11);
    // Widths whose rows need each padding there is, a resolution stated or not, a picture that
    // sees through (premultiplied or not) and one in another format.
    for (const int width : {1, 2, 3, 4, 301}) {
        QImage image(width, 7, QImage::Format_RGB32);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                image.setPixel(x, y, noise.generate() | 0xFF000000u);
        SetLogicalDpi(image, 150);
        EXPECT_EQ(Written(image), WrittenByTheToolkit(image)) << width;
        image.setDotsPerMeterX(0);
        image.setDotsPerMeterY(0);
        EXPECT_EQ(Written(image), WrittenByTheToolkit(image)) << width;

        QImage clear(width, 5, QImage::Format_ARGB32);
        for (int y = 0; y < clear.height(); ++y)
            for (int x = 0; x < clear.width(); ++x)
                clear.setPixel(x, y, noise.generate());
        EXPECT_EQ(Written(clear), WrittenByTheToolkit(clear)) << width;
        for (const auto format : {QImage::Format_ARGB32_Premultiplied, QImage::Format_RGB888}) {
            const QImage other = clear.convertToFormat(format);
            EXPECT_EQ(Written(other), WrittenByTheToolkit(other)) << width;
        }
    }

    // A device that takes nothing is told, not taken for a picture written; nothing is no
    // picture.
    QFile full("/dev/full");
    ASSERT_TRUE(full.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    EXPECT_NE(WriteBmp(QImage(8, 8, QImage::Format_RGB32), full), std::nullopt);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    EXPECT_EQ(WriteBmp(QImage(), buffer), "there is no picture to write");
}

} // namespace
