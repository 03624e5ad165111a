#include "seenfile.h"

#include "atomicfile.h"
#include "designfile.h"

std::optional<std::string> FileBytesNow(const std::filesystem::path& file) {
    std::string problem;
    bool tooLarge = false;
    auto bytes = ReadRegularFile(file, kLargestDesignFile, problem, tooLarge);
    if (tooLarge)
        return std::string(kLargestDesignFile + 1, '\0');
    return bytes;
}

void SeenFile::SawNow(const std::filesystem::path& file) {
    m_bytes = FileBytesNow(file);
}

bool SeenFile::ChangedSince(const std::filesystem::path& file) const {
    if (const auto now = FileBytesNow(file))
        return now != m_bytes;
    // A folder, device or pipe is never replaced by a save, so there is nothing to ask about.
    if (IsSomethingElseThanAFile(file))
        return false;
    // A file that is there but cannot be read holds something Tavorin has not seen.
    std::error_code ec;
    const auto status = std::filesystem::status(file, ec);
    if (ec)
        return ec != std::errc::no_such_file_or_directory && ec != std::errc::not_a_directory;
    return std::filesystem::exists(status);
}
