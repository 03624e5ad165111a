// The woven look: each pick a band of the strip's colors, the warp between the picks, loops at
// the selvedges, the same picture every time.
#include "engine/picktrace.h"
#include "engine/preparedrug.h"
#include "output/wovenimage.h"
#include "support/designs.h"

#include <QImage>
#include <gtest/gtest.h>
#include <vector>

namespace {

constexpr Rgb kRed = MakeRgb(255, 0, 0);
constexpr Rgb kBlue = MakeRgb(0, 0, 255);

// A rug 10 inches wide and 5 long at 4 picks per inch, a repeat as long as a pick: each pick a
// red half and a blue half, 20 pixels high in an 800 x 480 view.
struct SmallRug {
    RugDesign design = ExampleRug();
    PreparedRug rug;
    RugViewFrame frame;

    SmallRug() {
        design.RugWidth = DesignValue::Number(10);
        design.RugLength = DesignValue::Number(5);
        rug = PrepareRug(design);
        frame = {QSize(800, 480), 1, 96, FitRug(rug, 300, 300, 780 * 15 - 600, 480 * 15 - 600)};
    }
};

// The picks as the trace lays them, in the view's pixels.
struct Laid {
    double top, bottom;
    std::vector<PickPiece> pieces;
};
class Collect final : public PickConsumer {
public:
    bool ShowsPick(float, float) override { return true; }
    void TakePick(float y1, float y2, const PickPiece* pieces, std::size_t count) override {
        picks.push_back({y2 / 15.0, y1 / 15.0, {pieces, pieces + count}});
    }
    std::vector<Laid> picks;
};

// Which of red, blue and the warp a pixel is nearest to.
Rgb Nearest(QRgb pixel, Rgb warp) {
    Rgb best = kRed;
    int bestDistance = 1 << 30;
    for (Rgb color : {kRed, kBlue, warp}) {
        // Shading darkens: compare the pixel's hue-ish ratios as well as its values.
        const int dr = qRed(pixel) - RedOf(color), dg = qGreen(pixel) - GreenOf(color),
                  db = qBlue(pixel) - BlueOf(color);
        const int distance = dr * dr + dg * dg + db * db;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = color;
        }
    }
    return best;
}

TEST(WovenLook, EachPicksBandShowsItsPiecesColorsWithTheWarpBetweenAndLoopsAtTheTurns) {
    SmallRug small;
    const LoomSettings loom;
    const auto image = DrawWovenRugViewImage(small.design, small.rug, small.frame, loom);
    ASSERT_TRUE(image);
    Collect laid;
    TraceRugPicks(small.design, small.rug, small.frame.transform, laid);
    ASSERT_GE(laid.picks.size(), 20u); // and the last, over the top edge
    for (std::size_t p = 0; p < laid.picks.size(); ++p) {
        const Laid& pick = laid.picks[p];
        ASSERT_GT(pick.bottom - pick.top, 15) << p;
        for (const PickPiece& piece : pick.pieces) {
            const double lo = std::min(piece.x1, piece.x2) / 15.0;
            const double hi = std::max(piece.x1, piece.x2) / 15.0;
            if (hi - lo < 20)
                continue;
            // The band under the piece, away from its ends: mostly the piece's color.
            int same = 0, all = 0;
            for (int x = static_cast<int>(lo) + 8; x < hi - 8; x += 3)
                for (int y = static_cast<int>(pick.top) + 1; y < pick.bottom - 1; ++y, ++all)
                    same += Nearest(image->pixel(x, y), loom.warp) == piece.color ? 1 : 0;
            EXPECT_GT(same, all * 3 / 4) << "pick " << p;
        }
    }
    // The warp between the first two picks, along the rug.
    const double meet = laid.picks[1].bottom;
    int warp = 0, all = 0;
    const double left =
        std::min(laid.picks[0].pieces.front().x1, laid.picks[0].pieces.back().x2) / 15.0;
    const double right =
        std::max(laid.picks[0].pieces.front().x1, laid.picks[0].pieces.back().x2) / 15.0;
    for (int x = static_cast<int>(left) + 2; x < right - 2; ++x, ++all)
        for (int y = static_cast<int>(meet) - 1; y <= static_cast<int>(meet); ++y)
            warp += Nearest(image->pixel(x, y), loom.warp) == loom.warp ? 1 : 0;
    EXPECT_GT(warp, all / 2);
    // The first pick turns at the selvedge where it ends: the strip's color just outside it.
    const auto& first = laid.picks[0].pieces;
    const PickPiece& last = first[first.size() - 1].x1 == first[first.size() - 1].x2
                                ? first[first.size() - 2]
                                : first.back();
    const int outside = static_cast<int>(last.x2 / 15.0) + (last.x2 > last.x1 ? 2 : -3);
    EXPECT_EQ(Nearest(image->pixel(outside, static_cast<int>(laid.picks[0].top)), loom.warp),
              last.color);
    // Nothing of the strip beyond the selvedge halfway along a pick.
    EXPECT_EQ(
        image->pixel(outside, static_cast<int>((laid.picks[0].top + laid.picks[0].bottom) / 2)) &
            0xFFFFFF,
        0xFFFFFFu);
}

TEST(WovenLook, TheSamePictureTwiceAndAnotherWarpShowsItsColor) {
    SmallRug small;
    LoomSettings loom;
    const auto once = DrawWovenRugViewImage(small.design, small.rug, small.frame, loom);
    const auto again = DrawWovenRugViewImage(small.design, small.rug, small.frame, loom);
    ASSERT_TRUE(once && again);
    EXPECT_EQ(*once, *again);
    loom.warp = MakeRgb(0, 160, 0);
    const auto green = DrawWovenRugViewImage(small.design, small.rug, small.frame, loom);
    ASSERT_TRUE(green);
    EXPECT_NE(*green, *once);
}

TEST(WovenLook, PicksThinnerThanAFewPixelsAreDrawnFlat) {
    RugDesign design = ExampleRug();
    const PreparedRug rug = PrepareRug(design);
    const RugViewFrame frame{QSize(200, 300), 1, 96,
                             FitRug(rug, 30, 30, 200 * 15 - 60, 300 * 15 - 60)};
    EXPECT_EQ(*DrawWovenRugViewImage(design, rug, frame, LoomSettings{}),
              *DrawRugViewImage(design, rug, frame));
}

} // namespace
