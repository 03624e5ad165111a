/*
 * Holds the 64 fixed colors, copies them into a design's three component tables, and turns color
 * numbers into colors through those tables. A color number is first rounded to an entry, then the
 * entry's red, green and blue are read and packed into one Rgb; a number that names no entry ends
 * as black. The rest converts an Rgb to and from "#RRGGBB" and puts it into words by its hue,
 * lightness and chroma.
 */
#include "palette.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace {

struct Components {
    int red;
    int green;
    int blue;
};

// clang-format off
constexpr Components kColors[64] = {
    // Row 1: grays from black to light gray
    {0, 0, 0}, {96, 96, 96}, {128, 128, 128}, {144, 144, 144},
    {160, 160, 160}, {176, 176, 176}, {192, 192, 192}, {224, 224, 224},
    // Row 2: reds and pinks
    {255, 0, 0}, {255, 125, 125}, {213, 0, 90}, {132, 0, 0},
    {170, 30, 21}, {255, 40, 121}, {185, 0, 111}, {239, 133, 194},
    // Row 3: yellows, oranges and browns
    {255, 255, 0}, {255, 170, 0}, {198, 134, 0}, {232, 200, 0},
    {240, 225, 139}, {233, 113, 2}, {130, 65, 6}, {190, 48, 12},
    // Row 4: blues
    {0, 0, 255}, {111, 63, 237}, {30, 92, 108}, {129, 175, 233},
    {0, 120, 255}, {89, 139, 184}, {0, 65, 120}, {173, 190, 207},
    // Row 5: greens and teals
    {0, 170, 0}, {173, 210, 87}, {5, 124, 86}, {96, 126, 3},
    {32, 139, 170}, {177, 201, 173}, {95, 192, 126}, {180, 216, 208},
    // Row 6: purples and magentas
    {255, 0, 255}, {143, 45, 253}, {181, 0, 206}, {110, 24, 90},
    {125, 46, 156}, {184, 159, 215}, {177, 109, 160}, {211, 141, 254},
    // Rows 7 and 8: deep colors and pale tints
    {0, 0, 160}, {128, 0, 128}, {128, 0, 255}, {0, 128, 192},
    {90, 64, 0}, {64, 0, 0}, {0, 64, 0}, {0, 0, 100},
    {100, 0, 0}, {200, 255, 255}, {255, 255, 200}, {255, 200, 255},
    {200, 200, 255}, {200, 255, 200}, {255, 200, 200}, {150, 90, 200},
};
// clang-format on

int Component(const DesignValue& value) {
    // A component that spells no number counts as 0. A fraction is cut off, not rounded: 127.9
    // gives 127.
    const auto number = value.ToNumber();
    return number ? static_cast<int>(*number) : 0;
}

} // namespace

void FillPalette(RugDesign& design) {
    for (int n = 1; n <= 64; ++n) {
        // Entries count from 1 and the color table from 0, so entry 9 takes kColors[8], the first
        // red. Entries 0 and 65 to 70 are left alone.
        const Components& c = kColors[n - 1];
        design.PaletteRed[n] = DesignValue::Number(c.red);
        design.PaletteGreen[n] = DesignValue::Number(c.green);
        design.PaletteBlue[n] = DesignValue::Number(c.blue);
    }
}

Rgb PaletteEntryColor(const RugDesign& design, int entry) {
    if (entry < 0 || entry > kPaletteEntries)
        return kBlack;
    return MakeRgb(Component(design.PaletteRed[entry]), Component(design.PaletteGreen[entry]),
                   Component(design.PaletteBlue[entry]));
}

std::optional<int> PaletteEntryOf(const DesignValue& number) {
    const auto value = number.ToNumber();
    // A NaN would pass both range checks below, and casting it to int is undefined, so it is
    // stopped here.
    if (!value || !std::isfinite(*value))
        return std::nullopt;
    const double entry = RoundHalfEven(*value);
    // Checked after rounding: 70.5 goes to the even 70 and is an entry, 70.6 goes to 71 and is
    // not.
    if (entry < 0 || entry > kPaletteEntries)
        return std::nullopt;
    return static_cast<int>(entry);
}

Rgb PaletteColor(const RugDesign& design, const DesignValue& number) {
    const auto entry = PaletteEntryOf(number);
    return entry ? PaletteEntryColor(design, *entry) : kBlack;
}

std::string RgbText(Rgb color) {
    // Room for "#", six digits and the terminating null.
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", RedOf(color), GreenOf(color), BlueOf(color));
    return text;
}

std::optional<Rgb> ParseRgbText(std::string_view text) {
    if (text.size() != 7 || text[0] != '#')
        return std::nullopt;
    unsigned value = 0;
    const auto [end, error] = std::from_chars(text.data() + 1, text.data() + 7, value, 16);
    // from_chars stops at the first character that is no hex digit and still reports success:
    // "#12G456" reads 12, and only the end pointer shows the rest was not read.
    if (error != std::errc() || end != text.data() + 7)
        return std::nullopt;
    // The text has red in its highest byte and Rgb has it in its lowest, so the value cannot be
    // used as it is.
    return MakeRgb(static_cast<int>(value >> 16), static_cast<int>((value >> 8) & 0xFF),
                   static_cast<int>(value & 0xFF));
}

std::string ColorWords(Rgb color) {
    const double red = RedOf(color) / 255.0, green = GreenOf(color) / 255.0,
                 blue = BlueOf(color) / 255.0;
    const double most = std::max({red, green, blue}), least = std::min({red, green, blue});
    const double lightness = (most + least) / 2;
    const double chroma = most - least;
    // Nearly equal components have no telling hue. Returning here also keeps the divisions by
    // chroma below away from zero.
    if (chroma < 0.12) {
        if (lightness < 0.12)
            return "black";
        if (lightness > 0.92)
            return "white";
        return lightness < 0.4 ? "dark grey" : lightness > 0.7 ? "light grey" : "grey";
    }
    // Degrees on the color wheel, from the strongest component. Adding 6 before fmod keeps reds
    // that lean to blue from going negative: red 1, green 0, blue 0.5 gives 5.5, so 330 and
    // "magenta", where -30 would pass for "red".
    const double hue = most == red     ? 60 * std::fmod((green - blue) / chroma + 6, 6.0)
                       : most == green ? 60 * ((blue - red) / chroma + 2)
                                       : 60 * ((red - green) / chroma + 4);
    struct Named {
        double upTo;
        const char* name;
    };
    // Must stay in rising order, as the first bound above the hue wins; a hue of exactly 15 is
    // orange. Red stands at both ends because the wheel closes there.
    constexpr Named kHues[] = {{15, "red"},     {45, "orange"},   {70, "yellow"},
                               {160, "green"},  {200, "teal"},    {255, "blue"},
                               {310, "purple"}, {335, "magenta"}, {360, "red"}};
    std::string name = "red";
    for (const Named& named : kHues)
        if (hue < named.upTo) {
            name = named.name;
            break;
        }
    // Dark oranges and yellows are what a weaver calls brown and olive; a light red is pink.
    if (lightness < 0.35 && (name == "orange" || name == "yellow"))
        return name == "orange" ? "brown" : "olive";
    if (lightness > 0.7 && (name == "red" || name == "magenta"))
        return "pink";
    if (lightness < 0.3)
        return "dark " + name;
    // A light red or magenta has already left as "pink", so "light" goes only with the other hues:
    // (200, 255, 200) is "light green".
    if (lightness > 0.75)
        return "light " + name;
    return name;
}
