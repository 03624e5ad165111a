#pragma once

#include <cstddef>
#include <filesystem>
#include <vector>

// How many designs the list of recent designs holds.
inline constexpr std::size_t kRecentDesigns = 8;

// The list of designs opened last, the newest first, once `file` has been opened: its absolute
// path at the front, named once, and no more than kRecentDesigns of them.
std::vector<std::filesystem::path> WithOpened(std::vector<std::filesystem::path> recent,
                                              const std::filesystem::path& file);
