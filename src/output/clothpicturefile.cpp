#include "clothpicturefile.h"

#include "model/atomicfile.h"
#include "model/displaytext.h"

#include <QBuffer>
#include <QImageReader>
#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <png.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A picture file holds at most this many bytes: a phone's photo or a scanner's page is far less.
constexpr std::size_t kLargestPictureFile = 256u << 20;
// An interlaced PNG is held whole while it is decoded: fewer pixels for it.
constexpr double kMostInterlacedPixels = 64.0 * 1024 * 1024;

std::string Pixels(long width, long height) {
    return std::to_string(width) + " x " + std::to_string(height) + " pixels";
}

std::string TooManyPixels(long width, long height) {
    return Pixels(width, height) + ", more than " +
           std::to_string(static_cast<long>(kMostClothPicturePixels / (1024 * 1024))) +
           " megapixels";
}

// The smaller size a picture is read at: at most `largestSide` on its longer side, never larger
// than it is.
QSize ScaledSize(long width, long height, int largestSide) {
    const double scale = std::min(1.0, largestSide / static_cast<double>(std::max(width, height)));
    return {std::max(1, static_cast<int>(std::lround(width * scale))),
            std::max(1, static_cast<int>(std::lround(height * scale)))};
}

// What libpng reads from and where its faults go: told as the reason, never on standard error.
struct PngSource {
    std::string_view bytes;
    std::size_t at = 0;
    std::string fault;
    std::jmp_buf stop;
};

void ReadPngBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* source = static_cast<PngSource*>(png_get_io_ptr(png));
    if (source->bytes.size() - source->at < length)
        png_error(png, "the file ends before the picture does");
    std::memcpy(data, source->bytes.data() + source->at, length);
    source->at += length;
}

[[noreturn]] void PngFault(png_structp png, png_const_charp message) {
    auto* source = static_cast<PngSource*>(png_get_error_ptr(png));
    source->fault = message;
    std::longjmp(source->stop, 1);
}

void PngWarning(png_structp, png_const_charp) {}

// Sums of the source pixels that fall in each pixel of one row of the smaller picture.
struct RowSums {
    std::vector<std::uint64_t> sums; // red, green, blue of each pixel
    std::vector<std::uint32_t> counts;
};

void PutRow(QImage& image, int y, RowSums& row) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x) {
        const auto at = static_cast<std::size_t>(x);
        const std::uint32_t count = std::max<std::uint32_t>(row.counts[at], 1);
        const auto part = [&](int channel) {
            return static_cast<int>((row.sums[at * 3 + channel] + count / 2) / count);
        };
        line[x] = qRgb(part(0), part(1), part(2));
    }
    std::fill(row.sums.begin(), row.sums.end(), 0);
    std::fill(row.counts.begin(), row.counts.end(), 0);
}

// A PNG of any kind as 8-bit RGB, averaged down to at most `largestSide` as its rows come.
std::optional<QImage> DecodePng(std::string_view bytes, int largestSide, std::string& why) {
    PngSource source;
    source.bytes = bytes;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &source, PngFault, PngWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        why = "no memory to read it";
        return std::nullopt;
    }
    // Everything that lives across the jump back is made before it.
    QImage image;
    RowSums sums;
    std::vector<png_byte> row;
    std::vector<png_byte> whole;
    std::vector<png_bytep> rows;
    std::vector<int> column;
    if (setjmp(source.stop)) {
        png_destroy_read_struct(&png, &info, nullptr);
        why = "it is no PNG picture Tavorin reads: " + source.fault;
        return std::nullopt;
    }
    png_set_read_fn(png, &source, ReadPngBytes);
    png_set_user_limits(png, 1u << 20, 1u << 20);
    png_read_info(png, info);
    const long width = static_cast<long>(png_get_image_width(png, info));
    const long height = static_cast<long>(png_get_image_height(png, info));
    if (static_cast<double>(width) * static_cast<double>(height) > kMostClothPicturePixels) {
        png_destroy_read_struct(&png, &info, nullptr);
        why = TooManyPixels(width, height);
        return std::nullopt;
    }
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_strip_alpha(png);
    png_set_gray_to_rgb(png);
    const int passes = png_set_interlace_handling(png);
    if (passes > 1 &&
        static_cast<double>(width) * static_cast<double>(height) > kMostInterlacedPixels) {
        png_destroy_read_struct(&png, &info, nullptr);
        why = "an interlaced picture of " + Pixels(width, height) + " is more than 64 megapixels";
        return std::nullopt;
    }
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != static_cast<png_size_t>(width) * 3)
        png_error(png, "its pixels do not come as colors");

    const QSize size = ScaledSize(width, height, largestSide);
    image = QImage(size, QImage::Format_RGB32);
    if (image.isNull())
        png_error(png, "no memory for the picture");
    sums.sums.assign(static_cast<std::size_t>(size.width()) * 3, 0);
    sums.counts.assign(static_cast<std::size_t>(size.width()), 0);
    column.resize(static_cast<std::size_t>(width));
    for (long x = 0; x < width; ++x)
        column[static_cast<std::size_t>(x)] = static_cast<int>(x * size.width() / width);
    // Each source row is summed into the smaller picture's row it falls in, which is written
    // once its last source row is in.
    const auto rowOf = [&](long y) { return static_cast<int>(y * size.height() / height); };
    const auto take = [&](const png_byte* pixels, long y) {
        for (long x = 0; x < width; ++x) {
            const auto to = static_cast<std::size_t>(column[static_cast<std::size_t>(x)]);
            sums.sums[to * 3] += pixels[x * 3];
            sums.sums[to * 3 + 1] += pixels[x * 3 + 1];
            sums.sums[to * 3 + 2] += pixels[x * 3 + 2];
            ++sums.counts[to];
        }
        if (y + 1 == height || rowOf(y + 1) != rowOf(y))
            PutRow(image, rowOf(y), sums);
    };
    if (passes == 1) {
        row.resize(static_cast<std::size_t>(width) * 3);
        for (long y = 0; y < height; ++y) {
            png_read_row(png, row.data(), nullptr);
            take(row.data(), y);
        }
    } else {
        // An interlaced picture comes whole only after its last pass: it is held at its size.
        whole.resize(static_cast<std::size_t>(width) * 3 * static_cast<std::size_t>(height));
        rows.resize(static_cast<std::size_t>(height));
        for (long y = 0; y < height; ++y)
            rows[static_cast<std::size_t>(y)] = whole.data() + y * width * 3;
        png_read_image(png, rows.data());
        for (long y = 0; y < height; ++y)
            take(rows[static_cast<std::size_t>(y)], y);
    }
    png_destroy_read_struct(&png, &info, nullptr);
    return image;
}

// Any other picture (a JPEG above all): read by the toolkit at the smaller size, which a JPEG
// decodes to directly.
std::optional<QImage> DecodeOther(const std::string& bytes, int largestSide, std::string& why) {
    QByteArray data = QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()));
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    if (size.isValid()) {
        if (static_cast<double>(size.width()) * size.height() > kMostClothPicturePixels) {
            why = TooManyPixels(size.width(), size.height());
            return std::nullopt;
        }
        if (std::max(size.width(), size.height()) > largestSide)
            reader.setScaledSize(ScaledSize(size.width(), size.height(), largestSide));
    }
    QImage image = reader.read();
    if (image.isNull() || image.width() < 1 || image.height() < 1) {
        why = "it is no picture Tavorin reads: " + reader.errorString().toStdString();
        return std::nullopt;
    }
    if (std::max(image.width(), image.height()) > largestSide)
        image =
            image.scaled(largestSide, largestSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return image.convertToFormat(QImage::Format_RGB32);
}

// Whether `path` lies inside `folder`, both with every link and `..` followed.
bool IsInside(const fs::path& path, const fs::path& folder) {
    const auto [end, rest] = std::mismatch(folder.begin(), folder.end(), path.begin(), path.end());
    return end == folder.end();
}

} // namespace

std::optional<QImage> ReadClothPicture(const fs::path& folder, const std::string& relative,
                                       int largestSide, std::string& why) {
    why.clear();
    std::error_code ec;
    const fs::path named = folder.empty() ? fs::path(relative) : folder / relative;
    if (!fs::exists(named, ec))
        return std::nullopt;
    const fs::path home = fs::canonical(folder.empty() ? fs::path(".") : folder, ec);
    const fs::path real = ec ? fs::path() : fs::canonical(named, ec);
    if (ec || !IsInside(real, home)) {
        why = "it lies outside the design's folder";
        return std::nullopt;
    }
    bool tooLarge = false;
    const auto bytes = ReadRegularFile(real, kLargestPictureFile, why, tooLarge, "picture");
    if (!bytes) {
        if (tooLarge)
            why = "the file is larger than 256 MB";
        return std::nullopt;
    }
    constexpr std::string_view kPngSignature = "\x89PNG\r\n\x1a\n";
    if (std::string_view(*bytes).substr(0, kPngSignature.size()) == kPngSignature)
        return DecodePng(*bytes, largestSide, why);
    return DecodeOther(*bytes, largestSide, why);
}
