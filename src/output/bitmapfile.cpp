/*
 * Saves a picture by handing the BMP encoder to the whole-file writer.
 */
#include "bitmapfile.h"

#include "bmpfile.h"
#include "wholefile.h"

std::optional<std::string> SaveBitmap(const QImage& image, const QString& path) {
    return WriteWholeFile(path, [&image](QIODevice& file) { return WriteBmp(image, file); });
}
