#pragma once

#include <QFileSystemWatcher>
#include <QString>
#include <filesystem>
#include <vector>

// A path as Qt takes it: its bytes decoded as the file system names them.
QString PathText(const std::filesystem::path& path);

// Watches `files` that stand now and the folder of the first: a file renamed into place (an
// atomic save, the usual way) shows in its folder, one written in place in the file itself.
// What `watcher` watched before is let go.
void WatchFilesAndFolder(QFileSystemWatcher& watcher,
                         const std::vector<std::filesystem::path>& files);
