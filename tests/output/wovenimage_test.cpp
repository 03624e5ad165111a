// The woven look: a weft-faced weave whose picks hide the warp but at the fringe, lines where
// picks of two colors take turns, the bulk of each join, the back, the same picture every time.
#include "engine/loom/picklist.h"
#include "engine/trace/picktrace.h"
#include "engine/trace/preparedrug.h"
#include "output/wovenimage.h"
#include "support/designs.h"

#include <QImage>
#include <algorithm>
#include <cmath>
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

// The color the woven look lays at a pixel: the brightest of red and blue it is nearest.
int Brightness(QRgb pixel) {
    return std::max({qRed(pixel), qGreen(pixel), qBlue(pixel)});
}

// The small rug woven on the usual loom, and its picks as the trace lays them.
struct Woven {
    SmallRug small;
    LoomSettings loom;
    QImage image;
    std::vector<Laid> picks;

    Woven() {
        const auto drawn = DrawWovenRugViewImage(small.design, small.rug, small.frame, loom);
        EXPECT_TRUE(drawn);
        image = drawn.value_or(QImage());
        Collect laid;
        TraceRugPicks(small.design, small.rug, small.frame.transform, laid);
        picks = std::move(laid.picks);
    }
};

TEST(WovenLook, TheWarpHidesAndPicksOfTwoColorsByTurnsMakeLinesAlongTheRug) {
    // Each pick is a red half and a blue half, and picks turn at the selvedges: across either
    // half the picks are red and blue by turns (pick and pick), which a weft-faced rug shows as
    // lines along it.
    const Woven woven;
    const LoomSettings& loom = woven.loom;
    const QImage* image = &woven.image;
    ASSERT_GE(woven.picks.size(), 20u);
    const double left =
        std::min(woven.picks[0].pieces.front().x1, woven.picks[0].pieces.back().x2) / 15.0;
    const double right =
        std::max(woven.picks[0].pieces.front().x1, woven.picks[0].pieces.back().x2) / 15.0;
    const double middle = (left + right) / 2;
    int warp = 0, body = 0;
    for (std::size_t p = 2; p + 3 < woven.picks.size(); ++p) {
        const Laid& pick = woven.picks[p];
        const Laid& twoUp = woven.picks[p + 2];
        // A row a quarter of the way down the pick, and the same row two picks up.
        const int row = static_cast<int>(pick.top + (pick.bottom - pick.top) / 4);
        const int rowUp = static_cast<int>(twoUp.top + (twoUp.bottom - twoUp.top) / 4);
        int red = 0, blue = 0, same = 0, all = 0;
        for (int x = static_cast<int>(left) + 6; x < middle - 12; ++x, ++all) {
            const Rgb here = Nearest(image->pixel(x, row), loom.warp);
            red += here == kRed;
            blue += here == kBlue;
            same += here == Nearest(image->pixel(x, rowUp), loom.warp);
        }
        EXPECT_GT(red, all / 3) << "pick " << p;
        EXPECT_GT(blue, all / 3) << "pick " << p;
        EXPECT_GT(same, all * 9 / 10) << "pick " << p;
        for (int y = static_cast<int>(pick.top); y < pick.bottom; ++y)
            for (int x = static_cast<int>(left) + 2; x < right - 2; ++x, ++body)
                warp += Nearest(image->pixel(x, y), loom.warp) == loom.warp;
    }
    EXPECT_LE(warp, body * 3 / 100) << warp << " of " << body;
    // Beyond the rug's first pick the warp ends show, left for the fringe.
    const int below = static_cast<int>(woven.picks[0].bottom) + 3;
    int fringe = 0;
    for (int x = static_cast<int>(left); x < right; ++x)
        fringe += Nearest(image->pixel(x, below), loom.warp) == loom.warp &&
                  (image->pixel(x, below) & 0xFFFFFF) != 0xFFFFFF;
    EXPECT_GT(fringe, (right - left) / 5);
    // Nothing beyond the selvedges: the strip turns round the outer warp end inside the rug.
    const Laid& first = woven.picks[0];
    const int halfway = static_cast<int>((first.top + first.bottom) / 2);
    EXPECT_EQ(image->pixel(static_cast<int>(left) - 3, halfway) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(image->pixel(static_cast<int>(right) + 3, halfway) & 0xFFFFFF, 0xFFFFFFu);
}

TEST(WovenLook, AJoinIsALumpAStripWideWithItsSeamWhereThePickListPutsIt) {
    // Halfway across each pick the pick list sews a join: red onto blue, or, in a rug of one
    // color whose strips are half a pick long, one strip onto the next, where no color changes.
    // The strip is 1.5 in wide, 18 pixels here: the cloth is lifted for 9 pixels on either side
    // of the join, and the seam itself is a darker line.
    SmallRug twoColors;
    SmallRug oneColor;
    SetSegments(oneColor.design, {100}, {9});
    oneColor.design.RepeatRatio = DesignValue::Number(0.5);
    oneColor.rug = PrepareRug(oneColor.design);
    const LoomSettings loom;
    for (SmallRug* small : {&twoColors, &oneColor}) {
        const auto drawn = DrawWovenRugViewImage(small->design, small->rug, small->frame, loom);
        ASSERT_TRUE(drawn);
        Collect laid;
        TraceRugPicks(small->design, small->rug, small->frame.transform, laid);
        constexpr long kPick = 7;
        std::string fault;
        const auto listed = ListPicks(small->design, kPick, kPick, fault);
        ASSERT_TRUE(listed && listed->size() == 1) << fault;
        const Laid& pick = laid.picks[kPick - 1];
        const DeviceTransform& t = small->frame.transform;
        const double inchPixels = t.Scale / *small->design.RugLength.ToNumber() / 15;
        std::vector<double> inside;
        for (const PickJoin& join : listed->front().joins)
            if (join.at > 1 && join.at < 9)
                inside.push_back(t.OriginX / 15.0 + join.at * inchPixels);
        ASSERT_EQ(inside.size(), 1u);
        // Mean brightness of a column down the band.
        const auto column = [&](int x) {
            double sum = 0;
            int n = 0;
            for (int y = static_cast<int>(pick.top) + 1; y < pick.bottom - 1; ++y, ++n)
                sum += Brightness(drawn->pixel(x, y));
            return sum / n;
        };
        const int at = static_cast<int>(std::floor(inside.front()));
        EXPECT_LT(column(at), 0.8 * column(at + 3)) << "the seam's line";
        // Lifted near the join, against the same side two inches away, over the same gaps.
        const auto near = [&](int from, int to) {
            double sum = 0;
            for (int x = from; x < to; ++x)
                sum += column(x);
            return sum / (to - from);
        };
        const int gaps = static_cast<int>(std::lround(2 * inchPixels));
        EXPECT_GT(near(at + 2, at + 6), near(at + 2 + gaps, at + 6 + gaps));
    }
}

TEST(WovenLook, TheBackShowsEachPickWhereTheFaceDoesNotLeftAndRightSwapped) {
    // Pick and pick: where the face shows a red pick's bump, the back shows the blue one's.
    SmallRug small;
    const LoomSettings loom;
    const auto face = DrawWovenRugViewImage(small.design, small.rug, small.frame, loom);
    const auto back = DrawWovenRugViewImage(small.design, small.rug, small.frame, loom, nullptr,
                                            nullptr, nullptr, true);
    ASSERT_TRUE(face && back);
    const QImage turned = back->mirrored(true, false); // its left on the left again
    Collect laid;
    TraceRugPicks(small.design, small.rug, small.frame.transform, laid);
    const Laid& pick = laid.picks[8];
    const int row = static_cast<int>(pick.top + (pick.bottom - pick.top) / 4);
    const double left = std::min(pick.pieces.front().x1, pick.pieces.back().x2) / 15.0;
    const double right = std::max(pick.pieces.front().x1, pick.pieces.back().x2) / 15.0;
    int other = 0, all = 0;
    for (int x = static_cast<int>(left) + 6; x < (left + right) / 2 - 12; ++x, ++all) {
        const Rgb front = Nearest(face->pixel(x, row), loom.warp);
        const Rgb behind = Nearest(turned.pixel(x, row), loom.warp);
        other += (front == kRed && behind == kBlue) || (front == kBlue && behind == kRed);
    }
    EXPECT_GT(other, all * 8 / 10) << other << " of " << all;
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
    // Its back too, the rug's left on the right.
    EXPECT_EQ(
        *DrawWovenRugViewImage(design, rug, frame, LoomSettings{}, nullptr, nullptr, nullptr, true),
        DrawRugViewImage(design, rug, frame)->mirrored(true, false));
}

} // namespace
