// The rule every file beside a design is kept by, seen through the progress at the loom: what
// could not be read is never replaced, a link keeps its target's owner and mode, another
// window's pick is replaced only when the weaver says so, and stale saves are cleared.
#include "model/atomicfile.h"
#include "model/loomprogress.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

const SideFile::MayReplace kAskedYes = [] { return true; };
const SideFile::MayReplace kAskedNo = [] { return false; };

TEST(SideFile, AFileThatCannotBeReadIsNeverReplacedNorIsTheFileALinkLeadsTo) {
    TempDir dir;
    const fs::path design = dir / "rug.txt";
    // A weaver's note where the pick should be, and a link to another file, private to its owner.
    const std::string note = "pick 37 - stopped at the blue band\n";
    WriteBytes(ProgressFileFor(design), note);
    WriteBytes(dir / "notes.txt", "my own notes\n");
    ASSERT_EQ(::chmod((dir / "notes.txt").c_str(), 0600), 0);
    fs::create_symlink(dir / "notes.txt", ProgressFileFor(dir / "other.txt"));

    for (const fs::path& file : {design, dir / "other.txt"}) {
        SCOPED_TRACE(file.string());
        LoomProgress progress(file);
        ASSERT_TRUE(progress.Read());
        EXPECT_EQ(progress.Pick(), 1);
        // Every later move is kept in memory only, and said.
        EXPECT_EQ(progress.Keep(2, kAskedYes), SideFile::Outcome::Refused);
        EXPECT_EQ(progress.Pick(), 2);
        EXPECT_NE(progress.File().Problem()->find("could not be read, so it is not replaced"),
                  std::string::npos);
    }
    EXPECT_EQ(ReadBytes(ProgressFileFor(design)), note);
    EXPECT_EQ(ReadBytes(dir / "notes.txt"), "my own notes\n");
    EXPECT_TRUE(fs::is_symlink(ProgressFileFor(dir / "other.txt")));
}

TEST(SideFile, ALinkThatReadsIsWrittenThroughKeepingItsTargetsMode) {
    TempDir dir;
    WriteBytes(dir / "kept.progress", "pick 3\n");
    ASSERT_EQ(::chmod((dir / "kept.progress").c_str(), 0600), 0);
    fs::create_symlink(dir / "kept.progress", ProgressFileFor(dir / "rug.txt"));
    LoomProgress progress(dir / "rug.txt");
    ASSERT_EQ(progress.Read(), std::nullopt);
    EXPECT_EQ(progress.Pick(), 3);
    ASSERT_EQ(progress.Keep(4, kAskedNo), SideFile::Outcome::Written);
    EXPECT_TRUE(fs::is_symlink(ProgressFileFor(dir / "rug.txt")));
    EXPECT_EQ(ReadBytes(dir / "kept.progress"), "pick 4\n");
    struct stat info {};
    ASSERT_EQ(::stat((dir / "kept.progress").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST(SideFile, AnotherWindowsPickIsReplacedOnlyAtTheWeaversWord) {
    TempDir dir;
    LoomProgress here(dir / "rug.txt");
    LoomProgress there(dir / "rug.txt");
    ASSERT_EQ(here.Read(), std::nullopt);
    ASSERT_EQ(there.Read(), std::nullopt);
    ASSERT_EQ(here.Keep(10, kAskedNo), SideFile::Outcome::Written);
    // The other window moves on without knowing of pick 10: asked, and told no, it follows.
    EXPECT_EQ(there.Keep(2, kAskedNo), SideFile::Outcome::Kept);
    EXPECT_EQ(there.Pick(), 10);
    EXPECT_EQ(ReadBytes(ProgressFileFor(dir / "rug.txt")), "pick 10\n");
    // Told yes, its pick replaces the other's; the first window is asked in turn.
    EXPECT_EQ(there.Keep(11, kAskedYes), SideFile::Outcome::Written);
    int asked = 0;
    EXPECT_EQ(here.Keep(11, [&] { return ++asked, true; }), SideFile::Outcome::Written);
    EXPECT_EQ(asked, 1);
}

TEST(SideFile, AByteOrderMarkIsPassedOverAndStaleSavesAreClearedWhenRead) {
    TempDir dir;
    const fs::path progressFile = ProgressFileFor(dir / "rug.txt");
    WriteBytes(progressFile, "\xEF\xBB\xBFpick 5\r\n");
    // A save killed mid-way: its process number is one no process has.
    const fs::path stale = dir / ("." + progressFile.filename().string() + ".saving-999999999-0");
    WriteBytes(stale, "pick 6");
    LoomProgress progress(dir / "rug.txt");
    ASSERT_EQ(progress.Read(), std::nullopt);
    EXPECT_EQ(progress.Pick(), 5);
    EXPECT_FALSE(fs::exists(stale));
}

TEST(SideFile, TheWeaversLinesAfterThePickAndTheFilesLineEndsAndMarkAreKept) {
    TempDir dir;
    const fs::path progressFile = ProgressFileFor(dir / "rug.txt");
    const struct {
        const char* before;
        const char* after;
    } cases[] = {
        {"pick 37\nbobbin 3 is the blue\n", "pick 38\nbobbin 3 is the blue\n"},
        {"pick 37\r\nnote\r\n\r\nmore\r\n", "pick 38\r\nnote\r\n\r\nmore\r\n"},
        {"\xEF\xBB\xBFpick 37\r\nnote", "\xEF\xBB\xBFpick 38\r\nnote"},
        {"pick 37", "pick 38\n"},
    };
    for (const auto& [before, after] : cases) {
        WriteBytes(progressFile, before);
        LoomProgress progress(dir / "rug.txt");
        ASSERT_EQ(progress.Read(), std::nullopt) << before;
        EXPECT_EQ(progress.Pick(), 37);
        EXPECT_EQ(progress.Keep(38, kAskedNo), SideFile::Outcome::Written);
        EXPECT_EQ(ReadBytes(progressFile), after);
        EXPECT_EQ(progress.Text(), after);
    }
    // Another program's note, written since, is in what the weaver's yes writes.
    WriteBytes(progressFile, "pick 1\n");
    LoomProgress progress(dir / "rug.txt");
    ASSERT_EQ(progress.Read(), std::nullopt);
    WriteBytes(progressFile, "pick 5\nwritten elsewhere\n");
    EXPECT_EQ(progress.Keep(2, kAskedYes), SideFile::Outcome::Written);
    EXPECT_EQ(ReadBytes(progressFile), "pick 2\nwritten elsewhere\n");
}

TEST(SideFile, AChangeMadeWhileSavingIsAskedAboutBeforeTheRename) {
    TempDir dir;
    const fs::path file = dir / "rug.txt.loom";
    SideFile side(file, "loom file");
    ASSERT_EQ(side.Read([](std::string_view) { return std::optional<DesignFileError>(); }),
              std::nullopt);
    int asked = 0;
    const auto outcome = side.Write(
        [&] {
            // Another program writes the file while this content is made.
            if (asked == 0)
                WriteBytes(file, "sett 8\n");
            return std::string("sett 10\n");
        },
        [&] { return ++asked, false; });
    EXPECT_EQ(outcome, SideFile::Outcome::Kept);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(ReadBytes(file), "sett 8\n");
}

} // namespace
