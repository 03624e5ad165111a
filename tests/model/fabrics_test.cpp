/*
 * Checks the path a design's fabrics take: from the design's file name to a fabric file, from its
 * text into a map keyed by color number, and from there back to text or into the design's palette.
 * Reading is held to be all or nothing, so a refused text leaves the caller's map as it was, while
 * a good one replaces it. Writing is tested both from nothing and over an earlier text, whose
 * untouched lines must survive byte for byte. The tests share no state: those that need files make
 * a temporary directory of their own, and the rest work on strings.
 */
#include "model/fabrics.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

// The ending is added to the whole file name instead of replacing what follows the last dot. That
// is why rugdata.txt and rugdata.bak get different files, and why a design already named
// odd.fabrics gets a second ending.
TEST(FabricsTest, EachDesignFileHasAFabricFileOfItsOwn) {
    EXPECT_EQ(FabricFileFor("/rugs/rugdata.txt"), fs::path("/rugs/rugdata.txt.fabrics"));
    EXPECT_EQ(FabricFileFor("rug"), fs::path("rug.fabrics"));
    // Two designs that differ only in their ending never share one.
    EXPECT_NE(FabricFileFor("rugdata.txt"), FabricFileFor("rugdata.bak"));
    // Never the design file itself.
    EXPECT_EQ(FabricFileFor("odd.fabrics"), fs::path("odd.fabrics.fabrics"));
}

TEST(FabricsTest, AFileUnderTheFormerNameIsReadUntilTheDesignHasItsOwn) {
    TempDir dir;
    const fs::path design = dir / "rugdata.txt";
    // With neither file there, the answer is the design's own name, not an error. The steps below
    // depend on their order, since the answer changes with what is on disk.
    EXPECT_EQ(FabricFileToRead(design), dir / "rugdata.txt.fabrics");
    WriteBytes(dir / "rugdata.fabrics", "# mine\n9 - denim\n");
    EXPECT_EQ(FabricFileToRead(design), dir / "rugdata.fabrics");

    // The first save goes to the design's own file, keeping what the weaver wrote; the former
    // file stays as it was for any other design that reads it.
    Fabrics fabrics;
    ASSERT_EQ(ReadFabricFile(fabrics, FabricFileToRead(design)), std::nullopt);
    fabrics[12] = {"flannel", std::nullopt};
    // The third argument is the file whose text is carried over. It has to be worked out while the
    // design's own file is still absent, so that it gives the former name and the comment line in
    // that file is kept.
    ASSERT_EQ(WriteFabricFile(fabrics, FabricFileFor(design), FabricFileToRead(design)),
              std::nullopt);
    EXPECT_EQ(ReadBytes(dir / "rugdata.txt.fabrics"), "# mine\n9 - denim\n12 - flannel\n");
    EXPECT_EQ(ReadBytes(dir / "rugdata.fabrics"), "# mine\n9 - denim\n");
    // Both files exist now, and the design's own one wins.
    EXPECT_EQ(FabricFileToRead(design), dir / "rugdata.txt.fabrics");
}

// Each line of the old text meets one of four fates: kept as its bytes stand, written anew in its
// place, dropped because its color left the map, or passed over as a comment or blank. Colors the
// old text lacks come last.
TEST(FabricsTest, ARewriteKeepsCommentsSpacingAndBytesOfLinesNotEdited) {
    // A comment, a line spaced the weaver's way with a name that is not UTF-8, a CRLF line, a
    // line that is edited, one that goes, and a new fabric at the end.
    const std::string before = "# my stash\n"
                               "\n"
                               "9   #2B4C7E   blue \xE9 denim\n"
                               "12 - flannel\r\n"
                               "25 - old red\n"
                               "30 - gone";
    Fabrics fabrics;
    ASSERT_EQ(ParseFabricFileText(before, fabrics, "f"), std::nullopt);
    fabrics[25].name = "new red";
    fabrics.erase(30);
    // A fabric without a name ends after its color, with no space trailing. The old text also ends
    // without a newline, yet the added line must stand on a line of its own.
    fabrics[40] = {"", MakeRgb(1, 2, 3)};
    EXPECT_EQ(FabricFileTextOver(before, fabrics), "# my stash\n"
                                                   "\n"
                                                   "9   #2B4C7E   blue \xE9 denim\n"
                                                   "12 - flannel\r\n"
                                                   "25 - new red\n"
                                                   "40 #010203\n");
}

TEST(FabricsTest, TheWriterRefusesWhatTheReaderWould) {
    TempDir dir;
    Fabrics fabrics;
    // Each name alone is 20,000 characters, so if the last color is the 64 named in the reader's
    // messages, the names come to 1,280,000.
    for (int color = 1; color <= kLastFabricColor; ++color)
        fabrics[color] = {std::string(20000, 'x'), std::nullopt};
    const auto error = WriteFabricFile(fabrics, dir / "big.fabrics");
    ASSERT_NE(error, std::nullopt);
    EXPECT_NE(error->what.find("too large to read back"), std::string::npos);
    // The refusal must leave nothing behind, not even a partial file.
    EXPECT_FALSE(fs::exists(dir / "big.fabrics"));
}

TEST(FabricsTest, WrittenFabricsReadBackAsTheyWere) {
    TempDir dir;
    const fs::path file = dir / "rugdata.fabrics";
    const Fabrics fabrics{{9, {"blue denim", MakeRgb(0x2B, 0x4C, 0x7E)}},
                          {12, {"old red flannel", std::nullopt}},
                          {64, {"", MakeRgb(1, 2, 3)}},
                          {3, {"", std::nullopt}}};
    ASSERT_EQ(WriteFabricFile(fabrics, file), std::nullopt);
    // A file written from nothing opens with a line explaining the format. The fabrics follow by
    // color number, whatever order they were given in, and color 3 gets no line because it has
    // neither a name nor a color to record.
    EXPECT_EQ(ReadBytes(file), "# Tavorin fabrics: color number, own color (#RRGGBB, or - for the "
                               "palette's), [length on hand, its width], name\n"
                               "9 #2B4C7E blue denim\n"
                               "12 - old red flannel\n"
                               "64 #010203\n");
    // The stale entry shows that a read replaces the map and does not merge into it. Color 3 was
    // never written, so it is taken out of what is expected back.
    Fabrics read{{1, {"stale", std::nullopt}}};
    ASSERT_EQ(ReadFabricFile(read, file), std::nullopt);
    Fabrics expected = fabrics;
    expected.erase(3);
    EXPECT_EQ(read, expected);
}

// A missing file is a normal state: the read succeeds and empties the map. In the other direction,
// a map whose one fabric says nothing succeeds without creating a file.
TEST(FabricsTest, NoFileMeansNoFabricsAndNoneIsMadeForNone) {
    TempDir dir;
    Fabrics fabrics{{1, {"stale", std::nullopt}}};
    EXPECT_EQ(ReadFabricFile(fabrics, dir / "none.fabrics"), std::nullopt);
    EXPECT_TRUE(fabrics.empty());
    EXPECT_EQ(WriteFabricFile({{5, {}}}, dir / "none.fabrics"), std::nullopt);
    EXPECT_FALSE(fs::exists(dir / "none.fabrics"));
}

TEST(FabricsTest, ADamagedFileIsRefusedWithItsLineAndChangesNothing) {
    struct Case {
        const char* text;
        int line;
        const char* what;
    };
    const Case cases[] = {
        {"9 - denim\n0 - nothing\n", 2,
         "the color number is \"0\", not a whole number from 1 to 64"},
        {"# fabrics\n\n65 - x\n", 3, "the color number is \"65\", not a whole number from 1 to 64"},
        {"blue - x\n", 1, "the color number is \"blue\", not a whole number from 1 to 64"},
        {"9.5 - x\n", 1, "the color number is \"9.5\", not a whole number from 1 to 64"},
        {"9 red denim\n", 1,
         "the own color is \"red\": write it as #RRGGBB, or - for the palette's"},
        {"9 #12345G denim\n", 1,
         "the own color is \"#12345G\": write it as #RRGGBB, or - for the palette's"},
        {"9\n", 1, "color 9 needs its own color as #RRGGBB, or - for the palette's"},
        {"9 - a\r\n10 - b\r\n9 - c\r\n", 3, "color 9 is given twice (first on line 1)"},
        {"9 - a\x1b[2Jb\n", 1, "the name \"a\\x1b[2Jb\" holds a control character"},
    };
    TempDir dir;
    const fs::path file = dir / "rug.fabrics";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        WriteBytes(file, c.text);
        Fabrics fabrics{{1, {"kept", std::nullopt}}};
        const auto error = ReadFabricFile(fabrics, file);
        ASSERT_NE(error, std::nullopt);
        EXPECT_EQ(error->Describe(),
                  file.string() + ": line " + std::to_string(c.line) + ": " + c.what);
        // The entry put in before the read must still be the only one, even where good lines came
        // before the faulty one, as with the denim in the first case.
        EXPECT_EQ(fabrics, (Fabrics{{1, {"kept", std::nullopt}}}));
    }
}

TEST(FabricsTest, AnAmountThatDoesNotReadOrASecondPictureIsRefusedNotTakenIntoTheName) {
    const struct {
        const char* line;
        const char* starts;
    } cases[] = {
        {"9 - [nan yd] denim\n", "what is on hand is \"nan yd\": write a length"},
        {"9 - [inf in] denim\n", "what is on hand is \"inf in\": write a length"},
        {"9 - [ten yd, 45 in] denim\n", "what is on hand is \"ten yd, 45 in\": write a length"},
        {"9 - {4 in a.png} {4 in b.png} denim\n",
         "a fabric has one picture, and this line gives a second: \"{4 in b.png}\""},
    };
    TempDir dir;
    const fs::path file = dir / "rug.fabrics";
    for (const auto& [line, starts] : cases) {
        WriteBytes(file, line);
        Fabrics fabrics;
        const auto error = ReadFabricFile(fabrics, file);
        ASSERT_NE(error, std::nullopt) << line;
        // Searching backwards from position 0 can match only at the very start, so this tests that
        // the message begins with the given words.
        EXPECT_EQ(error->what.rfind(starts, 0), 0u) << error->what;
    }
    // A name may still begin with a bracket that says no amount.
    WriteBytes(file, "9 - [old] red flannel\n");
    Fabrics fabrics;
    ASSERT_EQ(ReadFabricFile(fabrics, file), std::nullopt);
    // The bracket here holds neither a number nor a unit, so it stays in the name; "ten yd" above,
    // which ends in a unit, was refused.
    EXPECT_EQ(fabrics.at(9).name, "[old] red flannel");
}

TEST(FabricsTest, WhatIsOnHandIsReadAsWrittenAndRefusedOutsideSense) {
    // clang-format off
    const struct { const char* text; std::optional<double> inches; } cases[] = {
        {"\xEF\xBB\xBF" "9 - [3 yd] denim\n", 108},  // an editor's byte-order mark first
        {"9 - [ 3 yd ] denim\n", 108},               // spaces inside the brackets
        {"9 - [1e308 yd] denim\n", std::nullopt},     // more than any bolt
        {"9 - [1e-5 yd] denim\n", std::nullopt},      // less than a plan can show
        {"9 - [10000 in] denim\n", 10000},
        {"9 - [3 yd, 1e9 in] denim\n", std::nullopt}, // the width too
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Fabrics fabrics;
        const auto fault = ParseFabricFileText(c.text, fabrics, "x.fabrics");
        // Both limits are checked in inches. 10,000 in is itself allowed, 1e-5 yd is only 0.00036
        // in, and 1e308 yd times 36 is past the largest double, which must end in the same
        // refusal.
        if (!c.inches) {
            ASSERT_TRUE(fault);
            EXPECT_NE(fault->what.find("to 10,000 in"), std::string::npos) << fault->what;
            continue;
        }
        ASSERT_EQ(fault, std::nullopt);
        EXPECT_EQ(fabrics.at(9).name, "denim");
        EXPECT_EQ(fabrics.at(9).onHand->Inches(), *c.inches);
    }
    // A name may still start with a bracket, and the locale's decimal comma is read where given.
    Fabrics named;
    ASSERT_EQ(ParseFabricFileText("9 - [Grandma's] quilt\n", named, "x.fabrics"), std::nullopt);
    EXPECT_EQ(named.at(9).name, "[Grandma's] quilt");
    EXPECT_EQ(ParseFabricAmount("2,5 m", ','), (FabricAmount{2.5, "m"}));
    // Without the second argument a comma is no decimal sign, so the same text is refused.
    EXPECT_EQ(ParseFabricAmount("2,5 m"), std::nullopt);
    // A rewrite over a file with a mark keeps one line a fabric, not a second.
    EXPECT_EQ(FabricFileTextOver("\xEF\xBB\xBF"
                                 "9 - denim\n",
                                 {{9, {"navy denim", {}}}}),
              "9 - navy denim\n");
}

TEST(Fabrics, OnHandIsALengthAndAWidthAfterACommaAsTheFileKeepsThem) {
    const FabricAmount yards{3, "yd"};
    struct Case {
        const char* typed;
        char decimal;
        std::optional<OnHand> read;
    };
    // An empty text reads as an amount with nothing in it, which differs from nullopt, the
    // refusal. A length of 0 is accepted though a width of 0 is not. With a decimal comma the same
    // sign does two jobs, so "2,5 m, 1,1 m" must come out as two amounts, not four.
    const Case cases[] = {
        {"", '.', OnHand{}},
        {"3 yd", '.', OnHand{yards, std::nullopt}},
        {"0 in", '.', OnHand{FabricAmount{0, "in"}, std::nullopt}},
        {"3 yd, 44 in", '.', OnHand{yards, FabricAmount{44, "in"}}},
        {"2,5 m, 1,1 m", ',', OnHand{FabricAmount{2.5, "m"}, FabricAmount{1.1, "m"}}},
        {"3 yd, 0 in", '.', std::nullopt}, // a width of nothing is no fabric
        {"3 yd, wide", '.', std::nullopt},
        {"3 yards", '.', std::nullopt},
    };
    for (const Case& c : cases) {
        const auto read = ParseOnHand(c.typed, c.decimal);
        // Stops the test on a mismatch, since the lines below look into both optionals after
        // testing only one.
        ASSERT_EQ(read.has_value(), c.read.has_value()) << c.typed;
        if (read) {
            EXPECT_EQ(read->length, c.read->length) << c.typed;
            EXPECT_EQ(read->width, c.read->width) << c.typed;
        }
    }
    Fabric fabric;
    fabric.onHand = yards;
    fabric.onHandWidth = FabricAmount{44, "in"};
    EXPECT_EQ(OnHandText(fabric), "3 yd, 44 in");
}

TEST(FabricsTest, ABackupNeverReadsTheFabricsOfTheDesignItBacksUp) {
    TempDir dir;
    WriteBytes(dir / "rugdata.txt", "");
    // rugdata.txt.bak would take rugdata.txt.fabrics under the former name rule.
    EXPECT_EQ(FabricFileToRead(dir / "rugdata.txt.bak"), dir / "rugdata.txt.bak.fabrics");
    // The former name is read still for a design whose own is not there.
    WriteBytes(dir / "rug.fabrics", "9 - denim\n");
    // The design file itself is not there, only the fabric file, so the choice does not need the
    // design to exist.
    EXPECT_EQ(FabricFileToRead(dir / "rug.txt"), dir / "rug.fabrics");
}

TEST(FabricsTest, OwnColorsReplaceThePalettesAndOnlyThose) {
    RugDesign plain;
    FillPalette(plain);
    RugDesign dressed;
    // This design's palette was not filled beforehand, yet every other entry must match the filled
    // one, so the call has to supply the palette as well as the own colors. Color 10 has a name
    // but no color and keeps the palette's.
    ApplyFabricColors(dressed, {{9, {"denim", MakeRgb(10, 20, 30)}}, {10, {"flannel", {}}}});
    for (int entry = 0; entry <= kPaletteEntries; ++entry)
        EXPECT_EQ(PaletteEntryColor(dressed, entry),
                  entry == 9 ? MakeRgb(10, 20, 30) : PaletteEntryColor(plain, entry))
            << entry;
    // Taken away again, the palette's color is back.
    ApplyFabricColors(dressed, {});
    // The call starts again from the palette each time instead of adding to the last result, which
    // is how an empty map undoes the denim color.
    EXPECT_EQ(PaletteEntryColor(dressed, 9), PaletteEntryColor(plain, 9));
}

TEST(FabricsTest, WhatIsOnHandIsReadWrittenAndRefusedWhenItIsNoLength) {
    Fabrics fabrics;
    ASSERT_EQ(ParseFabricFileText("9 - [1.5 yd] red flannel\n25 #0000FF [2 m, 150 cm] blue\n",
                                  fabrics, "f"),
              std::nullopt);
    EXPECT_EQ(fabrics.at(9).name, "red flannel");
    // 1.5 yd at 36 in to the yard is 54 in. A single amount is the length, so the width stays
    // unset.
    EXPECT_EQ(fabrics.at(9).onHand->Inches(), 54);
    EXPECT_FALSE(fabrics.at(9).onHandWidth);
    EXPECT_NEAR(fabrics.at(25).onHandWidth->Inches(), 150 / 2.54, 1e-12);
    // The text made from no fabrics is just the opening explanation. Cutting off that many
    // characters leaves the fabric lines alone to compare.
    EXPECT_EQ(FabricFileTextOver("", fabrics).substr(FabricFileText({}).size()),
              "9 - [1.5 yd] red flannel\n25 #0000FF [2 m, 150 cm] blue\n");

    // clang-format off
    const char* refused[] = {
        "9 - [3 yards] red\n",   // no such unit
        "9 - [-1 yd] red\n",     // not above 0
        "9 - [1 yd, wide] red\n",
        "9 - [1 yd red\n",       // no closing bracket
        "9 - [1 yd, 5 g/m2] red\n",            // lighter than any fabric
        "9 - [1 yd, 200 g/m2, 6 oz/yd2] red\n", // two weights
        "9 - [1 yd, 45 in, 2 in] red\n",        // three lengths
    };
    // clang-format on
    for (const char* text : refused) {
        Fabrics kept{{1, {"kept", std::nullopt}}};
        const auto fault = ParseFabricFileText(text, kept, "f");
        ASSERT_TRUE(fault) << text;
        EXPECT_EQ(fault->line, 1);
        EXPECT_EQ(kept.at(1).name, "kept");
    }
}

// The unit decides what an amount in the brackets means: a weight may follow the length and width,
// or stand there with no length at all.
TEST(FabricsTest, AFabricsWeightIsReadBesideWhatIsOnHandOrAlone) {
    Fabrics fabrics;
    ASSERT_EQ(ParseFabricFileText("9 - [3 yd, 45 in, 340 g/m2] denim\n25 - [6 oz/yd2] calico\n",
                                  fabrics, "f"),
              std::nullopt);
    EXPECT_EQ(fabrics.at(9).weight, (FabricWeight{340, "g/m2"}));
    EXPECT_EQ(fabrics.at(9).onHandWidth, (FabricAmount{45, "in"}));
    EXPECT_FALSE(fabrics.at(25).onHand);
    // An ounce a square yard is 28.349523125 g over 0.83612736 m2: 33.9057 g/m2.
    EXPECT_NEAR(fabrics.at(25).weight->GramsPerSquareInch() * 1550.0031, 6 * 33.9057, 1e-3);
    EXPECT_EQ(FabricFileTextOver("", fabrics).substr(FabricFileText({}).size()),
              "9 - [3 yd, 45 in, 340 g/m2] denim\n25 - [6 oz/yd2] calico\n");
}

// In the braces the width comes first and the rest is the path, which may hold spaces. "30cm" is
// read without a space but written as "30 cm", so the text is put into one form when it is made
// from the map.
TEST(FabricsTest, AFabricsPictureIsItsWidthAndAPathFromTheDesignsFolder) {
    Fabrics fabrics;
    ASSERT_EQ(ParseFabricFileText("9 - [3 yd] {12 in my fabrics/plaid 2.jpg} red plaid\n"
                                  "25 #0000FF {30cm ../scans/denim.png}\n",
                                  fabrics, "f"),
              std::nullopt);
    EXPECT_EQ(fabrics.at(9).picture, (FabricPicture{"my fabrics/plaid 2.jpg", {12, "in"}}));
    EXPECT_EQ(fabrics.at(9).name, "red plaid");
    EXPECT_EQ(fabrics.at(25).picture, (FabricPicture{"../scans/denim.png", {30, "cm"}}));
    EXPECT_EQ(FabricFileTextOver("", fabrics).substr(FabricFileText({}).size()),
              "9 - [3 yd] {12 in my fabrics/plaid 2.jpg} red plaid\n"
              "25 #0000FF {30 cm ../scans/denim.png}\n");
    // clang-format off
    const char* refused[] = {
        "9 - {12 in /home/me/plaid.jpg} plaid\n", // not from the design's folder
        "9 - {12 in} plaid\n",                    // no file
        "9 - {wide plaid.jpg} plaid\n",           // no width
        "9 - {12 in plaid.jpg plaid\n",           // no closing brace
    };
    // clang-format on
    for (const char* text : refused) {
        Fabrics kept{{1, {"kept", std::nullopt}}};
        EXPECT_TRUE(ParseFabricFileText(text, kept, "f")) << text;
        // A refused picture fails the whole text, so the map keeps its earlier entry.
        EXPECT_EQ(kept.at(1).name, "kept");
    }
}
