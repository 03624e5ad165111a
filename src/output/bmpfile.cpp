/*
 * Turns a picture into a BMP header and padded pixel rows, sent to a device in sequence. The
 * header is built in a fixed array through a moving cursor, so the order of the Put calls is the
 * file's layout. Sizes are worked out in 64 bits and checked before the first byte goes out; a
 * short write ends the work with a reason.
 */
#include "bmpfile.h"

#include "wholefile.h"

#include <QIODevice>
#include <QtEndian>
#include <array>
#include <vector>

namespace {

constexpr int kFileHeader = 14;
constexpr int kInfoHeader = 40;
// Where a picture says nothing of its resolution, 72 dots an inch, as the toolkit writes it.
constexpr int kUnstatedDotsPerMeter = 2834;

// Moves the caller's cursor by the size of T, so the argument's type sets the field's width: a
// quint16 takes two bytes, a quint32 four.
template <typename T> void Put(unsigned char*& at, T value) {
    qToLittleEndian(value, at);
    at += sizeof value;
}

} // namespace

std::optional<std::string> WriteBmp(const QImage& picture, QIODevice& device) {
    // The row loop reads each pixel as a QRgb with plain colors, so any other format,
    // premultiplied ones included, is converted first.
    const bool kept =
        picture.format() == QImage::Format_RGB32 || picture.format() == QImage::Format_ARGB32;
    const QImage image =
        kept ? picture
             : picture.convertToFormat(picture.hasAlphaChannel() ? QImage::Format_ARGB32
                                                                 : QImage::Format_RGB32);
    if (image.isNull() || image.width() < 1 || image.height() < 1)
        return std::string("there is no picture to write");
    // Rows of blue, green and red, bottom up, each padded to a multiple of four bytes.
    const qint64 rowBytes = (static_cast<qint64>(image.width()) * 24 + 31) / 32 * 4;
    // Three pixels need 9 bytes, padded to (72 + 31) / 32 * 4 = 12; two such rows make 24.
    const qint64 pixelBytes = rowBytes * image.height();
    // The header holds the file's size in 32 bits.
    if (kFileHeader + kInfoHeader + pixelBytes > 0xFFFFFFFF)
        return std::string("the picture is too large for a BMP file");

    std::array<unsigned char, kFileHeader + kInfoHeader> head{};
    unsigned char* at = head.data();
    *at++ = 'B';
    *at++ = 'M';
    Put(at, static_cast<quint32>(kFileHeader + kInfoHeader + pixelBytes));
    Put(at, quint32{0}); // reserved
    Put(at, static_cast<quint32>(kFileHeader + kInfoHeader));
    Put(at, static_cast<quint32>(kInfoHeader));
    Put(at, static_cast<qint32>(image.width()));
    // A positive height tells readers that the bottom row comes first, as the loop below writes
    // it.
    Put(at, static_cast<qint32>(image.height()));
    Put(at, quint16{1});  // planes
    Put(at, quint16{24}); // bits a pixel
    Put(at, quint32{0});  // not compressed
    Put(at, static_cast<quint32>(pixelBytes));
    Put(at,
        static_cast<qint32>(image.dotsPerMeterX() ? image.dotsPerMeterX() : kUnstatedDotsPerMeter));
    Put(at,
        static_cast<qint32>(image.dotsPerMeterY() ? image.dotsPerMeterY() : kUnstatedDotsPerMeter));
    Put(at, quint32{0}); // colors used: none, there is no table
    Put(at, quint32{0}); // colors important
    if (device.write(reinterpret_cast<const char*>(head.data()), head.size()) !=
        static_cast<qint64>(head.size()))
        return DeviceFault(device, "the picture could not be written");

    // One buffer serves every row; the pixel loop never reaches the padding, so it stays zero.
    std::vector<unsigned char> row(static_cast<std::size_t>(rowBytes), 0);
    for (int y = image.height() - 1; y >= 0; --y) {
        const auto* pixels = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        unsigned char* out = row.data();
        for (int x = 0; x < image.width(); ++x) {
            *out++ = static_cast<unsigned char>(qBlue(pixels[x]));
            *out++ = static_cast<unsigned char>(qGreen(pixels[x]));
            *out++ = static_cast<unsigned char>(qRed(pixels[x]));
        }
        if (device.write(reinterpret_cast<const char*>(row.data()), rowBytes) != rowBytes)
            return DeviceFault(device, "the picture could not be written");
    }
    return std::nullopt;
}
