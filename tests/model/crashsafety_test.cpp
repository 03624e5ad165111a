// Saving is safe against a crash at any moment: a child process saves designs in a loop and is
// killed with SIGKILL at many points; the design file is always one design or the other, whole.
#include "model/atomicfile.h"
#include "model/designfile.h"
#include "support/tempdir.h"

#include <chrono>
#include <csignal>
#include <gtest/gtest.h>
#include <random>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

RugDesign DesignOfWidth(double width, int segments) {
    RugDesign design;
    for (int label = 1; label <= 9; ++label)
        design.FileLabels[label] = "label " + std::to_string(label) + std::string(200, '.');
    design.RugWidth = DesignValue::Number(width);
    design.RugLength = DesignValue::Number(36);
    design.SegmentCount = static_cast<std::int16_t>(segments);
    for (int i = 1; i <= segments; ++i) {
        design.SegmentSizes[i] = DesignValue::Number(100.0 / segments);
        design.ColorNumbers[i] = DesignValue::Number(i % 64 + 1);
    }
    return design;
}

TEST(CrashSafety, KilledSaveLeavesTheOldOrTheNewDesignWhole) {
    TempDir dir;
    const fs::path file = dir / "rugdata.txt";
    const RugDesign older = DesignOfWidth(20, 3);
    const RugDesign newer = DesignOfWidth(40, 300);
    const std::string olderBytes = DesignFileText(older);
    const std::string newerBytes = DesignFileText(newer);
    ASSERT_EQ(WriteDesignFile(older, file), std::nullopt);

    std::mt19937 random(12345);
    int sawOlder = 0, sawNewer = 0;
    // Kills come at random within 20 ms; on a slow disk (a sanitizer build, a busy machine) a
    // save may take longer, so rounds go on with later kills until both designs were seen.
    for (int round = 0; round < 150 || (round < 600 && (sawOlder == 0 || sawNewer == 0)); ++round) {
        std::uniform_int_distribution<int> delay(0, 20000 * (1 + round / 150));
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (int i = 0;; ++i)
                WriteDesignFile(i % 2 ? older : newer, file);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);

        const std::string bytes = ReadBytes(file);
        ASSERT_TRUE(bytes == olderBytes || bytes == newerBytes)
            << "round " << round << ": " << bytes.size() << " bytes";
        sawOlder += bytes == olderBytes;
        sawNewer += bytes == newerBytes;
    }
    EXPECT_GT(sawOlder, 0);
    EXPECT_GT(sawNewer, 0);

    // The killed saves left temporary files; the next start clears them and reads the design.
    RemoveStaleTemporaryFiles(file);
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(dir.Path()))
        left.push_back(entry.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{"rugdata.txt"});
    RugDesign reread;
    EXPECT_EQ(ReadDesignFile(reread, file), std::nullopt);
}

} // namespace
