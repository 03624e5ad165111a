#pragma once

#include "rugdesign.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// A color as the drawing operations take it: red + 256 x green + 65536 x blue.
using Rgb = std::uint32_t;

inline constexpr Rgb MakeRgb(int red, int green, int blue) {
    return static_cast<Rgb>(red) + 256u * static_cast<Rgb>(green) + 65536u * static_cast<Rgb>(blue);
}
inline constexpr int RedOf(Rgb color) {
    return static_cast<int>(color & 0xFF);
}
inline constexpr int GreenOf(Rgb color) {
    return static_cast<int>((color >> 8) & 0xFF);
}
inline constexpr int BlueOf(Rgb color) {
    return static_cast<int>((color >> 16) & 0xFF);
}

// "#2B4C7E": a color as files and people write it.
std::string RgbText(Rgb color);
// A color written "#RRGGBB" (hex digits of either case); nothing for any other text.
std::optional<Rgb> ParseRgbText(std::string_view text);

// A color in a weaver's words, for what cannot see it (a screen reader): "red", "dark blue",
// "light grey", "brown", by its hue, lightness and saturation.
std::string ColorWords(Rgb color);

inline constexpr Rgb kBlack = MakeRgb(0, 0, 0);
inline constexpr Rgb kWhite = MakeRgb(255, 255, 255);

// Fills palette entries 1 to 64 with the fixed colors; running it again gives the same table.
void FillPalette(RugDesign& design);

// The palette entry a color number names: the number taken to the nearest whole number (a half
// going to the even neighbour), 0 to 70; nothing for a text that spells no number, or a number
// outside the table.
std::optional<int> PaletteEntryOf(const DesignValue& number);

// The color of palette entry `number`, taken to the nearest whole number (a half going to the
// even neighbour). Numbers with no color (0, 65 to 70, anything outside the table, or a text that
// spells no number) give black.
Rgb PaletteColor(const RugDesign& design, const DesignValue& number);

// The color of palette entry `entry` read straight from the three tables.
Rgb PaletteEntryColor(const RugDesign& design, int entry);
