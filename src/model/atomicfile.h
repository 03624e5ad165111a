#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// Replaces the whole content of `path` with `bytes` so that a reader, or a crash at any moment,
// finds either the old file whole or the new one whole: the bytes go to a temporary file beside
// it, are flushed to disk, and the temporary file is renamed over the old one. A symbolic link is
// followed and stays a link: the file it points to is the one replaced. An existing file keeps
// its permissions, and its owner and group where this process may set them. A file that this
// process may not write, or that is not a regular file (a folder, a device, a pipe), is refused.
// Gives the reason when the file could not be replaced; the old file is then untouched and no
// temporary file is left behind.
//
// `lastLook`, when given, runs once the new content is on disk, right before the rename: a
// reason it gives stops the replacement (another program's change found in the meantime).
using LastLook = std::function<std::optional<std::string>()>;
std::optional<std::string> ReplaceFileAtomically(const std::filesystem::path& path,
                                                 std::string_view bytes,
                                                 const LastLook& lastLook = {});

// The file that `path` names once every symbolic link on the way is followed (the path itself
// when it is no link), or the reason it cannot be found: a loop, or a link that cannot be read.
std::optional<std::filesystem::path> FollowLinks(const std::filesystem::path& path,
                                                 std::string& problem);

// Reads a regular file whole, but never more than `limit` bytes: `tooLarge` is set, and nothing
// is given, when it holds more, whatever size it claims. A folder, device or pipe is refused at
// once without waiting for a writer, the reason naming what the file was to be (`kind`). Gives
// nothing with the reason in `problem` otherwise. With `Links::Refused`, a link standing at
// `path` itself is refused rather than followed.
enum class Links { Followed, Refused };
std::optional<std::string> ReadRegularFile(const std::filesystem::path& path, std::size_t limit,
                                           std::string& problem, bool& tooLarge,
                                           std::string_view kind = "design file",
                                           Links links = Links::Followed);

// Whether something other than a regular file (a folder, a device, a pipe, a socket) stands at
// `path`, after following links. Such a thing is never read, moved aside or replaced as a design.
bool IsSomethingElseThanAFile(const std::filesystem::path& path);

// Removes the temporary files that a save of `target` left behind when its program was stopped
// mid-way (killed, or the machine went down); those of a program still running are left alone.
void RemoveStaleTemporaryFiles(const std::filesystem::path& target);

// Writes all of `bytes` to an open file descriptor, going on after an interrupted or partial
// write; false, with errno set, when the system refuses.
bool WriteAllBytes(int fd, std::string_view bytes);

// Renames `path` to a backup name beside it that no file has yet ("rugdata.txt.unreadable",
// then "rugdata.txt.unreadable-2" and so on), never replacing a file. Gives the new name, or
// nothing when the file could not be moved.
std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& path);
