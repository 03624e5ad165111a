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
    const auto now = FileBytesNow(file);
    return now && now != m_bytes;
}
