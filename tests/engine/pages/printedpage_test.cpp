/*
 * Draws a design with DrawPrintedPage onto a recording surface and checks the layout of the
 * printed page. The call returns nothing on success and a value when the rug can't be drawn,
 * though the headings are still put on the page. Passing fabrics adds a legend for those whose
 * colors the design uses. Texts are recorded in the order they are drawn, which lets the tests
 * check sequence as well as place.
 */
#include "engine/pages/printedpage.h"
#include "engine/trace/listingsurface.h"
#include "support/designs.h"

#include <gtest/gtest.h>

namespace {

using Text = ListingSurface::Text;

// Gives the first exact match, or null. The pointer is good only while the page exists.
const Text* Find(const ListingSurface& page, const std::string& text) {
    for (const Text& t : page.Texts())
        if (t.text == text)
            return &t;
    return nullptr;
}

TEST(PrintedPage, RugAndSummaryFirstThenRowsLineByLineFromFiveHundred) {
    RugDesign design = ExampleRug(5);
    ListingSurface page;
    ASSERT_EQ(DrawPrintedPage(design, {}, page), std::nullopt);

    // The summary comes first, in 10 points.
    ASSERT_FALSE(page.Texts().empty());
    // Index 0 is the first text drawn, not the highest on the page: the summary stands at 5000,
    // below the values that start at 500.
    EXPECT_EQ(page.Texts()[0].text, "Repeats increase from ");
    EXPECT_EQ(page.Texts()[0].y, 5000);
    EXPECT_EQ(page.Texts()[0].points, 10);

    // Line height depends on the font size, so it is measured at the 10 points the rows are
    // printed in.
    ListingSurface tenPoint;
    tenPoint.SetFontSize(10);
    const float line = tenPoint.LineHeight();
    const Text* heading = Find(page, "Current values:");
    ASSERT_NE(heading, nullptr);
    EXPECT_EQ(heading->x, 600);
    EXPECT_EQ(heading->y, 500);
    const std::pair<const char*, int> rows[] = {
        {"Width of rug", 2},
        {"Length of rug", 3},
        {"Picks per inch", 4},
        {"Width of unwoven weft", 6},
        {"Ratio: First repeat/Rug width", 7},
        {"Number of colored segments", 8},
        {"Shwoosh", 9},
    };
    for (const auto& [caption, row] : rows) {
        const Text* t = Find(page, caption);
        ASSERT_NE(t, nullptr) << caption;
        EXPECT_EQ(t->x, 1400) << caption;
        EXPECT_FLOAT_EQ(t->y, 500 + row * line) << caption;
        EXPECT_EQ(t->points, 10) << caption;
    }
    const Text* shwoosh = Find(page, " 5 ");
    ASSERT_NE(shwoosh, nullptr);
    EXPECT_EQ(shwoosh->x, 600);
    EXPECT_FLOAT_EQ(shwoosh->y, 500 + 9 * line);

    const Text* sizes = Find(page, "Segment sizes (percent)");
    ASSERT_NE(sizes, nullptr);
    EXPECT_EQ(sizes->y, 3200);
    EXPECT_EQ(sizes->points, 10);
    EXPECT_TRUE(sizes->italic);
    const Text* colors = Find(page, "Color numbers");
    ASSERT_NE(colors, nullptr);
    EXPECT_EQ(colors->y, 4400);
    EXPECT_EQ(colors->points, 12);
    EXPECT_TRUE(colors->italic);
    EXPECT_FALSE(page.Italic());

    // The design is as it was, though its segments were halved for the drawing.
    EXPECT_EQ(design.SegmentCount, 2);
    EXPECT_EQ(design.SegmentSizes[1], DesignValue::Number(50));
}

TEST(PrintedPage, NoSegmentsPrintsTheHeadingsWithoutABar) {
    RugDesign design = ExampleRug();
    design.SegmentCount = 0;
    ListingSurface page;
    EXPECT_TRUE(DrawPrintedPage(design, {}, page).has_value());
    EXPECT_NE(Find(page, "Segment sizes (percent)"), nullptr);
    EXPECT_NE(Find(page, "Color numbers"), nullptr);
    // Any filled box on the page fails this, wherever it stands.
    for (const auto& box : page.Boxes())
        EXPECT_FALSE(box.filled);
}

TEST(PrintedPage, FabricsOfTheColorsUsedHaveALegendUnderTheDesign) {
    RugDesign design = ExampleRug(5); // colors 9 and 25
    ListingSurface plain;
    DrawPrintedPage(design, {}, plain);
    EXPECT_EQ(Find(plain, "Fabrics"), nullptr);

    // Color 25 is in the design and 40 is not, so one legend row is expected and the other must be
    // missing. Color 9 is used but has no fabric here.
    const Fabrics fabrics{{25, {"blue denim", MakeRgb(1, 2, 3)}}, {40, {"not used", {}}}};
    ApplyFabricColors(design, fabrics);
    ListingSurface page;
    DrawPrintedPage(design, fabrics, page);
    const Text* heading = Find(page, "Fabrics");
    ASSERT_NE(heading, nullptr);
    EXPECT_EQ(heading->x, 600);
    EXPECT_EQ(heading->y, 4900);
    const Text* row = Find(page, "blue denim");
    ASSERT_NE(row, nullptr);
    EXPECT_GT(row->y, heading->y);
    EXPECT_EQ(Find(page, "not used"), nullptr);
    // Its swatch, in the fabric's own color, beside it.
    bool swatch = false;
    // Color alone could match another box filled with the same color, so the left edge and the
    // height must fit too: below the heading, and starting less than 240 below the top of the
    // row's text.
    for (const auto& box : page.Boxes())
        swatch = swatch || (box.filled && box.color == MakeRgb(1, 2, 3) && box.x1 == 600 &&
                            box.y1 > heading->y && box.y1 < row->y + 240);
    EXPECT_TRUE(swatch);
}

} // namespace
