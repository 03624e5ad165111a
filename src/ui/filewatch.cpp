/*
 * Converts paths to Qt's text and points a watcher at a new set of files, dropping the old set
 * first.
 */
#include "filewatch.h"

#include <QFile>

QString PathText(const std::filesystem::path& path) {
    return QFile::decodeName(QByteArray::fromStdString(path.string()));
}

void WatchFilesAndFolder(QFileSystemWatcher& watcher,
                         const std::vector<std::filesystem::path>& files) {
    const QStringList watched = watcher.files() + watcher.directories();
    if (!watched.isEmpty())
        watcher.removePaths(watched);
    // Errors land in ec instead of being thrown, so a path that cannot be looked at simply goes
    // unwatched.
    std::error_code ec;
    for (const std::filesystem::path& file : files)
        if (std::filesystem::exists(file, ec))
            watcher.addPath(PathText(file));
    if (files.empty())
        return;
    const std::filesystem::path folder = std::filesystem::absolute(files.front(), ec).parent_path();
    if (std::filesystem::is_directory(folder, ec))
        watcher.addPath(PathText(folder));
}
