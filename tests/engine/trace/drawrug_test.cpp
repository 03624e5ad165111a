/*
 * Draws sample rugs onto a surface that lists its boxes, then reads that list back to check where
 * pieces fall, how many picks are laid and what text is written. Most tests go through a helper
 * that runs DrawRug. Others call PrepareRug first and hand its result to the extent, fitting or
 * trace functions. The sample is 20 by 36 inches at 4 picks to the inch, drawn at 4000/36 units an
 * inch with y growing downwards. Drawing may halve segments inside the design it is given, so
 * several tests compare the design before and after.
 */
#include "engine/trace/countingsurface.h"
#include "engine/trace/drawrug.h"
#include "engine/trace/listingsurface.h"
#include "support/designs.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <set>

namespace {

using Box = ListingSurface::Box;

// Keeps the filled boxes in the order they were laid, which the tests that index into the result
// depend on. The outline's edges are unfilled and drop out. The boxes are copied, so the result
// outlives a surface that was only a temporary.
std::vector<Box> Pieces(const ListingSurface& surface) {
    std::vector<Box> filled;
    for (const Box& box : surface.Boxes())
        if (box.filled)
            filled.push_back(box);
    return filled;
}

// Counts distinct lower edges. This works because the boxes of one pick carry exactly the same y1,
// including a box of no width at a turn, which still belongs to the pick being left.
std::size_t PickCount(const std::vector<Box>& pieces) {
    std::set<float> picks;
    for (const Box& box : pieces)
        picks.insert(box.y1);
    return picks.size();
}

struct Drawing {
    ListingSurface surface;
    std::optional<std::string> problem;
};

// Takes the design by reference so that a test can look afterwards at what the drawing left in it.
// A call used as a temporary lasts only to the end of its statement, so boxes needed later must be
// copied out, as Pieces does.
std::unique_ptr<Drawing> Draw(RugDesign& design, bool withSummary = false) {
    auto drawing = std::make_unique<Drawing>();
    drawing->problem = DrawRug(design, drawing->surface, kDesignViewPlacement, withSummary);
    return drawing;
}

TEST(DrawRug, OutlineComesFirstAsFourEdges) {
    RugDesign design = ExampleRug();
    const auto d = Draw(design);
    const std::vector<Box> boxes(d->surface.Boxes().begin(), d->surface.Boxes().begin() + 4);
    // The 36 inches of length take 4000 units, so the 20 inches of width take 4000 * 20 / 36,
    // about 2222.2, to the right of 4250.
    const float right = 4250 + 4000.0 * 20 / 36;
    EXPECT_EQ(boxes, (std::vector<Box>{{false, 4250, 500, right, 500, kBlack},
                                       {false, right, 500, right, 4500, kBlack},
                                       {false, right, 4500, 4250, 4500, kBlack},
                                       {false, 4250, 4500, 4250, 500, kBlack}}));
}

TEST(DrawRug, ExampleLaysOneMorePickThanTheRugHolds) {
    RugDesign design = ExampleRug();
    const auto d = Draw(design);
    ASSERT_EQ(d->problem, std::nullopt);
    const auto pieces = Pieces(d->surface);
    // 36 inches at 4 picks make 144. A quarter inch is exact in binary, so the 144th pick ends
    // exactly on the top edge and one more is still laid.
    EXPECT_EQ(PickCount(pieces), 145u);
    // The first piece is half of a 20-inch repeat: 10 inches are 1111.11 units across, and a pick
    // of a quarter inch is 27.78 units high.
    EXPECT_EQ(pieces.front(), (Box{true, 4250, 4500, 5361.1113f, 4472.222f, 255}));
    // The last pick lies between frame y 30 and 29.75, just above the outline's top edge.
    EXPECT_EQ(pieces.back().y1, 500);
    EXPECT_FLOAT_EQ(pieces.back().y2, 472.22223f);
}

TEST(DrawRug, InexactPickHeightEndsAfterTheRoundedPickCount) {
    RugDesign design = ExampleRug();
    design.RugLength = DesignValue::Number(48);
    design.PicksPerInch = DesignValue::Number(5);
    const auto d = Draw(design);
    // 48 inches at 5 picks are 240, with no extra pick as in the example. A fifth of an inch has
    // no exact binary form, so the running height does not land on the edge in the same way.
    EXPECT_EQ(PickCount(Pieces(d->surface)), 240u);
}

// The longest repeat decides the halving: half of 79 inches is 39.5, wider than the 20-inch rug,
// while a quarter is 19.75 and fits. One halving therefore turns two segments into four, even
// though the first repeat's 10-inch pieces would have fitted.
TEST(DrawRug, HalvesLongSegmentsForTheDrawingOnlyAndKeepsThePattern) {
    RugDesign design = ExampleRug(5);
    const auto d = Draw(design, true);
    const auto pieces = Pieces(d->surface);
    // The first repeat of 20 inches: four quarters, red, red, blue, blue, each 5 inches.
    ASSERT_GE(pieces.size(), 4u);
    const Rgb red = 255, blue = 16711680;
    EXPECT_EQ(pieces[0].color, red);
    EXPECT_EQ(pieces[1].color, red);
    EXPECT_EQ(pieces[2].color, blue);
    EXPECT_EQ(pieces[3].color, blue);
    EXPECT_FLOAT_EQ(pieces[1].x2 - pieces[1].x1, 4000.0f * 5 / 36);

    // The count and the entries up to it must be back to their values from before the drawing, or
    // a second drawing would start from the halved pattern.
    EXPECT_EQ(design.SegmentCount, 2);
    EXPECT_EQ(design.SegmentSizes[1], DesignValue::Number(50));
    EXPECT_EQ(design.ColorNumbers[2], DesignValue::Number(25));
    // Entries above the count keep what the halving left in them.
    EXPECT_EQ(design.SegmentSizes[4], DesignValue::Number(25));
    EXPECT_EQ(design.ColorNumbers[4], DesignValue::Number(25));
    // Each repeat is 5 percent of the first, or 1 inch, longer than the last. The 145 picks need
    // 2900 inches of strip; repeats of 20 to 78 inches give 2891, so the one of 79 is the last
    // begun.
    EXPECT_EQ(d->surface.Lines()[0], "Repeats increase from  20  inches to  79  inches");
}

TEST(DrawRug, PieceEndingOnTheEdgeIsWholeAndTheNextStartsWithAnEmptyBox) {
    RugDesign design = ExampleRug();
    const auto pieces = Pieces(Draw(design)->surface);
    // Two 10-inch pieces fill the first pick exactly; the next piece opens with a box of zero
    // width on the right edge and lies wholly in the second pick.
    ASSERT_GE(pieces.size(), 4u);
    EXPECT_EQ(pieces[2].x1, pieces[2].x2);
    EXPECT_EQ(pieces[2].y1, 4500);
    EXPECT_EQ(pieces[3].y1, pieces[2].y2);
    // The second pick runs leftwards, so x1 is the larger end and the difference is positive. Code
    // that reads these boxes cannot assume x1 is on the left.
    EXPECT_FLOAT_EQ(pieces[3].x1 - pieces[3].x2, 4000.0f * 10 / 36);
}

TEST(DrawRug, SingleSegmentLaysOneColorEverywhere) {
    RugDesign design = ExampleRug();
    SetSegments(design, {100}, {33});
    // The repeat is 60 inches, so its one segment is halved twice, to 15 inches, and the halves
    // must all take the same color.
    design.RepeatRatio = DesignValue::Number(3);
    const auto pieces = Pieces(Draw(design)->surface);
    for (const Box& box : pieces)
        EXPECT_EQ(box.color, PaletteColor(design, DesignValue::Number(33)));
    EXPECT_EQ(design.SegmentCount, 1);
}

// Every piece lies on the rug: between its drawn left and right edges and top and bottom.
void ExpectPiecesInsideTheRug(const std::vector<Box>& pieces, float right) {
    for (const Box& box : pieces) {
        for (float x : {box.x1, box.x2}) {
            EXPECT_GE(x, 4250.0f);
            EXPECT_LE(x, right);
        }
        EXPECT_LE(box.y1, 4500.0f);
    }
}

// With a negative shwoosh the first repeat is the longest, so judging the halving by a later one
// could leave pieces too long. Here 30-inch segments are halved once to 15.
TEST(DrawRug, ShrinkingRepeatsAreHalvedAgainstTheFirstRepeat) {
    RugDesign design = ExampleRug(-0.5);
    design.RepeatRatio = DesignValue::Number(3); // segments of 30 inches on a 20-inch rug
    const auto d = Draw(design);
    ASSERT_EQ(d->problem, std::nullopt);
    ExpectPiecesInsideTheRug(Pieces(d->surface), 4250 + 4000.0f * 20 / 36);
}

TEST(DrawRug, RemainderLongerThanTheRugRunsOverAsManyPicksAsItNeeds) {
    RugDesign design = ExampleRug();
    SetSegments(design, {100}, {9});
    // The repeat is 20,000 inches. Doubling one segment stops at 256, as 512 would pass 400
    // entries, and leaves pieces of 78.125 inches, nearly four rug widths. The trace has to carry
    // such a piece over several turns.
    design.RepeatRatio = DesignValue::Number(1000); // beyond what 400 entries can halve
    const auto d = Draw(design);
    ASSERT_EQ(d->problem, std::nullopt);
    const auto pieces = Pieces(d->surface);
    ExpectPiecesInsideTheRug(pieces, 4250 + 4000.0f * 20 / 36);
    EXPECT_EQ(PickCount(pieces), 145u);
    EXPECT_EQ(design.SegmentCount, 1);
}

struct UndrawableCase {
    const char* name;
    // A plain function pointer, so the lambdas in the table must capture nothing.
    void (*spoil)(RugDesign&);
    // True when width and length are usable and the fault is found elsewhere: the four edges are
    // then drawn before the message.
    bool hasOutline;
    const char* says;
};

// Lets a failing case be printed by its name instead of as raw bytes.
std::ostream& operator<<(std::ostream& out, const UndrawableCase& c) {
    return out << c.name;
}

class Undrawable : public testing::TestWithParam<UndrawableCase> {};

TEST_P(Undrawable, GetsOnePlainLineAndLeavesTheDesignAsItWas) {
    const UndrawableCase& c = GetParam();
    RugDesign design = ExampleRug();
    c.spoil(design);
    const RugDesign before = design;
    const auto d = Draw(design, true);
    ASSERT_TRUE(d->problem.has_value());
    EXPECT_NE(d->problem->find(c.says), std::string::npos) << *d->problem;
    // A summary was asked for, yet the message must be the only line written.
    EXPECT_EQ(d->surface.Lines(), std::vector<std::string>{*d->problem});
    EXPECT_EQ(d->surface.Texts()[0].y, 5000);
    EXPECT_TRUE(Pieces(d->surface).empty());
    EXPECT_EQ(d->surface.Boxes().size(), c.hasOutline ? 4u : 0u);
    EXPECT_EQ(design.SegmentCount, before.SegmentCount);
    // Whole arrays are compared, entries above the count included, so a halving begun on a design
    // that cannot be drawn would show here even if the count were put back.
    EXPECT_EQ(design.SegmentSizes, before.SegmentSizes);
    EXPECT_EQ(design.ColorNumbers, before.ColorNumbers);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(DrawRug, Undrawable, testing::Values(
    UndrawableCase{"ZeroWidth", [](RugDesign& d) { d.RugWidth = DesignValue::Number(0); },
                   false, "width of the rug must be above 0"},
    UndrawableCase{"NegativeLength", [](RugDesign& d) { d.RugLength = DesignValue::Number(-1); },
                   false, "length of the rug must be above 0"},
    UndrawableCase{"NoPicks", [](RugDesign& d) { d.PicksPerInch = DesignValue(); },
                   true, "picks per inch must be above 0"},
    UndrawableCase{"WordForPicks", [](RugDesign& d) { d.PicksPerInch = DesignValue::Text("four"); },
                   true, "picks per inch is not a number"},
    UndrawableCase{"ZeroRatio", [](RugDesign& d) { d.RepeatRatio = DesignValue::Number(0); },
                   true, "ratio of first repeat to rug width must be above 0"},
    UndrawableCase{"ZeroSize", [](RugDesign& d) { SetSegments(d, {100, 0}, {1, 2}); },
                   true, "segment sizes must be numbers above 0"},
    UndrawableCase{"NoSegments", [](RugDesign& d) { d.SegmentCount = 0; },
                   true, "at least one segment"},
    UndrawableCase{"PastDoublePrecision", [](RugDesign& d) { d.RugWidth = d.RugLength = DesignValue::Number(1e300); },
                   true, "sizes are too large to draw"},
    UndrawableCase{"OutOfProportion", [](RugDesign& d) { d.RugWidth = DesignValue::Number(4e7); },
                   true, "sizes are too far apart to draw"},
    UndrawableCase{"PiecesFinerThanTheFrame", [](RugDesign& d) { d.RugWidth = DesignValue::Number(4e-10); },
                   true, "sizes are too far apart to draw"},
    UndrawableCase{"BillionsOfPieces", [](RugDesign& d) { d.RepeatRatio = DesignValue::Number(2e-6); },
                   true, "more than 100 million pieces"}
), [](const testing::TestParamInfo<UndrawableCase>& info) { return info.param.name; });
// clang-format on

TEST(DrawRug, RepeatsThatShrinkToNothingStopTheTraceWhereItHappens) {
    RugDesign design = ExampleRug(-50); // repeats of 20, 10, then nothing
    const RugDesign before = design;
    const auto d = Draw(design, true);
    ASSERT_TRUE(d->problem.has_value());
    EXPECT_EQ(*d->problem, "Cannot draw the rug: the shwoosh shrinks the repeats to nothing "
                           "before the rug is full; raise it");
    EXPECT_EQ(d->surface.Lines(), std::vector<std::string>{*d->problem});
    // 30 inches of strip: two pieces fill the first pick, the next turns at the edge with a box
    // of no width, and one more follows.
    EXPECT_EQ(Pieces(d->surface).size(), 5u);
    // The trace failed partway, after pieces were laid, and the sizes must still be unchanged.
    EXPECT_EQ(design.SegmentSizes, before.SegmentSizes);
    EXPECT_EQ(TryDrawing(design)->brief, "Repeats shrink to nothing");
}

TEST(DrawRug, ShrinkingRepeatsThatLastDrawTheWholeRug) {
    // A shwoosh of -0.1 takes 1000 repeats to vanish, far more strip than the rug needs.
    RugDesign design = ExampleRug(-0.1);
    // Each repeat is 0.02 inches shorter than the last, so the 2900 inches needed are reached
    // after about 158 repeats.
    EXPECT_EQ(Draw(design)->problem, std::nullopt);
    EXPECT_EQ(TryDrawing(design), std::nullopt);
}

TEST(DrawRug, EstimateBoundsThePiecesDrawn) {
    // A tiny shwoosh once lost the estimate to cancellation: 6 pieces for some two million.
    const double shwooshes[] = {0, 5, -0.1, 3e-70, 1e6};
    for (double shwoosh : shwooshes) {
        RugDesign design = ExampleRug(shwoosh);
        design.RepeatRatio = DesignValue::Number(0.01);
        const PreparedRug rug = PrepareRug(design);
        ASSERT_EQ(rug.fault, std::nullopt) << shwoosh;
        CountingSurface surface;
        DrawRug(design, surface, kDesignViewPlacement, false);
        // The estimate must not fall below the real count. The next check keeps it from being
        // uselessly high, with 1000 spare for drawings of few boxes.
        EXPECT_LE(surface.boxes, rug.estimatedPieces) << shwoosh;
        EXPECT_LE(rug.estimatedPieces, 3 * surface.boxes + 1000) << shwoosh;
    }
}

TEST(DrawRug, SizesTypedAsTextDrawAsTheNumbersTheySpell) {
    RugDesign typed = ExampleRug();
    typed.SegmentSizes[1] = DesignValue::Text(" 50");
    typed.SegmentSizes[2] = DesignValue::Text(" 50");
    RugDesign numbers = ExampleRug();
    EXPECT_EQ(Draw(typed)->surface.Boxes(), Draw(numbers)->surface.Boxes());
    // The spelling stays as typed: drawing reads the number without writing it back as one.
    EXPECT_EQ(typed.SegmentSizes[1], DesignValue::Text(" 50"));
}

TEST(DrawRug, ExtentWorkedOutWithoutDrawingIsTheDrawnBounds) {
    // clang-format off
    const struct { const char* name; double shwoosh; double picksPerInch; double length; } cases[] = {
        {"example",              0,    4,    36},
        {"growing repeats",      5,    4,    36},
        {"shrinking repeats",   -0.1,  4,    36},
        {"picks that do not divide the length", 0, 3.7, 35.3},
        {"fine picks",           1,    47.3, 12.1},
    };
    // clang-format on
    for (const auto& c : cases) {
        RugDesign design = ExampleRug(c.shwoosh);
        design.PicksPerInch = DesignValue::Number(c.picksPerInch);
        design.RugLength = DesignValue::Number(c.length);
        for (const DeviceTransform& placement : {kDesignViewPlacement, kRugImagePlacement}) {
            const auto extent = RugExtent(PrepareRug(design), placement);
            ASSERT_TRUE(extent) << c.name;
            ListingSurface surface;
            ASSERT_EQ(DrawRug(design, surface, placement, false), std::nullopt) << c.name;
            // Starts inside out, so the first box replaces all four sides.
            SurfaceBox drawn{1e30f, 1e30f, -1e30f, -1e30f};
            for (const Box& box : surface.Boxes()) {
                drawn.left = std::min({drawn.left, box.x1, box.x2});
                drawn.right = std::max({drawn.right, box.x1, box.x2});
                drawn.top = std::min({drawn.top, box.y1, box.y2});
                drawn.bottom = std::max({drawn.bottom, box.y1, box.y2});
            }
            // Compared exactly, not nearly: the extent has to round as the drawing does, so a
            // change to the arithmetic of one must be made in the other.
            EXPECT_EQ(extent->left, drawn.left) << c.name;
            EXPECT_EQ(extent->right, drawn.right) << c.name;
            EXPECT_EQ(extent->top, drawn.top) << c.name;
            EXPECT_EQ(extent->bottom, drawn.bottom) << c.name;
        }
    }
}

TEST(DrawRug, AFittedRugFillsItsBoxWithItsLastPickInside) {
    RugDesign noPicks = ExampleRug();
    noPicks.PicksPerInch = DesignValue::Number(0); // cannot be drawn: an outline, no strip
    for (const RugDesign& design : {ExampleRug(), ExampleRug(5), noPicks}) {
        const PreparedRug rug = PrepareRug(design);
        const double shwoosh = *design.Shwoosh.ToNumber();
        // The tall box is limited by its width, 3000 / 20 = 150 units an inch against 250 by
        // height, and the wide one by its height. For the example that height is 36.25 inches,
        // since the 145th pick must fit too.
        for (const auto& [width, height] : {std::pair{3000.0, 9000.0}, std::pair{9000.0, 3000.0}}) {
            const auto extent = RugExtent(rug, FitRug(rug, 1000, 2000, width, height));
            ASSERT_TRUE(extent);
            EXPECT_FLOAT_EQ(extent->left, 1000);
            EXPECT_GE(extent->top, 2000 - 0.01f) << shwoosh;
            EXPECT_LE(extent->right, 1000 + width + 0.01f);
            EXPECT_LE(extent->bottom, 2000 + height + 0.01f);
            // One side of the box is reached.
            EXPECT_TRUE(std::abs(extent->right - (1000 + width)) < 0.5f ||
                        std::abs(extent->bottom - (2000 + height)) < 0.5f)
                << shwoosh << " " << width;
        }
    }
}

TEST(DrawRug, AStopRequestedEndsTheDrawingAtTheNextPick) {
    RugDesign design = ExampleRug(5);
    const RugDesign before = design;
    ListingSurface whole;
    DrawRug(design, whole, kDesignViewPlacement, false);

    DrawingStop stop;
    // Requested before the trace starts, which shows that the stop is heeded only once a pick is
    // complete.
    stop.Request();
    ListingSurface stopped;
    const PreparedRug rug = PrepareRug(design);
    const RugTrace trace = TraceRug(design, rug, stopped, kDesignViewPlacement, &stop);
    EXPECT_TRUE(trace.stopped);
    ASSERT_TRUE(trace.fault);
    EXPECT_EQ(trace.fault->text, "The drawing was stopped");
    // Only the first pick is laid: its boxes all share one row.
    EXPECT_EQ(PickCount(Pieces(stopped)), 1u);
    EXPECT_LT(Pieces(stopped).size(), Pieces(whole).size());
    ASSERT_EQ(design.SegmentCount, before.SegmentCount);
    // Only entries up to the count are compared, since this design is halved for drawing and those
    // above it may keep what the halving wrote.
    for (int i = 1; i <= design.SegmentCount; ++i)
        EXPECT_EQ(design.SegmentSizes[i], before.SegmentSizes[i]);
}

} // namespace
