#include "wholefile.h"

#include <QSaveFile>

std::optional<std::string> WriteWholeFile(const QString& path, const DeviceWriter& write) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString().toStdString();
    if (auto failure = write(file)) {
        file.cancelWriting();
        return failure;
    }
    if (!file.commit())
        return file.errorString().toStdString();
    return std::nullopt;
}
