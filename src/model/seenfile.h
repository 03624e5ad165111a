#pragma once

#include <filesystem>
#include <optional>
#include <string>

// The bytes a file holds now, or nothing when there is no file to read. A file too large to be a
// design is given as bytes that no design file's can equal.
std::optional<std::string> FileBytesNow(const std::filesystem::path& file);

// What Tavorin last read from or wrote to a file, to tell when another program has changed it
// since: its bytes, or that there was no file.
class SeenFile {
public:
    // The file held these bytes (nothing: there was no file) when Tavorin last read or wrote it.
    void Saw(std::optional<std::string> bytes) { m_bytes = std::move(bytes); }
    // Takes what the file holds now as seen.
    void SawNow(const std::filesystem::path& file);

    // Whether the file holds something else now, or has come where there was none; a file that
    // is there but cannot be read counts as changed. A file gone is no change: writing it anew
    // loses nothing of anyone's.
    bool ChangedSince(const std::filesystem::path& file) const;

    // The bytes last seen; nothing when there was no file.
    const std::optional<std::string>& Bytes() const { return m_bytes; }

private:
    std::optional<std::string> m_bytes;
};
