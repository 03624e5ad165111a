/*
 * Draws sample rug designs with ShowDesign onto a ListingSurface, which records texts, boxes and
 * lines instead of painting them, then checks the record. Show makes a fresh surface for each
 * drawing, so a test sees just what one call drew. Find and BarBoxes pick items out of that record
 * by exact text or by position, so the expected coordinates here pin the page layout.
 */
#include "engine/pages/designview.h"
#include "engine/trace/listingsurface.h"
#include "support/designs.h"

#include <gtest/gtest.h>

namespace {

using Text = ListingSurface::Text;
using Box = ListingSurface::Box;

// Counts nth down on matching texts alone, so nth = 1 gives the second match in recorded order.
// The match is exact, including the blanks around printed numbers. The result points into the
// surface's list, so the surface must outlive it; too few matches give null.
const Text* Find(const ListingSurface& surface, const std::string& text, int nth = 0) {
    for (const Text& t : surface.Texts())
        if (t.text == text && nth-- == 0)
            return &t;
    return nullptr;
}

// The bar is known by its height on the page, 3800 to 4100; moving it in the view without changing
// this would make the list empty.
std::vector<Box> BarBoxes(const ListingSurface& surface) {
    std::vector<Box> bar;
    for (const Box& box : surface.Boxes())
        if (box.filled && box.y1 == 3800 && box.y2 == 4100)
            bar.push_back(box);
    return bar;
}

std::unique_ptr<ListingSurface> Show(RugDesign& design) {
    auto surface = std::make_unique<ListingSurface>();
    ShowDesign(design, *surface);
    return surface;
}

TEST(DesignView, CaptionsStandLevelWithTheirButtons) {
    RugDesign design = ExampleRug();
    const auto s = Show(design);
    EXPECT_EQ(s->Clears(), 1);
    const std::pair<const char*, float> captions[] = {
        {"Width of rug", 520},
        {"Length of rug", 820},
        {"Picks per inch", 1120},
        {"Width of unwoven weft", 1680},
        {"Ratio: First repeat/Rug width", 2000},
        {"Number of colored segments", 2300},
        {"Shwoosh", 2600},
        {"Segment sizes (percent)", 3200},
        {"Color numbers", 4360},
    };
    for (const auto& [caption, y] : captions) {
        const Text* t = Find(*s, caption);
        ASSERT_NE(t, nullptr) << caption;
        EXPECT_EQ(t->y, y) << caption;
        // Comparing through std::string compares the characters; two char pointers would compare
        // addresses.
        EXPECT_EQ(t->x, caption == std::string("Segment sizes (percent)") ||
                                caption == std::string("Color numbers")
                            ? 600
                            : 1400)
            << caption;
    }
    const Text* heading = Find(*s, "Current values:");
    ASSERT_NE(heading, nullptr);
    EXPECT_EQ(heading->x, 600);
    EXPECT_EQ(heading->y, 0);
}

TEST(DesignView, ValuesFollowTheLineFlowButShwooshHasItsOwnRow) {
    RugDesign design = ExampleRug(-5);
    // Line height is read from an untouched surface, so it is that of the starting font.
    ListingSurface probe;
    const float line = probe.LineHeight();
    const auto s = Show(design);
    // A number that is not negative is printed with a blank before and after it, a negative one
    // with the blank after it only, hence "-5 " below.
    const Text* width = Find(*s, " 20 ");
    ASSERT_NE(width, nullptr);
    EXPECT_EQ(width->x, 600);
    EXPECT_FLOAT_EQ(width->y, 2 * line); // two lines below "Current values:"
    const Text* length = Find(*s, " 36 ");
    ASSERT_NE(length, nullptr);
    EXPECT_FLOAT_EQ(length->y, 520 + line); // one line below the previous caption
    const Text* strip = Find(*s, " 1.5 ");
    ASSERT_NE(strip, nullptr);
    EXPECT_FLOAT_EQ(strip->y, 1120 + 2 * line); // after the blank line
    const Text* shwoosh = Find(*s, "-5 ");
    ASSERT_NE(shwoosh, nullptr);
    EXPECT_EQ(shwoosh->x, 600);
    EXPECT_EQ(shwoosh->y, 2600);
}

TEST(DesignView, SegmentBarLabelsAndBoxes) {
    RugDesign design = ExampleRug();
    SetSegments(design, {25, 25, 50}, {9, 25, 33});
    const auto s = Show(design);
    // The bar is 3500 wide from x = 600, so 25 percent is 875. Each label starts 175 left of its
    // segment's middle: 600 + 437.5 - 175 = 862.5, then 1475 + 437.5 - 175 = 1737.5, and 2350 +
    // 875 - 175 = 3050.
    const float labels[] = {862.5f, 1737.5f, 3050};
    const char* sizes[] = {" 25 ", " 25 ", " 50 "};
    for (int i = 0; i < 3; ++i) {
        // Two sizes read " 25 ", so the second must be asked for as match 1.
        const Text* size = Find(*s, sizes[i], i == 1 ? 1 : 0);
        ASSERT_NE(size, nullptr);
        EXPECT_EQ(size->x, labels[i]);
        EXPECT_EQ(size->y, 3500);
        EXPECT_TRUE(size->italic);
        EXPECT_EQ(size->points, 8);
    }
    const Text* color = Find(*s, " 33 ");
    ASSERT_NE(color, nullptr);
    EXPECT_EQ(color->x, 3050);
    EXPECT_EQ(color->y, 4200);
    // Each box starts where the one before ends. ColorNumbers counts from 1, so index 3 is the
    // third segment.
    EXPECT_EQ(BarBoxes(*s), (std::vector<Box>{{true, 600, 3800, 1475, 4100, 255},
                                              {true, 1475, 3800, 2350, 4100, 16711680},
                                              {true, 2350, 3800, 4100, 4100,
                                               PaletteColor(design, design.ColorNumbers[3])}}));
}

TEST(DesignView, TenEqualSegmentsStartAtTheBarsLeftEdge) {
    RugDesign design = ExampleRug();
    SetSegments(design, {10, 10, 10, 10, 10, 10, 10, 10, 10, 10}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    const auto s = Show(design);
    // Ten labels with the same text can't be told apart by Find, so they are gathered by their
    // row.
    std::vector<float> labels;
    for (const Text& t : s->Texts())
        if (t.y == 3500)
            labels.push_back(t.x);
    ASSERT_EQ(labels.size(), 10u);
    // A tenth of the bar is 350 and its middle 175, which the label's shift of 175 cancels.
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(labels[i], 600 + 350 * i);
}

TEST(DesignView, NoSegmentsStillShowsTheHeadingsAndNoBar) {
    RugDesign design = ExampleRug();
    // Just the count is set to zero; the sizes and colors stay in the design, so the count alone
    // must keep the bar away.
    design.SegmentCount = 0;
    const auto s = Show(design);
    EXPECT_NE(Find(*s, "Segment sizes (percent)"), nullptr);
    EXPECT_NE(Find(*s, "Color numbers"), nullptr);
    EXPECT_NE(Find(*s, " 0 "), nullptr);
    EXPECT_TRUE(BarBoxes(*s).empty());
}

// The segment labels are italic and 8 points, so a font not put back would show in the surface's
// final state or in the summary.
TEST(DesignView, LeavesTheFontAsItFoundItAndSummaryIsUpright) {
    RugDesign design = ExampleRug();
    const auto s = Show(design);
    EXPECT_EQ(s->Points(), 12);
    EXPECT_FALSE(s->Italic());
    const Text* summary = Find(*s, "No Shwoosh requested");
    ASSERT_NE(summary, nullptr);
    EXPECT_EQ(summary->x, 200);
    EXPECT_EQ(summary->y, 5000);
    EXPECT_FALSE(summary->italic);
    EXPECT_EQ(summary->points, 12);
    EXPECT_TRUE(Find(*s, "Color numbers")->italic);
}

// The same design object goes through both drawings, so a change the first one left in it would
// show as a difference in the second.
TEST(DesignView, ShowingTwiceDrawsTheSame) {
    RugDesign design = ExampleRug(5);
    const auto first = Show(design);
    const auto second = Show(design);
    EXPECT_EQ(first->Boxes(), second->Boxes());
    EXPECT_EQ(first->Lines(), second->Lines());
}

} // namespace
