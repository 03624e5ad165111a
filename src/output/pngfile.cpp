/*
 * Encodes a picture as PNG and sends it to an open device piece by piece: signature, header and
 * resolution, compressed rows, closing chunk. Each row is filtered against the one before it and
 * fed to a single zlib stream, whose output leaves in chunks of up to 64 KB. A failed write stops
 * the rows and is reported once the stream is closed, so the device may already hold the start of
 * a file. A format other than PNG goes to the BMP writer.
 */
#include "pngfile.h"

#include "bmpfile.h"
#include "wholefile.h"

#include <QIODevice>
#include <QtEndian>
#include <cstring>
#include <vector>
#include <zlib.h>

namespace {

constexpr int kLevel = 2;
constexpr unsigned char kUp = 2; // each row's filter: the difference from the row above

// Writes a chunk: its length, type, data and the CRC of type and data.
bool WriteChunk(QIODevice& device, const char type[4], const unsigned char* data,
                std::size_t size) {
    unsigned char head[8];
    qToBigEndian(static_cast<quint32>(size), head);
    std::memcpy(head + 4, type, 4);
    uLong crc = crc32(0, head + 4, 4);
    // zlib's crc32 gives back its starting value for a null buffer, so calling it for IEND, which
    // has no data, would lose the CRC of the type.
    if (size)
        crc = crc32(crc, data, static_cast<uInt>(size));
    unsigned char tail[4];
    qToBigEndian(static_cast<quint32>(crc), tail);
    return device.write(reinterpret_cast<const char*>(head), 8) == 8 &&
           (size == 0 || device.write(reinterpret_cast<const char*>(data),
                                      static_cast<qint64>(size)) == static_cast<qint64>(size)) &&
           device.write(reinterpret_cast<const char*>(tail), 4) == 4;
}

} // namespace

std::optional<std::string> WritePng(const QImage& picture, QIODevice& device) {
    // A picture that sees through keeps its alpha, written straight (not premultiplied), as PNG
    // holds it.
    const bool alpha = picture.hasAlphaChannel();
    const QImage::Format format = alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32;
    const QImage image = picture.format() == format ? picture : picture.convertToFormat(format);
    // Also catches a conversion that failed, since that gives a null image.
    if (image.isNull() || image.width() < 1 || image.height() < 1)
        return std::string("there is no picture to write");
    const std::size_t channels = alpha ? 4 : 3;
    const std::size_t width = static_cast<std::size_t>(image.width()) * channels;
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (device.write(reinterpret_cast<const char*>(kSignature), 8) != 8)
        return DeviceFault(device, "cannot encode the picture");

    unsigned char header[13] = {};
    qToBigEndian(static_cast<quint32>(image.width()), header);
    qToBigEndian(static_cast<quint32>(image.height()), header + 4);
    header[8] = 8;             // bits a channel
    header[9] = alpha ? 6 : 2; // RGB, with alpha or without
    unsigned char resolution[9] = {};
    // A negative resolution would wrap to a huge unsigned number; it is written as 0.
    qToBigEndian(static_cast<quint32>(std::max(0, image.dotsPerMeterX())), resolution);
    qToBigEndian(static_cast<quint32>(std::max(0, image.dotsPerMeterY())), resolution + 4);
    resolution[8] = 1; // dots a meter
    bool written = WriteChunk(device, "IHDR", header, sizeof header) &&
                   WriteChunk(device, "pHYs", resolution, sizeof resolution);

    z_stream stream{};
    if (deflateInit(&stream, kLevel) != Z_OK)
        return std::string("cannot compress the picture");
    // A row is one byte longer than its pixels, for the filter type in front. The row above the
    // first counts as zeros, so the first row passes through unchanged.
    std::vector<unsigned char> row(1 + width), above(width, 0), out(1 << 16);
    row[0] = kUp;
    for (int y = 0; y < image.height() && written; ++y) {
        const auto* pixels = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        unsigned char* filtered = row.data() + 1;
        for (std::size_t x = 0, at = 0; at < width; ++x, at += channels) {
            const QRgb pixel = pixels[x];
            const unsigned char values[4] = {static_cast<unsigned char>(qRed(pixel)),
                                             static_cast<unsigned char>(qGreen(pixel)),
                                             static_cast<unsigned char>(qBlue(pixel)),
                                             static_cast<unsigned char>(qAlpha(pixel))};
            for (std::size_t c = 0; c < channels; ++c) {
                // The difference wraps modulo 256: 10 below 250 is stored as 16, and a reader gets
                // 250 + 16 = 266, which is 10 again. The unfiltered value is kept for the next row
                // only after this subtraction has used the old one.
                filtered[at + c] = static_cast<unsigned char>(values[c] - above[at + c]);
                above[at + c] = values[c];
            }
        }
        stream.next_in = row.data();
        stream.avail_in = static_cast<uInt>(row.size());
        // Only the last row finishes the stream; ending it earlier would leave the later rows out.
        const int flush = y + 1 == image.height() ? Z_FINISH : Z_NO_FLUSH;
        // A full buffer may mean zlib has more to give for this row, so it is emptied and deflate
        // called again until room is left over. A row that yields nothing yet writes no chunk.
        do {
            stream.next_out = out.data();
            stream.avail_out = static_cast<uInt>(out.size());
            deflate(&stream, flush);
            const std::size_t made = out.size() - stream.avail_out;
            if (made)
                written = written && WriteChunk(device, "IDAT", out.data(), made);
        } while (stream.avail_out == 0 && written);
    }
    // Reached after a failed write too, so zlib's memory is freed either way.
    deflateEnd(&stream);
    written = written && WriteChunk(device, "IEND", nullptr, 0);
    if (!written)
        return DeviceFault(device, "cannot encode the picture");
    return std::nullopt;
}

std::optional<std::string> WritePixels(const QImage& image, QIODevice& device, const char* format) {
    // The match is exact: any other value, "png" included, is written as BMP.
    if (std::strcmp(format, "PNG") == 0)
        return WritePng(image, device);
    return WriteBmp(image, device);
}
