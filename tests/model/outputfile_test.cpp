// Outputs (pictures, plans) go where the weaver names them as what stands there asks: never a
// device or pipe replaced by a regular file, never a file's owner or mode lost, and a failed
// write said. Devices and pipes are made by the test in its own folder.
#include "model/outputfile.h"
#include "support/tempdir.h"

#include <fcntl.h>
#include <future>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr uid_t kNobody = 65534;
constexpr gid_t kNoGroup = 65534;

struct stat StatOf(const fs::path& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info;
}

TEST(OutputFile, ASaveKilledMidWayLeavesNoTemporaryFileBehindTheNextSave) {
    TempDir dir;
    // The temporary file of a booklet whose save was killed: no process has its number.
    const fs::path stale = dir / ".loom.pdf.saving-999999999-0";
    WriteBytes(stale, std::string(100000, 'x'));
    ASSERT_EQ(WriteOutputFile(dir / "loom.pdf", "%PDF"), std::nullopt);
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_EQ(ReadBytes(dir / "loom.pdf"), "%PDF");
}

TEST(OutputFile, APipeIsWrittenAsAStreamAndStaysAPipe) {
    TempDir dir;
    const fs::path pipe = dir / "picture.png";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const std::string bytes(200000, 'p'); // more than a pipe holds at once
    auto reader = std::async(std::launch::async, [&] { return ReadBytes(pipe); });
    EXPECT_EQ(WriteOutputFile(pipe, bytes), std::nullopt);
    EXPECT_EQ(reader.get(), bytes);
    EXPECT_TRUE(fs::is_fifo(pipe));
}

TEST(OutputFile, DevicesAreWrittenOrRefusedAndNeverReplaced) {
    if (::getuid() != 0)
        GTEST_SKIP() << "only root may make device nodes";
    TempDir dir;
    const fs::path null = dir / "null.png";
    const fs::path full = dir / "full.png";
    const fs::path disk = dir / "disk.png";
    ASSERT_EQ(::mknod(null.c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
    ASSERT_EQ(::mknod(full.c_str(), S_IFCHR | 0666, makedev(1, 7)), 0);
    ASSERT_EQ(::mknod(disk.c_str(), S_IFBLK | 0600, makedev(7, 0)), 0);
    fs::create_directory(dir / "folder.png");

    // clang-format off
    const struct { fs::path path; std::string failure; } cases[] = {
        {null,                 ""},                                  // takes everything
        {full,                 "cannot write: No space left on device"},
        {disk,                 "it is a disk device, which a picture never replaces"},
        {dir / "folder.png",   "it is a folder; give the name of a file in it"},
    };
    // clang-format on
    for (const auto& c : cases) {
        const auto before = StatOf(c.path);
        EXPECT_EQ(WriteOutputFile(c.path, "picture").value_or(""), c.failure) << c.path;
        const auto after = StatOf(c.path);
        EXPECT_EQ(after.st_mode, before.st_mode) << c.path;
        EXPECT_EQ(after.st_rdev, before.st_rdev) << c.path;
        EXPECT_EQ(after.st_ino, before.st_ino) << c.path;
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 4);
}

TEST(OutputFile, AFileReplacedKeepsItsOwnerGroupAndMode) {
    if (::getuid() != 0)
        GTEST_SKIP() << "only root may replace a file that belongs to another user";
    TempDir dir;
    const fs::path file = dir / "plan.csv";
    WriteBytes(file, "old");
    ASSERT_EQ(::chown(file.c_str(), kNobody, kNoGroup), 0);
    ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
    ASSERT_EQ(WriteOutputFile(file, "new"), std::nullopt);
    const auto info = StatOf(file);
    EXPECT_EQ(info.st_uid, kNobody);
    EXPECT_EQ(info.st_gid, kNoGroup);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_EQ(ReadBytes(file), "new");

    // A name not taken yet is made.
    ASSERT_EQ(WriteOutputFile(dir / "new.csv", "made"), std::nullopt);
    EXPECT_EQ(ReadBytes(dir / "new.csv"), "made");
}

} // namespace
