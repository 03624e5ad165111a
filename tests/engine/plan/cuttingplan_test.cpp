#include "engine/plan/cuttingplan.h"
#include "engine/plan/plandrawing.h"
#include "engine/plan/planreport.h"
#include "engine/trace/drawrug.h"
#include "engine/trace/listingsurface.h"
#include "model/fabrics.h"
#include "model/starterdesign.h"
#include "support/designs.h"

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>

namespace {

// The banner's geometry as the drawing has it: strips cut exactly their repeat, with no take-up
// and joins that take nothing (ends butted). What a weaver cuts is tested on its own below.
PlanOptions AsDrawn() {
    PlanOptions options;
    options.loom.takeUp = 0;
    options.join = JoinMethod::Overlap;
    options.overlap = 0;
    return options;
}

CuttingPlan PlanOf(const RugDesign& design, PlanOptions options = AsDrawn()) {
    std::string problem;
    const auto plan = MakeCuttingPlan(design, options, problem);
    EXPECT_TRUE(plan.has_value()) << problem;
    return plan.value_or(CuttingPlan{});
}

TEST(CuttingPlan, ExampleWithoutShwooshIsTwoRectangles) {
    // The starter design is this one.
    RugDesign starter = ExampleRug();
    SetStarterDesign(starter);
    EXPECT_EQ(PlanOf(starter).colors[0].fabricToBuy, 54.5);
    const CuttingPlan plan = PlanOf(ExampleRug());
    // 144 strips of 20 inches, 1.5 inches wide: a banner 216 inches long and 20 wide.
    EXPECT_EQ(plan.stripCount, 144);
    EXPECT_EQ(plan.bannerLength, 216);
    ASSERT_EQ(plan.bands.size(), 2u);
    for (const PlanBand& band : plan.bands) {
        EXPECT_EQ(band.firstWidth, 10); // half of each 20-inch strip
        EXPECT_EQ(band.lastWidth, 10);
        EXPECT_EQ(band.length, 216);
        EXPECT_EQ(band.area, 2160);      // 10 x 216
        EXPECT_EQ(band.cutWidth, 10.25); // one joined edge, a quarter inch
        // Four 10.25-inch lengths fit across 45-inch fabric (41 in): 144 strips / 4 = 36 strips
        // of 1.5 in, 54 in, and a quarter inch at each end to join them, 54.5 in.
        EXPECT_EQ(band.lengths, 4);
        EXPECT_EQ(band.stripsPerLength, 36);
        EXPECT_EQ(band.lengthToCut, 54.5);
        EXPECT_FALSE(band.tooNarrow);
    }
    ASSERT_EQ(plan.colors.size(), 2u);
    EXPECT_EQ(plan.colors[0].color, 9);
    EXPECT_EQ(plan.colors[0].area, 2160);
    // The four lengths side by side: 54.5 in of fabric, which a shop sells as 13 eighths of a
    // yard, 58.5 in (1.625 yd), where a band bought the banner's length took 216 in (6 yd).
    EXPECT_EQ(plan.colors[0].fabricToBuy, 54.5);
    EXPECT_EQ(ShopLength(plan.colors[0].fabricToBuy, PlanUnits::Inches), 58.5);
    // 54.5 in is 138.43 cm: 140 cm by the ten.
    EXPECT_NEAR(ShopLength(plan.colors[0].fabricToBuy, PlanUnits::Centimeters) * 2.54, 140, 1e-9);
    EXPECT_EQ(plan.colors[1].color, 25);
    ASSERT_EQ(plan.strips.size(), 144u);
    EXPECT_EQ(plan.strips[0].length, 20);
    EXPECT_EQ(plan.strips[0].colorStarts, (std::vector<std::pair<int, double>>{{9, 0}, {25, 10}}));
}

TEST(CuttingPlan, ExampleWithShwooshWidensEveryBand) {
    const CuttingPlan plan = PlanOf(ExampleRug(5));
    // 59 strips growing by 1 inch from 20 to 78: together 59 x 20 + (0 + 1 + ... + 58) = 2891.
    EXPECT_EQ(plan.stripCount, 59);
    EXPECT_EQ(plan.bannerLength, 88.5);
    EXPECT_EQ(plan.lastRepeat, 78);
    for (const PlanBand& band : plan.bands) {
        EXPECT_EQ(band.firstWidth, 10);
        EXPECT_EQ(band.lastWidth, 39);
        EXPECT_EQ(band.area, 0.5 * 2891 * 1.5);
        EXPECT_EQ(band.cutWidth, 39.25);
    }
    EXPECT_EQ(plan.colors[1].fabricToBuy, 88.5);
    EXPECT_EQ(plan.strips[58].length, 78);
    EXPECT_EQ(plan.strips[58].colorStarts[1].second, 39);
}

TEST(CuttingPlan, DividedSegmentsGiveTheSamePlan) {
    RugDesign halved = ExampleRug(5);
    SetSegments(halved, {25, 25, 25, 25}, {9, 9, 25, 25});
    const CuttingPlan a = PlanOf(ExampleRug(5));
    const CuttingPlan b = PlanOf(halved);
    ASSERT_EQ(a.bands.size(), b.bands.size());
    for (std::size_t i = 0; i < a.bands.size(); ++i) {
        EXPECT_EQ(a.bands[i].color, b.bands[i].color);
        EXPECT_EQ(a.bands[i].area, b.bands[i].area);
        EXPECT_EQ(a.bands[i].lastWidth, b.bands[i].lastWidth);
    }
    EXPECT_EQ(b.bands[0].lastSegment, 2);
    for (std::size_t i = 0; i < a.colors.size(); ++i)
        EXPECT_EQ(a.colors[i].fabricToBuy, b.colors[i].fabricToBuy);
    for (std::size_t k = 0; k < a.strips.size(); ++k)
        EXPECT_EQ(a.strips[k].colorStarts, b.strips[k].colorStarts);
}

TEST(CuttingPlan, FabricIsBoughtByTheLengthsItsPiecesNeed) {
    // Narrow bands of one color share one length of fabric.
    RugDesign design = ExampleRug();
    SetSegments(design, {20, 60, 20}, {9, 25, 9});
    CuttingPlan plan = PlanOf(design);
    EXPECT_EQ(plan.bands[0].cutWidth, 4.25);
    EXPECT_EQ(plan.bands[1].cutWidth, 12.5); // joined on both sides
    EXPECT_EQ(plan.colors[0].area, 2 * 4 * 216);
    // Ten 4.25-inch lengths of each band fit across the fabric (42.5 in): 144 / 10 gives 15
    // strips a length, 22.5 in and two quarter-inch joins, 23 in. Twenty lengths in two
    // stretches of 23 in.
    EXPECT_EQ(plan.bands[0].lengths, 10);
    EXPECT_EQ(plan.bands[0].lengthToCut, 23);
    EXPECT_EQ(plan.colors[0].fabricToBuy, 46);

    // A band wider than the fabric is cut in lengthwise pieces, seamed together again.
    PlanOptions narrow = AsDrawn();
    narrow.fabricWidth = 20;
    plan = PlanOf(ExampleRug(5), narrow);
    EXPECT_EQ(plan.colors[0].fabricToBuy, 2 * 88.5); // 39.25 wide: two 19.875-inch pieces
}

TEST(CuttingPlan, TheStripsAreTheRugsTrueCountPastTheSummarysLimit) {
    // 1000 picks to the inch: 20 x 1000 x 36 = 720,000 inches of weft, in repeats of 20: 36,000
    // strips, where the summary stops counting at 10,000.
    RugDesign design = ExampleRug();
    design.PicksPerInch = DesignValue::Number(1000);
    const CuttingPlan plan = PlanOf(design);
    EXPECT_EQ(plan.stripCount, 36000);
    EXPECT_EQ(plan.summaryRepeatCount, 10000);
    EXPECT_EQ(plan.bannerLength, 54000); // 36,000 strips of 1.5 in
    EXPECT_EQ(plan.strips.size(), 36000u);
    EXPECT_EQ(plan.bands[0].area, 10 * 54000);
    const std::string text = PlanText(plan, PlanUnits::Inches);
    EXPECT_NE(text.find("The rug takes 36000 repeats; the summary under the rug counts to 10000 "
                        "at most."),
              std::string::npos);
}

TEST(CuttingPlan, ABandTooNarrowToSewIsNamedWithWhatWouldWidenIt) {
    // Two percent of a 20-inch repeat is 0.4 in; with the quarter inch of its one seam it is cut
    // 0.65 in wide, under three seams' 0.75 in.
    RugDesign design = ExampleRug();
    SetSegments(design, {2, 49, 49}, {9, 25, 64});
    const CuttingPlan plan = PlanOf(design);
    EXPECT_TRUE(plan.bands[0].tooNarrow);
    EXPECT_FALSE(plan.bands[1].tooNarrow);
    ASSERT_EQ(plan.advice.size(), 1u);
    EXPECT_EQ(plan.advice[0], "Band 1 (color 9) is too narrow to sew: cut 0.65 in wide where "
                              "narrowest, under three seam allowances (0.75 in). Fewer segments, "
                              "or a larger repeat ratio, make its band wider.");
    EXPECT_NE(PlanText(plan, PlanUnits::Inches).find("; too narrow to sew\n"), std::string::npos);
}

TEST(CuttingPlan, TheFabricsOnHandShowWhatIsShortAndTheLongestRugTheyMake) {
    // Each color needs four lengths of 54.5 in side by side: 54.5 in of 45-inch fabric.
    // Color 9 has a yard (36 in): short by 18.5 in, bought as 22.5 in (0.625 yd). Color 25 has
    // two yards: enough.
    // Longest rug: a rug L inches long takes 4L strips, four lengths of ceil(4L / 4) strips of
    // 1.5 in and two quarter-inch joins. In 36 in: ceil(L) x 1.5 + 0.5 <= 36 for L up to 23; in
    // 72 in, up to 47. So 23 in.
    Fabrics fabrics;
    ASSERT_EQ(ParseFabricFileText("9 - [1 yd] red flannel\n25 - [2 yd, 45 in]\n", fabrics, "f"),
              std::nullopt);
    std::string problem;
    const auto plan = MakeCuttingPlan(ExampleRug(), AsDrawn(), problem, fabrics);
    ASSERT_TRUE(plan) << problem;
    EXPECT_EQ(plan->colors[0].onHand, 36);
    EXPECT_EQ(plan->colors[0].Shortfall(), 18.5);
    EXPECT_EQ(plan->colors[1].Shortfall(), 0);
    ASSERT_TRUE(plan->longestRug);
    EXPECT_NEAR(*plan->longestRug, 23, 1e-9);
    const std::string text = PlanText(*plan, PlanUnits::Inches);
    for (const char* expected :
         {"color 9 (red flannel): 58.5 in (1.625 yd) (2160 sq in in the banner); on hand 36 in "
          "(1 yd), short by 22.5 in (0.625 yd)",
          "color 25: 58.5 in (1.625 yd) (2160 sq in in the banner); on hand 72 in (2 yd), enough",
          "The fabrics on hand make a rug of this design up to 23 in long."})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;

    // A fabric of another width is laid out across its own: 20 in holds one 10.25-inch length,
    // the whole banner's 216 in.
    ASSERT_EQ(ParseFabricFileText("9 - [10 yd, 20 in]\n", fabrics, "f"), std::nullopt);
    const auto narrow = MakeCuttingPlan(ExampleRug(), AsDrawn(), problem, fabrics);
    ASSERT_TRUE(narrow) << problem;
    EXPECT_EQ(narrow->colors[0].fabricWidth, 20);
    EXPECT_EQ(narrow->colors[0].fabricToBuy, 216);
    // The plan's text and its page both say that width.
    const std::string own =
        "color 9: 216 in (6 yd) (2160 sq in in the banner), of its own width 20 in";
    EXPECT_NE(PlanText(*narrow, PlanUnits::Inches).find(own), std::string::npos);
    ListingSurface page;
    DrawCuttingPlan(*narrow, page, PlanUnits::Inches);
    std::string drawn;
    for (const ListingSurface::Text& text : page.Texts())
        drawn += text.text + "\n";
    EXPECT_NE(drawn.find("color 9: 216 in (6 yd), of its own width 20 in"), std::string::npos)
        << drawn;
}

TEST(CuttingPlan, ItsNumbersHaveAPointUnderADecimalCommaLocale) {
    // A weaver's desktop in German, Swedish or Finnish writes numbers with a comma: the plan's
    // own words are not to follow it.
    const auto folder = std::filesystem::temp_directory_path() / "tavorin-locales";
    std::filesystem::create_directories(folder);
    const std::string make =
        "localedef -i de_DE -f UTF-8 " + (folder / "de_DE.UTF-8").string() + " >/dev/null 2>&1";
    ::setenv("LOCPATH", folder.c_str(), 1);
    if (std::system(make.c_str()) != 0 || !std::setlocale(LC_ALL, "de_DE.UTF-8"))
        GTEST_SKIP() << "no decimal-comma locale can be made here";
    PlanOptions options = AsDrawn();
    options.join = JoinMethod::Overlap;
    options.overlap = 1.25;
    std::string problem;
    const auto plan = MakeCuttingPlan(ExampleRug(), options, problem);
    const std::string text = plan ? PlanText(*plan, PlanUnits::Inches) : problem;
    std::setlocale(LC_ALL, "C");
    ::unsetenv("LOCPATH");
    ASSERT_TRUE(plan) << problem;
    EXPECT_NE(text.find("overlapped 1.25 in"), std::string::npos) << text;
    EXPECT_EQ(text.find("1,25"), std::string::npos) << text;
}

TEST(CuttingPlan, EachStripIsItsRepeatWithTheTakeUpAndItsJoinsAllowance) {
    // The example rug: 20 in repeats, strips 1.5 in wide, two halves red and blue.
    // clang-format off
    const struct { JoinMethod join; double overlap; double takeUp; double strip; } cases[] = {
        {JoinMethod::Bias,    1,   0.10, 20 * 1.10 + 1.5}, // 23.5: the strip's width, on the bias
        {JoinMethod::Overlap, 1,   0.10, 20 * 1.10 + 1},   // 23: an inch overlapped
        {JoinMethod::Overlap, 0.5, 0.05, 20 * 1.05 + 0.5}, // 21.5
        {JoinMethod::Slit,    1,   0.10, 20 * 1.10 + 2},   // 24: an inch at each end
        {JoinMethod::Slit,    1,   0,    20 + 2},          // 22: a loom that takes nothing up
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.strip);
        PlanOptions options;
        options.join = c.join;
        options.overlap = c.overlap;
        options.loom.takeUp = c.takeUp;
        const CuttingPlan plan = PlanOf(ExampleRug(), options);
        EXPECT_DOUBLE_EQ(plan.firstStrip, c.strip);
        EXPECT_DOUBLE_EQ(plan.strips[0].length, c.strip);
        // Red takes the first end's half of the join and its half of the repeat with take-up;
        // blue starts after it, and the two bands across the banner make the strip.
        const double half = (c.strip - 20 * (1 + c.takeUp)) / 2;
        EXPECT_DOUBLE_EQ(plan.strips[0].colorStarts[1].second, half + 10 * (1 + c.takeUp));
        EXPECT_DOUBLE_EQ(plan.bands[0].firstWidth + plan.bands[1].firstWidth, c.strip);
    }
    // A plan says what its strips are cut for.
    EXPECT_NE(PlanText(PlanOf(ExampleRug(), PlanOptions{}), PlanUnits::Inches)
                  .find("Each strip: its repeat, 10% for take-up and 1.5 in for its join (sewn on "
                        "the bias)."),
              std::string::npos);
}

TEST(CuttingPlan, TheWarpIsTheSettAcrossAndTheRugsLengthWithTakeUpFringesAndLoomWaste) {
    // 24 x 36 in at 12 ends an inch: 288 ends, each 36 x 1.1 + 2 x 6 + 18 = 69.6 in, so
    // 288 x 69.6 = 20044.8 in, 556.8 yd of warp yarn.
    RugDesign design = ExampleRug();
    design.RugWidth = DesignValue::Number(24);
    PlanOptions options;
    options.loom.endsPerInch = 12;
    const CuttingPlan plan = PlanOf(design, options);
    EXPECT_EQ(plan.warp.ends, 288);
    EXPECT_DOUBLE_EQ(plan.warp.length, 69.6);
    EXPECT_NEAR(plan.warp.yarn / 36, 556.8, 1e-9);
    EXPECT_NE(PlanText(plan, PlanUnits::Inches)
                  .find("Warp: 288 ends (12 an inch), each 69.6 in: the rug's length, 10% take-up, "
                        "6 in of fringe at each end and 18 in of loom waste; 20044.8 in (556.8 yd) "
                        "of warp yarn in all."),
              std::string::npos);
    EXPECT_NE(PlanCsv(plan, PlanUnits::Inches).find("\nwarp,288,,,,69.6,,20044.8,,\n"),
              std::string::npos);
}

TEST(CuttingPlan, ATaperingBandIsCutInLengthsAtTheirOwnWidths) {
    // 59 strips growing from 20 to 78 in; the first band a tenth of each: 2 in wide at the first
    // strip and 7.8 in at the last, 2 + 0.1 x k at strip k (from 0), and a quarter inch seam.
    RugDesign design = ExampleRug(5);
    SetSegments(design, {10, 80, 10}, {9, 25, 33});
    const CuttingPlan plan = PlanOf(design);
    const PlanBand& band = plan.bands[0];
    EXPECT_EQ(band.cutWidth, 8.05);
    // Cut whole at 8.05 in, five lengths would fit across 45 in: 12 strips each, 18.5 in. At
    // their own widths, seven lengths of 9 strips (the last 5) fit: 2.8 + 3.7 + 4.6 + 5.5 + 6.4 +
    // 7.3 + 7.8 and seven seams, 39.85 in; eight (8 strips each) would take 45.5 in.
    ASSERT_EQ(band.lengths, 7);
    EXPECT_EQ(band.stripsPerLength, 9);
    ASSERT_EQ(band.lengthWidths.size(), 7u);
    EXPECT_NEAR(band.lengthWidths[0], 3.05, 1e-9);
    EXPECT_NEAR(band.lengthWidths[6], 8.05, 1e-9);
    // 9 strips of 1.5 in and a quarter inch seam at each end: 14 in of fabric, not 18.5.
    EXPECT_EQ(band.lengthToCut, 14);
    EXPECT_EQ(plan.colors[0].fabricToBuy, 14);
    EXPECT_NE(PlanText(plan, PlanUnits::Inches).find("widths 3.05, 3.95"), std::string::npos)
        << PlanText(plan, PlanUnits::Inches);
}

TEST(CuttingPlan, ASampleAndHeadersTakeStripsLikeTheFirstAndWarp) {
    // 6 in of sample and a 1 in header at each end: 8 in at 4 picks an inch, 32 picks across
    // 20 in, 640 in of strip: 32 more strips of 20 in, so the banner is 176 x 1.5 = 264 in long.
    PlanOptions options = AsDrawn();
    options.loom.sample = 6;
    options.loom.headers = 1;
    const CuttingPlan plan = PlanOf(ExampleRug(), options);
    EXPECT_EQ(plan.extraPicks, 32);
    EXPECT_EQ(plan.extraStrips, 32);
    EXPECT_EQ(plan.stripCount, 144); // the rug's own strips, as the pick list counts them
    EXPECT_EQ(plan.bannerLength, 264);
    EXPECT_EQ(plan.bands[0].area, 10 * 264);
    // The warp weaves them too: (36 + 8) x 1.1 + 2 x 6 + 18 = 78.4 in an end.
    EXPECT_DOUBLE_EQ(plan.warp.length, 78.4);
    EXPECT_NE(PlanText(plan, PlanUnits::Inches)
                  .find("Sample and headers: 6 in of sample and 1 in of header at each end, 32 "
                        "picks: 32 strips like the first, the banner's first."),
              std::string::npos)
        << PlanText(plan, PlanUnits::Inches);
}

TEST(CuttingPlan, TheRagsWeighTheirBannerAreaAtTheirFabricsWeight) {
    // Color 9's band is 10 x 216 = 2160 sq in in the banner as drawn: 1.3935456 m2, at
    // 200 g/m2 278.7 g; color 25 gives no weight and is named.
    Fabrics fabrics;
    ASSERT_EQ(ParseFabricFileText("9 - [200 g/m2] red\n", fabrics, "f"), std::nullopt);
    std::string problem;
    const auto plan = MakeCuttingPlan(ExampleRug(), AsDrawn(), problem, fabrics);
    ASSERT_TRUE(plan) << problem;
    EXPECT_NEAR(*plan->colors[0].grams, 2160 * 0.00064516 * 200, 1e-9);
    EXPECT_FALSE(plan->colors[1].grams);
    EXPECT_EQ(WeightText(*plan), "The rags weigh 279 g (0.61 lb), not counting color 25, which the "
                                 "fabric file gives no weight of.");
    EXPECT_EQ(WeightText(PlanOf(ExampleRug())), "");
}

TEST(CuttingPlan, TheJoinsThatFallAtASelvedgeAreCountedAndNamedByTheirPicks) {
    // Every 20 in strip of the 20 in wide rug lays exactly one pick: each of the 143 joins in
    // the rug (the 144th strip ends with the rug) lands at a selvedge, at the end of its pick.
    const CuttingPlan starter = PlanOf(ExampleRug());
    EXPECT_EQ(starter.joins, 143);
    EXPECT_EQ(starter.selvedgeJoins, 143);
    EXPECT_EQ(starter.selvedgeJoinPicks, (std::vector<long>{1, 2, 3, 4, 5}));
    EXPECT_NE(SelvedgeJoinsText(starter, PlanUnits::Inches)
                  .find("143 of the 143 fall within 1 in of a selvedge, at the end of picks 1, 2, "
                        "3, 4, 5 and more"),
              std::string::npos);
    // Growing by an inch a strip, the joins fall at 20, 41, 63... in along the strip: at a
    // selvedge where that is a whole number of widths, after picks 1, 22, 40, 79 and 82 (the
    // pick list says strip 26 is sewn on at 0 in in pick 40), and six times in all.
    const CuttingPlan grown = PlanOf(ExampleRug(5));
    EXPECT_EQ(grown.joins, 58);
    EXPECT_EQ(grown.selvedgeJoins, 6);
    EXPECT_EQ(grown.selvedgeJoinPicks, (std::vector<long>{1, 22, 40, 79, 82}));
    // Strips of 25 in lay 144 picks of 20 in (2880 in) with 115 joins, at 25, 50, 75, 100...
    // in: every fourth, at 100 in and on, ends a pick (the fifth, the tenth...).
    RugDesign offset = ExampleRug();
    offset.RepeatRatio = DesignValue::Number(1.25);
    const CuttingPlan quarter = PlanOf(offset);
    EXPECT_EQ(quarter.joins, 115);
    EXPECT_EQ(quarter.selvedgeJoins, 28);
    EXPECT_EQ(quarter.selvedgeJoinPicks, (std::vector<long>{5, 10, 15, 20, 25}));
    // An inch of that rug, four picks, has joins at 5, 10 and 15 in from where their picks
    // began: none near an edge.
    offset.RugLength = DesignValue::Number(1);
    EXPECT_EQ(SelvedgeJoinsText(PlanOf(offset), PlanUnits::Inches),
              "Strip joins: none of the 3 falls within 1 in of a selvedge.");
}

TEST(CuttingPlan, TheLongestRugCountsAColorWithoutAnAmountAsNoneAndSaysSo) {
    Fabrics fabrics;
    // Nothing at all of color 25, said as "0 in"; color 9 says nothing of what is on hand.
    ASSERT_EQ(ParseFabricFileText("9 - red\n25 - [0 in] blue\n", fabrics, "f"), std::nullopt);
    std::string problem;
    auto plan = MakeCuttingPlan(ExampleRug(), AsDrawn(), problem, fabrics);
    ASSERT_TRUE(plan && plan->longestRug) << problem;
    EXPECT_EQ(*plan->longestRug, 0);
    EXPECT_EQ(plan->colorsWithoutAmount, std::vector<int>{9});
    EXPECT_NE(PlanText(*plan, PlanUnits::Inches)
                  .find("up to 0 in long, counting none of color 9, which the fabric file gives "
                        "no amount of."),
              std::string::npos);
    // A width of nothing is no fabric.
    EXPECT_TRUE(ParseFabricFileText("9 - [3 yd, 0 in] red\n", fabrics, "f"));
}

TEST(CuttingPlan, UndrawableDesignGetsTheDesignViewsMessage) {
    RugDesign design = ExampleRug();
    design.PicksPerInch = DesignValue::Number(0);
    std::string problem;
    EXPECT_FALSE(MakeCuttingPlan(design, AsDrawn(), problem).has_value());
    EXPECT_EQ(problem, "Cannot draw the rug: picks per inch must be above 0");

    PlanOptions silly = AsDrawn();
    silly.fabricWidth = 0.4;
    EXPECT_FALSE(MakeCuttingPlan(ExampleRug(), silly, problem).has_value());
}

TEST(CuttingPlan, HugeFiguresAreRefusedOrStatedInExponentForm) {
    RugDesign huge = ExampleRug();
    huge.RepeatRatio = DesignValue::Number(1e62);
    std::string problem;
    EXPECT_FALSE(MakeCuttingPlan(huge, AsDrawn(), problem).has_value());
    EXPECT_EQ(problem, "The fabric is too narrow for the banner: a band of color 9 would be cut in "
                       "more than 1000 pieces");

    PlanOptions wide = AsDrawn();
    wide.fabricWidth = 1e300;
    const CuttingPlan plan = PlanOf(huge, wide);
    const std::string text = PlanText(plan, PlanUnits::Inches) + PlanCsv(plan, PlanUnits::Inches);
    EXPECT_NE(text.find("Fabric to buy, 1e+300 in wide"), std::string::npos) << text;
    for (char c : text)
        EXPECT_TRUE(c == '\n' || (c >= ' ' && c <= '~')) << int(c);
}

TEST(PlanReport, LengthsTooLargeForFixedNotationTakeAnExponent) {
    // clang-format off
    const struct { double inches; const char* text; } cases[] = {
        {1.5,                "1.5 in"},
        {999999999999999.0,  "999999999999999 in"},
        {1e15,               "1e+15 in"},
        {-2.5e62,            "-2.5e+62 in"},
        {1.234567e200,       "1.234567e+200 in"},
    };
    // clang-format on
    for (const auto& c : cases)
        EXPECT_EQ(PlanLength(c.inches, PlanUnits::Inches), c.text);
}

std::vector<std::vector<std::string>> ReadCsv(const std::string& csv) {
    std::vector<std::vector<std::string>> rows;
    std::istringstream lines(csv);
    std::string line;
    while (std::getline(lines, line)) {
        std::vector<std::string> cells;
        std::istringstream cellsOf(line);
        std::string cell;
        while (std::getline(cellsOf, cell, ','))
            cells.push_back(cell);
        if (!line.empty() && line.back() == ',')
            cells.push_back("");
        rows.push_back(cells);
    }
    return rows;
}

TEST(PlanReport, CsvReadsBackInTheChosenUnits) {
    const CuttingPlan plan = PlanOf(ExampleRug(5));
    const auto rows = ReadCsv(PlanCsv(plan, PlanUnits::Centimeters));
    ASSERT_EQ(rows.size(), 1u + 2 + 2 + 1 + 59); // heading, bands, colors, the warp, strips
    EXPECT_EQ(rows[0][3], "first_width_cm");
    EXPECT_EQ(rows[0][9], "fabric");
    for (const auto& row : rows)
        EXPECT_EQ(row.size(), 10u);
    EXPECT_EQ(rows[1][0], "band");
    EXPECT_EQ(std::stod(rows[1][3]), 25.4);
    EXPECT_EQ(std::stod(rows[1][5]), 224.79);
    EXPECT_EQ(rows[3][0], "color");
    // 88.5 in of fabric is 224.79 cm: bought by the ten, 230 cm.
    EXPECT_EQ(std::stod(rows[3][7]), 230);
    EXPECT_EQ(rows[5][0], "warp");
    EXPECT_EQ(rows[5][1], "240"); // 20 in at 12 ends an inch
    EXPECT_EQ(rows[6][0], "strip");
    EXPECT_EQ(rows[6][8], "9@0 25@25.4");
}

TEST(PlanReport, TextTellsTheBannerBandsFabricAndStrips) {
    const std::string text = PlanText(PlanOf(ExampleRug(5)), PlanUnits::Inches);
    for (const char* expected :
         {"59 strips, each 1.5 in wide, cut across a banner 88.5 in (2.46 yd) long, 20 in wide at "
          "the first strip and 78 in at the last.",
          "  1. color 9 (segment 1): 10 in wide at the first strip, 39 in at the last, 88.5 in "
          "long, 2168.25 sq in; cut 39.25 in wide",
          // 88.5 in, bought by the eighth of a yard: 20 eighths, 90 in.
          "  color 25: 90 in (2.5 yd) (2168.25 sq in in the banner)", "  In all: 180 in (5 yd)",
          "  59: 78 in; color 9 at 0, color 25 at 39"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
}

TEST(PlanReport, FabricsAreNamedInTextAndCsv) {
    std::string problem;
    const Fabrics fabrics{{9, {"old \"red\", flannel", std::nullopt}}};
    const auto plan = MakeCuttingPlan(ExampleRug(), AsDrawn(), problem, fabrics);
    ASSERT_TRUE(plan) << problem;
    const std::string text = PlanText(*plan, PlanUnits::Centimeters);
    for (const char* expected :
         {"  1. color 9 (old \"red\", flannel) (segment 1)", "  2. color 25 (segment 2)",
          "  color 9 (old \"red\", flannel): 140 cm (1.4 m)",
          "color 9 (old \"red\", flannel) at 0, color 25 at 25.4"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    const std::string csv = PlanCsv(*plan, PlanUnits::Inches);
    EXPECT_NE(csv.find("\ncolor,,9,,,,2160,58.5,,\"old \"\"red\"\", flannel\"\n"),
              std::string::npos)
        << csv;
    EXPECT_NE(csv.find("\ncolor,,25,,,,2160,58.5,,\n"), std::string::npos) << csv;
}

TEST(PlanReport, ANameASpreadsheetWouldRunAsAFormulaIsWrittenAsText) {
    // clang-format off
    const struct { std::string name; std::string cell; } cases[] = {
        {"=HYPERLINK(\"http://x\")", "\"'=HYPERLINK(\"\"http://x\"\")\""},
        {"+1",                       "\"'+1\""},
        {"-2+3",                     "\"'-2+3\""},
        {"@SUM(A1)",                 "\"'@SUM(A1)\""},
        {"\tindigo",                 "\"'\tindigo\""},
        {"blue-green",               "blue-green"}, // a sign inside a name is only a letter
    };
    // clang-format on
    for (const auto& c : cases) {
        std::string problem;
        const auto plan =
            MakeCuttingPlan(ExampleRug(), AsDrawn(), problem, {{9, {c.name, std::nullopt}}});
        ASSERT_TRUE(plan) << problem;
        const std::string csv = PlanCsv(*plan, PlanUnits::Inches);
        EXPECT_NE(csv.find("\ncolor,,9,,,,2160,58.5,," + c.cell + "\n"), std::string::npos)
            << c.name << "\n"
            << csv;
    }
}

} // namespace
