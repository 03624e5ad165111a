#pragma once

#include "model/rugdesign.h"

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>

// The 20 by 36 inch rug at 4 picks per inch, strips 1.5 inches wide, first repeat as long as the
// rug is wide, two segments of 50 percent in colors 9 (red) and 25 (blue), with the given
// shwoosh; palette and messages set as at start-up.
RugDesign ExampleRug(double shwoosh = 0);

// Replaces the design's segments.
void SetSegments(RugDesign& design, std::initializer_list<double> sizes,
                 std::initializer_list<double> colors);

// Saves the design as the window does when it prints: its file written whole; gives what went
// wrong.
std::function<std::optional<std::string>()> SavingTo(const RugDesign& design,
                                                     std::filesystem::path file);
