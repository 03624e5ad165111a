#include "model/designfile.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

const fs::path kExample = fs::path(TAVORIN_TEST_DATA) / "example.txt";

std::string ExampleBytes() {
    return ReadBytes(kExample);
}

// Replaces the first occurrence of `from` in `text`.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    // Text that does not hold `from` comes back unchanged, without any failure; a caller that
    // depends on the change has to check for it, as the malformed cases do.
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

// GoogleTest builds a new fixture object for each test, so each one gets its own m_dir and no
// design file carries over from one test to the next.
class DesignFileTest : public testing::Test {
protected:
    fs::path File() const { return m_dir / kDesignFileName; }

    RugDesign ReadExample() {
        WriteBytes(File(), ExampleBytes());
        RugDesign design;
        EXPECT_EQ(ReadDesignFile(design, File()), std::nullopt);
        return design;
    }

    TempDir m_dir;
};

TEST_F(DesignFileTest, ReadsEveryValueAndLabel) {
    const RugDesign design = ReadExample();
    EXPECT_EQ(design.FileLabels[1], "Width of rug (inches)");
    // Labels are carried along as plain text and set no rule: this one says at most 10, while the
    // reader takes counts up to 400.
    EXPECT_EQ(design.FileLabels[6], "Number of segments, at most 10");
    EXPECT_EQ(design.FileLabels[9], "");
    EXPECT_EQ(design.RugWidth, DesignValue::Number(20));
    EXPECT_EQ(design.RugLength, DesignValue::Number(36));
    EXPECT_EQ(design.PicksPerInch, DesignValue::Number(4));
    EXPECT_EQ(design.StripWidth, DesignValue::Number(1.5));
    EXPECT_EQ(design.RepeatRatio, DesignValue::Number(0.5));
    EXPECT_EQ(design.SegmentCount, 3);
    EXPECT_EQ(design.SegmentSizes[3], DesignValue::Number(50));
    EXPECT_EQ(design.ColorNumbers[2], DesignValue::Number(25));
    EXPECT_EQ(design.Shwoosh, DesignValue::Number(-5));
}

TEST_F(DesignFileTest, WritesTheSameBytesItRead) {
    const RugDesign design = ReadExample();
    // With the old copy gone, the comparison below can't pass on bytes left over from ReadExample.
    fs::remove(File());
    ASSERT_EQ(WriteDesignFile(design, File()), std::nullopt);
    EXPECT_EQ(ReadBytes(File()), ExampleBytes());
}

TEST_F(DesignFileTest, TypedTextIsWrittenAsTypedAndReadBackAsANumber) {
    RugDesign design = ReadExample();
    // Typed text goes to the file as it stands, without the spaces a number gets. SaveAndReload
    // then puts the value read back into the design, so the same 40 is a number afterwards and the
    // next write gives " 40 " instead of "40".
    design.RugWidth = DesignValue::Text("40");
    ASSERT_EQ(SaveAndReload(design, File()), std::nullopt);
    EXPECT_EQ(ReadBytes(File()), Replaced(ExampleBytes(), "\r\n 20 \r\n", "\r\n40\r\n"));
    EXPECT_EQ(design.RugWidth, DesignValue::Number(40));

    ASSERT_EQ(WriteDesignFile(design, File()), std::nullopt);
    EXPECT_EQ(ReadBytes(File()), Replaced(ExampleBytes(), "\r\n 20 \r\n", "\r\n 40 \r\n"));
}

TEST_F(DesignFileTest, EntriesAboveTheCountAreNeitherReadNorWritten) {
    RugDesign design;
    design.SegmentSizes[4] = DesignValue::Number(99);
    design.ColorNumbers[4] = DesignValue::Text(" 7");
    WriteBytes(File(), ExampleBytes());
    // The example has a count of 3, so entry 4 is outside what the reader fills and must keep the
    // values set above, be they numbers or text.
    ASSERT_EQ(ReadDesignFile(design, File()), std::nullopt);
    EXPECT_EQ(design.SegmentSizes[4], DesignValue::Number(99));
    EXPECT_EQ(design.ColorNumbers[4], DesignValue::Text(" 7"));

    // Lowering the count shortens both list lines to one value but leaves the higher entries in
    // memory, as the check of SegmentSizes[3] shows.
    design.SegmentCount = 1;
    ASSERT_EQ(WriteDesignFile(design, File()), std::nullopt);
    const std::string bytes = ReadBytes(File());
    EXPECT_NE(bytes.find("(percent)\r\n 25 \r\n"), std::string::npos) << bytes;
    EXPECT_NE(bytes.find("Color numbers\r\n 9 \r\n"), std::string::npos) << bytes;
    EXPECT_EQ(design.SegmentSizes[3], DesignValue::Number(50));
}

TEST_F(DesignFileTest, HandEditedLineEndsAndSpacesReadTheSame) {
    std::string handEdited;
    for (char c : Replaced(ExampleBytes(), " 1.5 ", "\t  1.5    "))
        if (c != '\r')
            handEdited += c;
    // This has to match the example's own spacing, so it runs on text where the loop has dropped
    // just the carriage returns and respaced the 1.5.
    handEdited = Replaced(handEdited, " 25 , 25 , 50 ", "25,25,   50");
    handEdited.pop_back(); // no line end after the last line
    WriteBytes(File(), handEdited);
    RugDesign design;
    ASSERT_EQ(ReadDesignFile(design, File()), std::nullopt);
    EXPECT_EQ(design.StripWidth, DesignValue::Number(1.5));
    EXPECT_EQ(design.SegmentSizes[2], DesignValue::Number(25));
    EXPECT_EQ(design.Shwoosh, DesignValue::Number(-5));
    EXPECT_EQ(design.FileLabels[1], "Width of rug (inches)");
}

// One way to spoil the example, with the line the error must name and a piece of its message.
// `spoil` is a plain function pointer, so the lambdas given for it can't capture anything.
struct MalformedCase {
    const char* name;
    std::string (*spoil)(std::string example);
    int line;
    const char* says;
};

// Lets GoogleTest show a failing case by its name; without it the parameter would be printed as
// raw bytes.
std::ostream& operator<<(std::ostream& out, const MalformedCase& c) {
    return out << c.name;
}

// DesignFileTest already brings testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would add a second Test base.
class MalformedFile : public DesignFileTest, public testing::WithParamInterface<MalformedCase> {};

TEST_P(MalformedFile, IsRefusedWithItsLineAndChangesNothing) {
    const MalformedCase& c = GetParam();
    const std::string bytes = c.spoil(ExampleBytes());
    // Guards against a spoil whose search text is no longer in the example: the file would then be
    // good and the case would test nothing.
    ASSERT_NE(bytes, ExampleBytes());
    WriteBytes(File(), bytes);
    RugDesign design;
    design.RugWidth = DesignValue::Number(7);
    design.FileLabels[1] = "kept";
    const RugDesign before = design;

    const auto error = ReadDesignFile(design, File());
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->line, c.line);
    EXPECT_NE(error->Describe().find(c.says), std::string::npos) << error->Describe();
    EXPECT_EQ(error->Describe().rfind(File().string(), 0), 0u) << error->Describe();
    EXPECT_EQ(design.RugWidth, before.RugWidth);
    EXPECT_EQ(design.FileLabels, before.FileLabels);
    EXPECT_EQ(design.SegmentCount, before.SegmentCount);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(DesignFile, MalformedFile, testing::Values(
    // A value that spells no number
    MalformedCase{"Text", [](std::string f) { return Replaced(f, " 36 ", "thirty-six"); }, 4, "\"thirty-six\", not a number"},
    // A comma in a single value
    MalformedCase{"Comma", [](std::string f) { return Replaced(f, " 1.5 ", "1,5"); }, 8, "not a number"},
    // Counts the lists cannot hold
    MalformedCase{"CountZero", [](std::string f) { return Replaced(f, "\r\n 3 \r\n", "\r\n 0 \r\n"); }, 12, "from 1 to 400"},
    MalformedCase{"CountLarge", [](std::string f) { return Replaced(f, "\r\n 3 \r\n", "\r\n 401 \r\n"); }, 12, "from 1 to 400"},
    MalformedCase{"CountFraction", [](std::string f) { return Replaced(f, "\r\n 3 \r\n", "\r\n 2.5 \r\n"); }, 12, "whole number"},
    MalformedCase{"CountEmpty", [](std::string f) { return Replaced(f, "\r\n 3 \r\n", "\r\n\r\n"); }, 12, "not a number"},
    // List lines that do not hold the count's values
    MalformedCase{"ShortList", [](std::string f) { return Replaced(f, " 25 , 25 , 50 ", " 50 , 50 "); }, 14, "holds 2 values"},
    MalformedCase{"LongList", [](std::string f) { return Replaced(f, " 9 , 25 , 64 ", " 9 , 25 , 64 , 1 "); }, 16, "holds 4 values"},
    MalformedCase{"BadItem", [](std::string f) { return Replaced(f, " 9 , 25 , 64 ", " 9 , blue , 64 "); }, 16, "\"blue\""},
    // Lines missing
    MalformedCase{"Truncated", [](std::string f) { return f.substr(0, f.find("Color numbers")); }, 15, "ends after line 14"},
    MalformedCase{"Empty", [](std::string) { return std::string(); }, 1, "empty"}
), [](const testing::TestParamInfo<MalformedCase>& info) { return info.param.name; });
// clang-format on

TEST_F(DesignFileTest, MissingFileIsReportedAndChangesNothing) {
    RugDesign design;
    const auto error = ReadDesignFile(design, File());
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->line, 0);
    EXPECT_NE(error->Describe().find("cannot open"), std::string::npos);
    EXPECT_EQ(design.SegmentCount, 0);
}

TEST_F(DesignFileTest, FailedWriteKeepsTheOldFileAndLeavesNoTemporaryFile) {
    RugDesign design = ReadExample();
    EXPECT_TRUE(WriteDesignFile(design, m_dir / "no-such-folder" / kDesignFileName).has_value());

    // A value that would not read back is never written over a readable file.
    design.RugLength = DesignValue::Text("long");
    const auto error = SaveAndReload(design, File());
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->line, 4);
    EXPECT_EQ(ReadBytes(File()), ExampleBytes());
    EXPECT_EQ(design.RugLength, DesignValue::Text("long"));

    int files = 0;
    for (const auto& entry : fs::directory_iterator(m_dir.Path())) {
        (void)entry;
        ++files;
    }
    EXPECT_EQ(files, 1);
}

TEST_F(DesignFileTest, ReplacingKeepsThePermissionsOfTheFile) {
    const RugDesign design = ReadExample();
    // This is mode 0640, which differs both from the 0600 that mkstemp gives a new file and from
    // the 0644 usual under a umask of 022, so a replacement with default permissions would be
    // noticed.
    fs::permissions(File(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ASSERT_EQ(WriteDesignFile(design, File()), std::nullopt);
    EXPECT_EQ(fs::status(File()).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

} // namespace
