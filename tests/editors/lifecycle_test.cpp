/*
 * Checks what starting and exiting do to the design file: reading it, opening a starter when it is
 * absent, setting an unreadable one aside, and writing the design back. A test first arranges what
 * lies at f.File(), then calls StartUp, and then looks at the design, the log of the services and
 * the disk. Tests that save go on to Exit, which reports by its result whether the file was
 * written.
 */
#include "editors/lifecycle.h"
#include "model/designfile.h"
#include "support/scriptedservices.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// The folder is fixed by a macro when the tests are built. Tests copy the sample out of it, so
// that saving does not change the sample.
const fs::path kData = TAVORIN_TEST_DATA;

TEST(StartUp, ReadsTheDesignAndShowsItWithoutAMessage) {
    EditorFixture f;
    fs::copy_file(kData / "example.txt", f.File());
    StartUp(f.Context());
    EXPECT_EQ(f.design.RugWidth, DesignValue::Number(20));
    EXPECT_EQ(f.design.MsgBadSizes.PrintedForm(),
              "Segments do not sum to 100 or contain zeros  Re-enter values");
    EXPECT_EQ(f.design.PaletteRed[9], DesignValue::Number(255));
    // The whole log is compared, so a notice or caption of any kind would fail the test.
    EXPECT_EQ(f.services.log, std::vector<std::string>{"hide label2"});
    EXPECT_EQ(f.Redraws(), 1);
}

TEST(StartUp, WithoutADesignFileOpensTheStarterAndSaysSo) {
    EditorFixture f;
    StartUp(f.Context());
    EXPECT_EQ(f.design.RugLength, DesignValue::Number(36));
    EXPECT_EQ(f.design.SegmentCount, 2);
    EXPECT_TRUE(f.services.IsVisible());
    EXPECT_NE(f.services.caption.find("No design file yet"), std::string::npos);
    // Opening the starter writes nothing; the file first appears at the exit below, which is why
    // it is read back only after that.
    EXPECT_FALSE(fs::exists(f.File()));
    const auto& lines = f.window.Lines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "No Shwoosh requested"), lines.end());

    ASSERT_TRUE(f.document.Exit());
    RugDesign reread;
    EXPECT_EQ(ReadDesignFile(reread, f.File()), std::nullopt);
    EXPECT_EQ(reread.FileLabels[1], "Width of rug (inches)");
}

TEST(StartUp, UnreadableFileIsMovedAsideAndNeverOverwritten) {
    EditorFixture f;
    const std::string unreadable = "Width\r\n twenty \r\n";
    WriteBytes(f.File(), unreadable);
    // The first backup name is already taken, so the new backup must go to "-2" and leave the
    // older one intact.
    WriteBytes(f.File().string() + ".unreadable", "an older backup");
    StartUp(f.Context());

    const fs::path backup = f.File().string() + ".unreadable-2";
    EXPECT_EQ(ReadBytes(backup), unreadable);
    EXPECT_EQ(ReadBytes(f.File().string() + ".unreadable"), "an older backup");
    EXPECT_FALSE(fs::exists(f.File()));
    // This stops the test if there is no second entry, since the next line would otherwise index
    // past the end of the log.
    ASSERT_EQ(f.services.log.size(), 2u);
    const std::string& notice = f.services.log[1];
    EXPECT_NE(notice.find("line 2"), std::string::npos) << notice;
    EXPECT_NE(notice.find(backup.string()), std::string::npos) << notice;
    EXPECT_EQ(f.design.SegmentCount, 2);
}

TEST(StartUp, AFolderNamedLikeTheDesignFileIsLeftWhereItIs) {
    EditorFixture f;
    fs::create_directory(f.File());
    WriteBytes(f.File() / "inside.txt", "kept");
    StartUp(f.Context());

    EXPECT_TRUE(fs::is_directory(f.File()));
    EXPECT_EQ(ReadBytes(f.File() / "inside.txt"), "kept");
    EXPECT_FALSE(fs::exists(f.File().string() + ".unreadable"));
    ASSERT_EQ(f.services.log.size(), 2u);
    EXPECT_NE(f.services.log[1].find("is a folder, not a design file"), std::string::npos);
    EXPECT_NE(f.services.log[1].find("left as it is"), std::string::npos);
    EXPECT_EQ(f.design.SegmentCount, 2);
    // A folder still holds the path, so the exit cannot write. It must say so by its result and
    // leave the folder in place.
    EXPECT_FALSE(f.document.Exit());
    EXPECT_TRUE(fs::is_directory(f.File()));
}

TEST(Exit, WritesTheDesignInPrintedForm) {
    EditorFixture f;
    fs::copy_file(kData / "example.txt", f.File());
    StartUp(f.Context());
    // The width is stored as typed text here; after the save and the read it comes back as a
    // number.
    f.design.RugWidth = DesignValue::Text("40");
    ASSERT_TRUE(f.document.Exit());
    RugDesign reread;
    ASSERT_EQ(ReadDesignFile(reread, f.File()), std::nullopt);
    EXPECT_EQ(reread.RugWidth, DesignValue::Number(40));

    // Reading into the live design turns the width into a number, whose printed form has a blank
    // on both sides. The second exit therefore writes " 40 " as a line of its own.
    ASSERT_EQ(ReadDesignFile(f.design, f.File()), std::nullopt);
    ASSERT_TRUE(f.document.Exit());
    EXPECT_NE(f.FileBytes().find("\r\n 40 \r\n"), std::string::npos);
}

TEST(Exit, FailedWriteIsToldAndKeepsTheProgramOpen) {
    EditorFixture f;
    StartUp(f.Context());
    // Without its parent folder the file cannot be created, which makes the write fail.
    fs::remove_all(f.File().parent_path());
    EXPECT_FALSE(f.document.Exit());
    // rfind from position 0 can match only at the start, so this tests the beginning of the notice
    // and leaves the reason after it open.
    EXPECT_EQ(f.services.log.back().rfind("notice Design not saved: ", 0), 0u);
}

} // namespace
