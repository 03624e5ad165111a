#include "bitmapfile.h"

#include <QSaveFile>

std::optional<std::string> SaveBitmap(const QImage& image, const QString& path) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString().toStdString();
    if (!image.save(&file, "BMP")) {
        file.cancelWriting();
        return file.errorString().isEmpty() ? std::string("the picture could not be written")
                                            : file.errorString().toStdString();
    }
    if (!file.commit())
        return file.errorString().toStdString();
    return std::nullopt;
}
