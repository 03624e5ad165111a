/*
 * Checks the color table that a design carries and the lookups made in it. The table tests start
 * from a design filled by FillPalette, then ask for colors by design value, which may be a number,
 * text or empty, or directly by entry number. The color-naming test needs no design, since it
 * works from the color alone.
 */
#include "model/palette.h"

#include <gtest/gtest.h>
#include <set>

namespace {

RugDesign WithPalette() {
    RugDesign design;
    FillPalette(design);
    return design;
}

TEST(Palette, AColorIsSaidInAWeaversWords) {
    const struct {
        Rgb color;
        const char* words;
    } cases[] = {
        {MakeRgb(255, 0, 0), "red"},
        {MakeRgb(0, 0, 255), "blue"},
        {MakeRgb(0, 0, 128), "dark blue"},
        {MakeRgb(255, 255, 0), "yellow"},
        {MakeRgb(139, 69, 19), "brown"},
        {MakeRgb(255, 182, 193), "pink"},
        {MakeRgb(0, 0, 0), "black"},
        {MakeRgb(255, 255, 255), "white"},
        {MakeRgb(200, 200, 200), "light grey"},
        {MakeRgb(0, 128, 0), "dark green"},
        {MakeRgb(43, 76, 126), "blue"},
        {MakeRgb(128, 0, 128), "dark purple"},
    };
    for (const auto& [color, words] : cases)
        EXPECT_EQ(ColorWords(color), words) << RgbText(color);
}

TEST(Palette, KnownColors) {
    const RugDesign design = WithPalette();
    // Red sits in the lowest byte and blue in the third: 255 is pure red, 16711680 (0xFF0000) pure
    // blue, and 13130390 (0xC85A96) is red 150, green 90, blue 200.
    EXPECT_EQ(PaletteColor(design, DesignValue::Number(9)), 255u);
    EXPECT_EQ(PaletteColor(design, DesignValue::Number(25)), 16711680u);
    EXPECT_EQ(PaletteColor(design, DesignValue::Number(64)), 13130390u);
    EXPECT_EQ(PaletteColor(design, DesignValue::Number(1)), kBlack);
}

TEST(Palette, SixtyFourDistinctColorsNoneWhite) {
    const RugDesign design = WithPalette();
    std::set<Rgb> colors;
    // The set drops duplicates, so a size of 64 proves that no two entries share a color.
    for (int n = 1; n <= 64; ++n)
        colors.insert(PaletteEntryColor(design, n));
    EXPECT_EQ(colors.size(), 64u);
    EXPECT_EQ(colors.count(kWhite), 0u);
}

TEST(Palette, NumbersWithoutAColorGiveBlack) {
    const RugDesign design = WithPalette();
    // Entry 1 is black too, so a black result alone does not tell a missing color from entry 1.
    for (double n : {0.0, 65.0, 70.0, 71.0, -1.0, 1e9})
        EXPECT_EQ(PaletteColor(design, DesignValue::Number(n)), kBlack) << n;
    EXPECT_EQ(PaletteColor(design, DesignValue()), kBlack);
    EXPECT_EQ(PaletteColor(design, DesignValue::Text("red")), kBlack);
}

TEST(Palette, FractionsTakeTheNearestEntryHalvesToEven) {
    const RugDesign design = WithPalette();
    const Rgb nine = PaletteEntryColor(design, 9);
    const Rgb ten = PaletteEntryColor(design, 10);
    EXPECT_EQ(PaletteColor(design, DesignValue::Number(9.4)), nine);
    EXPECT_EQ(PaletteColor(design, DesignValue::Number(9.5)), ten);
    // Rounding halves up would give entry 11 here; to even, 9.5 and 10.5 both reach 10.
    EXPECT_EQ(PaletteColor(design, DesignValue::Number(10.5)), ten);
    EXPECT_EQ(PaletteColor(design, DesignValue::Text(" 9.5")), ten);
}

TEST(Palette, FillingTwiceGivesTheSameTable) {
    RugDesign design = WithPalette();
    const RugDesign once = design;
    FillPalette(design);
    EXPECT_EQ(design.PaletteRed, once.PaletteRed);
    EXPECT_EQ(design.PaletteGreen, once.PaletteGreen);
    EXPECT_EQ(design.PaletteBlue, once.PaletteBlue);
    // Entries run from 1 to 64, so filling leaves the slots on either side, 0 and 65, empty.
    EXPECT_TRUE(design.PaletteRed[0].IsEmpty());
    EXPECT_TRUE(design.PaletteBlue[65].IsEmpty());
}

} // namespace
