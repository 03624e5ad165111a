#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// Puts an output (a picture, a bitmap, a plan) where the weaver named it, as what stands there
// asks. A regular file, or a name not taken yet, is written whole or not at all and keeps its
// owner, group and permissions (ReplaceFileAtomically); the temporary files an earlier save of it
// left when killed are cleared. A pipe or a character device (a terminal,
// /dev/null) is written to as a stream, and stays what it is. A folder, a block device or a
// socket is refused. Gives the reason when the output was not written.
std::optional<std::string> WriteOutputFile(const std::filesystem::path& path,
                                           std::string_view bytes);

// Writes an output to an open stream, such as standard output. Gives the reason it failed.
std::optional<std::string> WriteOutputStream(int fd, std::string_view bytes);
