// The loom file beside a design: read all or nothing, written whole.
#include "model/loomsettings.h"
#include "support/tempdir.h"

#include <fstream>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

TEST(LoomFile, ReadsWhatItWritesAndDefaultsWithoutOne) {
    TempDir dir;
    const fs::path file = LoomFileFor(dir / "rugdata.txt");
    EXPECT_EQ(file.filename(), "rugdata.txt.loom");
    LoomSettings loom{MakeRgb(10, 20, 30), 8};
    ASSERT_EQ(ReadLoomFile(loom, file), std::nullopt);
    EXPECT_EQ(loom, LoomSettings{}); // natural cotton warp, 12 ends per inch
    EXPECT_EQ(loom.endsPerInch, 12);

    const LoomSettings mine{MakeRgb(0x2B, 0x4C, 0x7E), 15.5};
    ASSERT_EQ(WriteLoomFile(mine, file), std::nullopt);
    LoomSettings read;
    ASSERT_EQ(ReadLoomFile(read, file), std::nullopt);
    EXPECT_EQ(read, mine);
}

TEST(LoomFile, AFaultNamesItsLineAndChangesNothing) {
    // clang-format off
    const struct { const char* text; int line; const char* said; } cases[] = {
        {"warp #EEE6D3\nsett twelve\n", 2, "the sett must be a number"},
        {"sett 0\n", 1, "the sett must be a number"},
        {"sett 500\n", 1, "the sett must be a number"},
        {"warp beige\n", 1, "#RRGGBB"},
        {"# mine\n\nwarp #EEE6D3\nwarp #000000\n", 4, "given twice"},
        {"weft #FF0000\n", 1, "is no loom setting"},
    };
    // clang-format on
    for (const auto& c : cases) {
        LoomSettings loom{MakeRgb(1, 2, 3), 9};
        const auto fault = ParseLoomFileText(c.text, loom, "x.loom");
        ASSERT_TRUE(fault) << c.text;
        EXPECT_EQ(fault->line, c.line) << c.text;
        EXPECT_NE(fault->what.find(c.said), std::string::npos) << fault->what;
        EXPECT_EQ(loom, (LoomSettings{MakeRgb(1, 2, 3), 9})) << c.text;
    }
    // A setting left out keeps its default.
    LoomSettings loom{MakeRgb(1, 2, 3), 9};
    ASSERT_EQ(ParseLoomFileText("sett 10\n", loom, "x.loom"), std::nullopt);
    EXPECT_EQ(loom, (LoomSettings{kNaturalWarp, 10}));
}

TEST(LoomFile, ARewriteKeepsTheWeaversLinesAndEveryDigitOfTheSett) {
    const std::string mine = "\xEF\xBB\xBF# my big loom\nwarp #2B4C7E\n# indigo linen\n\nsett 12\n";
    // The sett changed: its line alone is written anew, in its place; the mark before is dropped.
    EXPECT_EQ(LoomFileTextOver(mine, {MakeRgb(0x2B, 0x4C, 0x7E), 12.3456789}),
              "# my big loom\nwarp #2B4C7E\n# indigo linen\n\nsett 12.3456789\n");
    // A setting the file did not give is added at the end; one that did not change is kept.
    EXPECT_EQ(LoomFileTextOver("# mine\nsett 10\n", {MakeRgb(0, 0, 0), 10}),
              "# mine\nsett 10\nwarp #000000\n");
    LoomSettings read;
    ASSERT_EQ(
        ParseLoomFileText(LoomFileTextOver(mine, {kNaturalWarp, 0.1234567891 + 1}), read, "x.loom"),
        std::nullopt)
        << "a setting written must read back";
    EXPECT_EQ(read.endsPerInch, 0.1234567891 + 1);
    // A sett under one end an inch is no loom's.
    EXPECT_TRUE(ParseLoomFileText("sett 0.5\n", read, "x.loom"));
}

TEST(LoomFile, TheTakeUpComesFromASampleAndIsKeptWhenNotTheUsual) {
    // 40 picks across a 20 in rug lay 800 in; a sample that used 900 in takes up 12.5%.
    std::string problem;
    EXPECT_DOUBLE_EQ(*TakeUpOfSample(40, 900, 20, problem), 0.125);
    EXPECT_DOUBLE_EQ(*TakeUpOfSample(40, 800, 20, problem), 0);
    // Less strip than the picks lay, or more than half as much again, is no sample.
    EXPECT_FALSE(TakeUpOfSample(40, 700, 20, problem));
    EXPECT_NE(problem.find("700 in is no sample of them"), std::string::npos) << problem;
    EXPECT_FALSE(TakeUpOfSample(40, 1300, 20, problem));

    LoomSettings loom;
    EXPECT_EQ(LoomFileText(loom).find("take-up"), std::string::npos); // the usual is not written
    loom.takeUp = 0.125;
    LoomSettings read;
    ASSERT_EQ(ParseLoomFileText(LoomFileText(loom), read, "x.loom"), std::nullopt);
    EXPECT_EQ(read.takeUp, 0.125);
    EXPECT_EQ(LoomFileTextOver("# mine\nsett 10\n", {kNaturalWarp, 10, 0.125}),
              "# mine\nsett 10\ntake-up 12.5\n");
    EXPECT_TRUE(ParseLoomFileText("take-up 60\n", read, "x.loom"));
}

TEST(LoomFile, TheWarpsAndTheBannersAllowancesAreSettingsWithDefaults) {
    LoomSettings read;
    ASSERT_EQ(ParseLoomFileText("fringe 4\nloom-waste 24\nwarp-take-up 12\nsample 6\nheaders "
                                "1.5\n",
                                read, "x.loom"),
              std::nullopt);
    EXPECT_EQ(read.fringe, 4);
    EXPECT_EQ(read.loomWaste, 24);
    EXPECT_EQ(read.warpTakeUp, 0.12);
    EXPECT_EQ(read.sample, 6);
    EXPECT_EQ(read.headers, 1.5);
    // Written only where not the default, and read back.
    LoomSettings back;
    ASSERT_EQ(ParseLoomFileText(LoomFileText(read), back, "x.loom"), std::nullopt);
    EXPECT_EQ(back, read);
    EXPECT_EQ(LoomFileText(LoomSettings{}).find("fringe"), std::string::npos);
    const auto fault = ParseLoomFileText("fringe 40\n", read, "x.loom");
    ASSERT_TRUE(fault);
    EXPECT_NE(fault->what.find("the fringe must be a number from 0 to 36 in"), std::string::npos);
    EXPECT_EQ(read.fringe, 4) << "a fault changes nothing";
}

} // namespace
