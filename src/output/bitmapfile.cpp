/*
 * Encodes the image as BMP inside WriteWholeFile's callback, which returns the device's reason on
 * failure, or a fixed text when it has none.
 */
#include "bitmapfile.h"

#include "wholefile.h"

std::optional<std::string> SaveBitmap(const QImage& image, const QString& path) {
    return WriteWholeFile(path, [&image](QIODevice& file) -> std::optional<std::string> {
        if (!image.save(&file, "BMP"))
            return file.errorString().isEmpty() ? std::string("the picture could not be written")
                                                : file.errorString().toStdString();
        return std::nullopt;
    });
}
