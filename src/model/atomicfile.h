#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// Replaces the whole content of `path` with `bytes` so that a reader, or a crash at any moment,
// finds either the old file whole or the new one whole: the bytes go to a temporary file beside
// it, are flushed to disk, and the temporary file is renamed over the old one. An existing file
// keeps its permissions. Gives the reason when the file could not be replaced; the old file is
// then untouched and no temporary file is left behind.
std::optional<std::string> ReplaceFileAtomically(const std::filesystem::path& path,
                                                 std::string_view bytes);

// Removes the temporary files that a save of `target` left behind when its program was stopped
// mid-way (killed, or the machine went down); those of a program still running are left alone.
void RemoveStaleTemporaryFiles(const std::filesystem::path& target);

// Renames `path` to a backup name beside it that no file has yet ("rugdata.txt.unreadable",
// then "rugdata.txt.unreadable-2" and so on), never replacing a file. Gives the new name, or
// nothing when the file could not be moved.
std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& path);
