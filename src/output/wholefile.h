#pragma once

#include <QIODevice>
#include <QString>
#include <functional>
#include <optional>
#include <string>

// Gives why content could not be written into the open device, or nothing.
using DeviceWriter = std::function<std::optional<std::string>(QIODevice& device)>;

// Writes a file whole or not at all: `write` puts the content into it, and only when it
// succeeds does the file replace one of that name. Gives why the file was not written: the
// writer's reason, or the file's own.
std::optional<std::string> WriteWholeFile(const QString& path, const DeviceWriter& write);
