/*
 * Puts an opened design at the front of the list, erasing its earlier entry first.
 */
#include "recentdesigns.h"

#include <algorithm>
#include <system_error>

std::vector<std::filesystem::path> WithOpened(std::vector<std::filesystem::path> recent,
                                              const std::filesystem::path& file) {
    std::error_code ec;
    // Normalizing makes "a/../b" and "b" equal, so the erase finds either.
    const std::filesystem::path path = std::filesystem::absolute(file, ec).lexically_normal();
    std::erase(recent, path);
    recent.insert(recent.begin(), path);
    if (recent.size() > kRecentDesigns)
        recent.resize(kRecentDesigns);
    return recent;
}
