#pragma once

#include "designfile.h"

#include <filesystem>
#include <optional>

// How far the weaver has woven a design at the loom: the pick under way, counted from 1. Kept
// beside the design file (its whole name followed by ".progress"), never in it.
std::filesystem::path ProgressFileFor(const std::filesystem::path& designFile);

// The pick the progress file holds ("pick 37"); 1 when there is none. All or nothing: a file
// that says anything else is a fault that names its line.
std::optional<DesignFileError> ReadProgress(long& pick, const std::filesystem::path& file);

// Replaces the progress file whole, with the design file's atomic save.
std::optional<DesignFileError> WriteProgress(long pick, const std::filesystem::path& file);
