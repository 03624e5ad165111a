#pragma once

#include <QIODevice>
#include <QString>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

// Gives why content could not be written into the open device, or nothing.
using DeviceWriter = std::function<std::optional<std::string>(QIODevice& device)>;

// Writes an output whole or not at all: `write` puts the content into memory, and only when it
// succeeds does it go where `path` names, as WriteOutputFile puts it (a file replaced with its
// owner and permissions kept, a pipe or device written to, a folder refused). Gives why nothing
// was written: the writer's reason, or the place's own.
std::optional<std::string> WriteWholeFile(const QString& path, const DeviceWriter& write);
// The same, to a path given as the file system's bytes.
std::optional<std::string> WriteWholeFile(const std::filesystem::path& path,
                                          const DeviceWriter& write);

// Why an output was not written, said once: the place's own reason where it names the file
// already ("cannot write rug.png: Permission denied"), else "cannot write rug.png: " and it.
std::string NotWrittenText(const std::string& shownPath, const std::string& problem);

// The same, to an open stream such as standard output: nothing reaches it when `write` fails.
std::optional<std::string> WriteWholeStream(int fd, const DeviceWriter& write);

// What went wrong on `device`, as it says, or `otherwise` where it says nothing of use.
std::string DeviceFault(const QIODevice& device, const char* otherwise);

// The file system's name of a path the window or the command line holds as text.
std::filesystem::path FileSystemPath(const QString& path);
