/*
 * Builds an output in memory through the caller's writer, then passes the finished bytes on to a
 * file or an open stream. A writer's failure returns before the destination is touched. The
 * helpers beside this word the failures and turn text paths into file system names.
 */
#include "wholefile.h"

#include "model/outputfile.h"

#include <QBuffer>
#include <QFile>
#include <string_view>

namespace {

// The content made in memory first: a writer that fails half-way leaves nothing behind, and
// what stands at the path is looked at only once there is something to put there.
std::optional<std::string> Made(const DeviceWriter& write, QByteArray& bytes) {
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    return write(buffer);
}

// Borrows the bytes without copying, so the array must outlive the view and stay unchanged
// meanwhile.
std::string_view View(const QByteArray& bytes) {
    return {bytes.constData(), static_cast<std::size_t>(bytes.size())};
}

} // namespace

// A QIODevice with no message of its own reports "Unknown error", which is treated like an empty
// one.
std::string DeviceFault(const QIODevice& device, const char* otherwise) {
    return device.errorString().isEmpty() || device.errorString() == "Unknown error"
               ? std::string(otherwise)
               : device.errorString().toStdString();
}

std::filesystem::path FileSystemPath(const QString& path) {
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

std::optional<std::string> WriteWholeFile(const QString& path, const DeviceWriter& write) {
    return WriteWholeFile(FileSystemPath(path), write);
}

std::optional<std::string> WriteWholeFile(const std::filesystem::path& path,
                                          const DeviceWriter& write) {
    QByteArray bytes;
    if (auto failure = Made(write, bytes))
        return failure;
    return WriteOutputFile(path, View(bytes));
}

std::optional<std::string> WriteWholeStream(int fd, const DeviceWriter& write) {
    QByteArray bytes;
    if (auto failure = Made(write, bytes))
        return failure;
    return WriteOutputStream(fd, View(bytes));
}

std::string NotWrittenText(const std::string& shownPath, const std::string& problem) {
    // For "rug.png", the problem "disk full" becomes "cannot write rug.png: disk full", while one
    // that already contains the path is returned unchanged.
    if (problem.find(shownPath) != std::string::npos)
        return problem;
    return "cannot write " + shownPath + ": " + problem;
}
