// A rug of many pieces is averaged into its picture on several cores at once, a band of rows on
// each, and the picture is the one averaged on a single core, pixel for pixel.
#include "engine/trace/drawrug.h"
#include "engine/trace/pickaverager.h"
#include "model/designfile.h"
#include "model/palette.h"

#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace {

// 40 by 60 inches at 24 picks to the inch, the first repeat a twentieth of the width, a slight
// shwoosh: some 136,000 pieces, past where a second core is worth its start.
RugDesign ManyPieces() {
    RugDesign design;
    SetMessageTexts(design);
    FillPalette(design);
    EXPECT_EQ(ParseDesignFileText("W\n40\nL\n60\nP\n24\nS\n1.5\nR\n0.05\nN\n5\nZ\n10,30,20,15,25\n"
                                  "C\n9,25,3,40,17\nH\n0.001\n",
                                  design, "many pieces"),
              std::nullopt);
    return design;
}

struct Averaged {
    std::vector<std::uint32_t> pixels;
    RugTrace trace;
    long picksCounted = 0;
};

// The rug fitted into a view `height` logical pixels tall, `scale` device pixels to each, averaged
// on up to `cores` cores; with `stopped`, a stop of the drawing asked for before it starts.
Averaged Average(std::size_t cores, int height, int scale = 1, bool stopped = false) {
    RugDesign design = ManyPieces();
    const PreparedRug rug = PrepareRug(design);
    const int width = height * 3 / 4 * scale;
    const int rows = height * scale;
    Averaged averaged{
        std::vector<std::uint32_t>(static_cast<std::size_t>(width * rows), 0xffffffff), {}, 0};
    // A view of 15 twips a logical pixel, the rug a pixel in from its left edge and some rows down.
    PickAverager averager(PixelRows{averaged.pixels.data(), width, rows, width},
                          PicturePlace{0, 0, 1.0 / 15, 1.0 / 15, static_cast<double>(scale)},
                          cores);
    const DeviceTransform place{(height - 12) * 15.0, 15, 7 * 15.0};
    DrawingStop watch;
    if (stopped)
        watch.Request();
    averaged.trace = TraceRugPicks(design, rug, place, averager, &watch);
    averager.Finish();
    averaged.picksCounted = watch.PicksLaid();
    return averaged;
}

TEST(PickAverager, ARugAveragedOnSeveralCoresIsTheRugAveragedOnOne) {
    // Fitted small and large, and on a screen of two device pixels to a logical one.
    for (const auto& [height, scale] : {std::pair{97, 1}, {480, 1}, {1203, 1}, {300, 2}}) {
        const Averaged one = Average(1, height, scale);
        ASSERT_FALSE(one.trace.fault);
        ASSERT_GT(one.picksCounted, 1000);
        for (const std::size_t cores : {2, 3, 7}) {
            const Averaged several = Average(cores, height, scale);
            EXPECT_EQ(several.pixels, one.pixels)
                << cores << " cores, " << height << " rows at " << scale;
            EXPECT_EQ(several.trace.lastRepeat, one.trace.lastRepeat);
            EXPECT_FALSE(several.trace.fault);
            // A watcher's measure of progress counts each pick once, whichever band laid it.
            EXPECT_EQ(several.picksCounted, one.picksCounted);
        }
    }
    // A drawing stopped is said to be stopped, not a whole picture.
    EXPECT_TRUE(Average(2, 480, 1, true).trace.stopped);
}

} // namespace
