/*
 * Turns the pictures that fabrics name into images with a real size in inches and an average
 * color, first keyed by color number. A picture that fails leaves a fault text and no entry, and
 * the others are still read. KeptFabricPictures::Ask tells whether a read is due, and its caller
 * hands the result to Keep. PicturesByDrawnColor then rekeys that result by drawn color, so it
 * needs the finished read.
 */
#include "fabricpictures.h"

#include "clothpicturefile.h"
#include "model/displaytext.h"
#include "model/palette.h"

#include <algorithm>
#include <fstream>

namespace fs = std::filesystem;

namespace {

Rgb AverageOf(const QImage& image) {
    // A small copy averages as well and reads far fewer pixels.
    const QImage small = image.scaled(64, 64, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                             .convertToFormat(QImage::Format_RGB32);
    double red = 0, green = 0, blue = 0;
    const double count = static_cast<double>(small.width()) * small.height();
    for (int y = 0; y < small.height(); ++y)
        for (int x = 0; x < small.width(); ++x) {
            const QRgb pixel = small.pixel(x, y);
            red += qRed(pixel);
            green += qGreen(pixel);
            blue += qBlue(pixel);
        }
    // Adding 0.5 before the cut to int rounds to nearest: a mean of 127.5 gives 128.
    const auto part = [count](double sum) { return static_cast<int>(sum / count + 0.5); };
    return MakeRgb(part(red), part(green), part(blue));
}

// The line of the fabric file that gives `color`'s fabric, or 0 when none is found.
int LineOfColor(const fs::path& file, int color) {
    std::ifstream in(file);
    std::string line;
    const std::string number = std::to_string(color);
    for (int at = 1; std::getline(in, line); ++at) {
        // The three bytes after the tab are a UTF-8 byte order mark, which would otherwise hide a
        // number on the first line.
        const auto start = line.find_first_not_of(" \t\xEF\xBB\xBF");
        // The number must end at a blank, a tab or the line's end, so color 1 does not match a
        // line starting with 12.
        if (start != std::string::npos && line.compare(start, number.size(), number) == 0 &&
            (start + number.size() == line.size() || line[start + number.size()] == ' ' ||
             line[start + number.size()] == '\t'))
            return at;
    }
    // A file that cannot be opened ends here too, as its first getline fails.
    return 0;
}

} // namespace

FabricPicturesRead ReadFabricPictures(const Fabrics& fabrics, const fs::path& designFile) {
    FabricPicturesRead read;
    const fs::path folder = designFile.parent_path();
    for (const auto& [color, fabric] : fabrics) {
        if (!fabric.picture)
            continue;
        std::string why;
        std::optional<QImage> image =
            ReadClothPicture(folder, fabric.picture->path, kLargestClothPicture, why);
        if (!image) {
            const fs::path file = FabricFileToRead(designFile);
            const int line = LineOfColor(file, color);
            read.faults.push_back(EscapedControlBytes(
                file.filename().string() +
                (line > 0 ? ": line " + std::to_string(line) : std::string()) + ": the picture " +
                fabric.picture->path + " cannot be read" + (why.empty() ? "" : " (" + why + ")") +
                "; color " + std::to_string(color) + " is drawn in its color"));
            continue;
        }
        ClothPicture picture;
        picture.image = std::move(*image);
        picture.inchesWide = fabric.picture->width.Inches();
        // The height follows the picture's proportions: 1024 x 512 pixels shown 8 inches wide are
        // 4 inches high.
        picture.inchesHigh = picture.inchesWide * picture.image.height() / picture.image.width();
        picture.average = AverageOf(picture.image);
        // Taken before the move below, which empties `picture`.
        read.averages[color] = picture.average;
        read.byColorNumber[color] = std::move(picture);
    }
    return read;
}

bool KeptFabricPictures::Ask(const Fabrics& fabrics, const fs::path& designFile) {
    std::map<int, FabricPicture> named;
    for (const auto& [color, fabric] : fabrics)
        if (fabric.picture)
            named[color] = *fabric.picture;
    // Without m_askedOnce, a first call with no pictures and an empty path would equal the default
    // members and return false.
    if (m_askedOnce && named == m_named && designFile == m_designFile)
        return false;
    m_askedOnce = true;
    m_named = std::move(named);
    m_designFile = designFile;
    return true;
}

std::shared_ptr<const ClothPictures> PicturesByDrawnColor(const FabricPicturesRead& read,
                                                          const RugDesign& design) {
    auto pictures = std::make_shared<ClothPictures>();
    // Numbers come in ascending order, so when two are drawn in one color the higher number's
    // picture stays.
    for (const auto& [color, picture] : read.byColorNumber)
        (*pictures)[PaletteEntryColor(design, color)] = picture;
    return pictures;
}
