// A weaver's design file is never lost or diverted: not by a save that the reader would refuse,
// nor through a read-only file, a link, another user's file, or something that is no file at all.
#include "model/atomicfile.h"
#include "model/designfile.h"
#include "model/seenfile.h"
#include "support/tempdir.h"

#include <algorithm>
#include <fcntl.h>
#include <functional>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const fs::path kExample = fs::path(TAVORIN_TEST_DATA) / "example.txt";

// The unprivileged user and group that tests run as where permissions matter.
constexpr uid_t kNobody = 65534;
constexpr gid_t kNoGroup = 65534;

// A function that returns a value cannot use ASSERT, so a failed read is recorded with EXPECT and
// the caller goes on with whatever the design then holds.
RugDesign ExampleDesign() {
    RugDesign design;
    EXPECT_EQ(ReadDesignFile(design, kExample), std::nullopt);
    return design;
}

// Directory order is unspecified, so the names are sorted to compare with a fixed list. Callers
// compare the whole list, which also catches a temporary file left beside the design.
std::vector<std::string> Names(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Runs `save` as an unprivileged user in a child process and gives whether it reported success
// (0), a refusal (1), or could not drop its privileges (2). Run as a user other than root, it
// saves in this process.
int SaveAsOtherUser(const std::function<bool()>& save) {
    // Only root can change to another user. Anyone else is already bound by file permissions, so
    // the save can run here directly.
    if (::getuid() != 0)
        return save() ? 0 : 1;
    const pid_t child = ::fork();
    // The child must end inside this block: returning would run the rest of the test a second
    // time. _exit also skips the exit handlers and the buffered output copied from the parent.
    if (child == 0) {
        // The order matters: once setuid has given up root, the process may no longer change its
        // groups. Emptying the supplementary groups keeps root's own from granting access to the
        // file.
        if (::setgroups(0, nullptr) != 0 || ::setgid(kNoGroup) != 0 || ::setuid(kNobody) != 0)
            ::_exit(2);
        ::_exit(save() ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child ended by a signal gives -1, which equals no outcome a test expects, so a crash fails
    // the test instead of passing for a refusal.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(FileSafety, NeverWritesADesignFileTheReaderWouldRefuse) {
    // A file of exactly the largest size read, with LF line ends: it reads, but written back with
    // CR LF it would be too large to read again.
    TempDir dir;
    const fs::path file = dir / kDesignFileName;
    std::string bytes;
    for (char c : ReadBytes(kExample))
        if (c != '\r')
            bytes += c;
    // The padding goes in front of the first line, so it lengthens that line and adds none of its
    // own. The example without its CRs must be smaller than the limit, or the unsigned subtraction
    // would wrap.
    bytes.insert(0, std::string(kLargestDesignFile - bytes.size(), 'x'));
    ASSERT_EQ(bytes.size(), kLargestDesignFile);
    WriteBytes(file, bytes);

    RugDesign design;
    ASSERT_EQ(ReadDesignFile(design, file), std::nullopt);
    const auto error = WriteDesignFile(design, file);
    ASSERT_TRUE(error);
    EXPECT_NE(error->what.find("too large to read back"), std::string::npos) << error->what;
    // The refusal must come before the old file is touched, so its bytes are still the padded
    // ones.
    EXPECT_EQ(ReadBytes(file), bytes);

    // One byte more than the limit is refused on reading, while the limit itself was accepted
    // above.
    WriteBytes(file, bytes + "x");
    EXPECT_EQ(ReadDesignFile(design, file)->what, "is too large to be a design file");
}

TEST(FileSafety, AReadOnlyDesignFileIsRefusedAndLeftAsItIs) {
    TempDir dir;
    // In a folder open to everyone, a new file could be renamed over a read-only one without the
    // system objecting. The refusal therefore has to come from the mode of the file itself.
    fs::permissions(dir.Path(), fs::perms::all);
    const fs::path file = dir / kDesignFileName;
    // Saves use CR LF, so with LF here even a rewrite of the same values would show in the byte
    // comparison below.
    const std::string lfOnly = "W\n20\nL\n36\nP\n4\nS\n1.5\nR\n1\nN\n2\nZ\n50,50\nC\n9,25\nH\n5\n";
    WriteBytes(file, lfOnly);
    // The file is given to the user the child runs as, so it is that user's own file that is
    // read-only.
    if (::getuid() == 0) {
        ASSERT_EQ(::chown(file.c_str(), kNobody, kNoGroup), 0);
    }
    fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);

    const RugDesign design = ExampleDesign();
    // WriteDesignFile gives an error or nothing, so `!` turns "no error" into the true that
    // SaveAsOtherUser reports as 0. The child's changes on disk are visible here, those in its
    // memory are not.
    const int outcome = SaveAsOtherUser([&] { return !WriteDesignFile(design, file); });
    if (outcome == 2)
        GTEST_SKIP() << "cannot run as an unprivileged user here";
    EXPECT_EQ(outcome, 1);
    EXPECT_EQ(ReadBytes(file), lfOnly);
    EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{kDesignFileName});
}

TEST(FileSafety, ASaveThroughALinkUpdatesTheFileLinkedToAndKeepsTheLink) {
    TempDir dir;
    fs::create_directory(dir / "store");
    WriteBytes(dir / "store" / "real.txt", "old");
    const fs::path link = dir / kDesignFileName;
    // The target is relative, so it resolves from the folder of the link and not from the working
    // directory. The save below starts at the second link and passes two links to reach
    // store/real.txt.
    fs::create_symlink("store/real.txt", link);
    fs::create_symlink(kDesignFileName, dir / "second-link.txt");

    ASSERT_EQ(WriteDesignFile(ExampleDesign(), dir / "second-link.txt"), std::nullopt);
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_TRUE(fs::is_symlink(dir / "second-link.txt"));
    EXPECT_EQ(ReadBytes(dir / "store" / "real.txt"), ReadBytes(kExample));
    // The folder of the real file is the one to look in for leftovers of the save, as well as for
    // the file itself.
    EXPECT_EQ(Names(dir / "store"), std::vector<std::string>{"real.txt"});

    fs::remove(dir / "second-link.txt");
    // A link to itself never reaches a file, so following links has to end with an error instead
    // of going round for ever.
    fs::create_symlink("loop.txt", dir / "loop.txt");
    const auto loop = WriteDesignFile(ExampleDesign(), dir / "loop.txt");
    ASSERT_TRUE(loop);
    EXPECT_NE(loop->what.find("loop"), std::string::npos) << loop->what;
    EXPECT_TRUE(fs::is_symlink(dir / "loop.txt"));
}

TEST(FileSafety, ASaveKeepsTheFilesOwnerGroupAndMode) {
    if (::getuid() != 0)
        GTEST_SKIP() << "only root may save a file that belongs to another user";
    TempDir dir;
    const fs::path file = dir / kDesignFileName;
    WriteBytes(file, "old");
    ASSERT_EQ(::chown(file.c_str(), kNobody, kNoGroup), 0);
    ASSERT_EQ(::chmod(file.c_str(), 0600), 0);

    ASSERT_EQ(WriteDesignFile(ExampleDesign(), file), std::nullopt);
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, kNobody);
    EXPECT_EQ(info.st_gid, kNoGroup);
    // The mask drops the file type bits of st_mode and keeps the permission, set-id and sticky
    // bits.
    EXPECT_EQ(info.st_mode & 07777, 0600u);
    EXPECT_EQ(ReadBytes(file), ReadBytes(kExample));
}

TEST(FileSafety, OnlyRegularFilesAreReadOrReplaced) {
    TempDir dir;
    const fs::path fifo = dir / "pipe.txt";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    fs::create_directory(dir / "folder.txt");
    // /dev/zero never reports an end, so reading until the end of the file would not finish. The
    // link shows that the kind is judged at the target, not at the name.
    fs::create_symlink("/dev/zero", dir / "zero.txt");

    // clang-format off
    const struct { fs::path file; std::string what; } cases[] = {
        {"/dev/zero",           "is not a regular file, so it cannot be a design file"},
        {dir / "zero.txt",      "is not a regular file, so it cannot be a design file"},
        {fifo,                  "is not a regular file, so it cannot be a design file"}, // no writer: must not wait
        {dir / "folder.txt",    "is a folder, not a design file"},
    };
    // clang-format on
    for (const auto& c : cases) {
        RugDesign design;
        const auto read = ReadDesignFile(design, c.file);
        ASSERT_TRUE(read) << c.file;
        EXPECT_EQ(read->what, c.what) << c.file;
        // The system's own device is only read under its direct name; the write cases are the
        // link, the pipe and the folder.
        if (c.file == "/dev/zero")
            continue;
        const auto write = WriteDesignFile(ExampleDesign(), c.file);
        ASSERT_TRUE(write) << c.file;
        EXPECT_NE(write->what.find("not a regular file"), std::string::npos) << write->what;
    }
    // The refused writes must also leave each entry the kind it was, not a regular file in its
    // place.
    EXPECT_TRUE(fs::is_fifo(fifo));
    EXPECT_TRUE(fs::is_symlink(dir / "zero.txt"));
    EXPECT_TRUE(fs::is_directory(dir / "folder.txt"));
}

// The first value needs its length of 3 given, since a string made from a plain literal would stop
// at the NUL. NUL and tab are shown by their short escapes, other control bytes as \x and two hex
// digits.
TEST(FileSafety, AFaultQuotingAValueShowsItsControlBytes) {
    // clang-format off
    const struct { std::string value; std::string shown; } cases[] = {
        {std::string("20\0", 3),  "\"20\\0\""},
        {"\x1b]0;x\x07",          "\"\\x1b]0;x\\x07\""},
        {"2\t0\x7f",              "\"2\\t0\\x7f\""},
    };
    // clang-format on
    for (const auto& c : cases) {
        RugDesign design;
        const auto error = ParseDesignFileText("W\r\n" + c.value + "\r\n", design, kDesignFileName);
        ASSERT_TRUE(error);
        EXPECT_EQ(error->Describe(),
                  "rugdata.txt: line 2: the width of the rug is " + c.shown + ", not a number");
    }
}

TEST(FileSafety, AChangeFoundAtTheLastLookStopsTheSaveAndLeavesNoTrace) {
    TempDir dir;
    const fs::path file = dir / kDesignFileName;
    WriteBytes(file, "another program's");
    // The text this check returns becomes the error of the save. It always objects, so the file
    // must keep the other program's bytes and no temporary file may remain.
    const auto error = WriteDesignFile(ExampleDesign(), file, [&]() -> std::optional<std::string> {
        return std::string("changed meanwhile");
    });
    ASSERT_TRUE(error);
    EXPECT_EQ(error->what, "changed meanwhile");
    EXPECT_EQ(ReadBytes(file), "another program's");
    EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{kDesignFileName});
}

TEST(FileSafety, AFileThatIsThereButCannotBeReadIsAChangeNeverAFileGone) {
    TempDir dir;
    fs::permissions(dir.Path(), fs::perms::all);
    const fs::path file = dir / kDesignFileName;
    WriteBytes(file, ReadBytes(kExample));
    SeenFile seen;
    // The file is noted while still readable. After that only its mode changes, not its bytes, so
    // the answer below depends on the failed read alone.
    seen.SawNow(file);
    ASSERT_EQ(::chmod(file.c_str(), 0000), 0);
    // Looked at by a user who may not read it (root reads every file).
    const int outcome = SaveAsOtherUser([&] { return seen.ChangedSince(file); });
    if (outcome == 2)
        GTEST_SKIP() << "cannot run as an unprivileged user here";
    // Outcome 0 stands for true from the callback, so here it means that a change was reported,
    // not that something was saved.
    EXPECT_EQ(outcome, 0);
    fs::remove(file);
    EXPECT_FALSE(seen.ChangedSince(file)); // gone: writing it anew loses nothing
}

TEST(FileSafety, APathInAMessageShowsItsControlBytes) {
    const DesignFileError error{"rug\x1b]0;x\x07.txt", 0, "cannot open"};
    EXPECT_EQ(error.Describe(), "rug\\x1b]0;x\\x07.txt: cannot open");
}

} // namespace
