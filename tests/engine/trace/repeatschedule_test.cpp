/*
 * Checks how a rug design becomes a count of repeats and a banner size, and how those figures are
 * worded in the summary. The first group sends a design through ReadRugNumbers and ComputeSchedule
 * and compares the numbers. The second draws onto a ListingSurface with DrawRug and compares the
 * collected text, so its expected lines rest on the same arithmetic.
 */
#include "engine/trace/drawrug.h"
#include "engine/trace/listingsurface.h"
#include "engine/trace/repeatschedule.h"
#include "support/designs.h"

#include <gtest/gtest.h>

namespace {

TEST(RepeatSchedule, ExampleWithoutShwoosh) {
    // The weft is 36 x 20 x 4 = 2880 inches; at 20 inches a repeat that makes 144 repeats, and 144
    // strips of 1.5 inches make a banner 216 long.
    const RepeatSchedule s = ComputeSchedule(ReadRugNumbers(ExampleRug()));
    EXPECT_EQ(s.FirstRepeat, 20);
    EXPECT_EQ(s.TotalWeft, 2880);
    EXPECT_EQ(s.RepeatCount, 144);
    EXPECT_EQ(s.BannerLength, 216);
    EXPECT_EQ(s.PickHeight, 0.25);
}

TEST(RepeatSchedule, ExampleWithShwoosh) {
    const RugDesign design = ExampleRug(5);
    const RepeatSchedule s = ComputeSchedule(ReadRugNumbers(design));
    // Repeats grow by 5% of 20, or 1 inch, each time: 59 x 20 + 59 x 58 / 2 = 2891, the first
    // total to reach 2880.
    EXPECT_EQ(s.RepeatCount, 59); // 58 repeats give 2813 inches, 59 give 2891
    EXPECT_EQ(s.BannerLength, 88.5);
    EXPECT_EQ(LargestRepeat(ReadRugNumbers(design), s), 79);
}

TEST(RepeatSchedule, AtLeastTwoRepeatsAndAtMostTenThousand) {
    RugDesign design = ExampleRug();
    design.RepeatRatio = DesignValue::Number(200); // the first repeat covers the whole weft
    EXPECT_EQ(ComputeSchedule(ReadRugNumbers(design)).RepeatCount, 2);

    // The first repeat is 0.01 x 20 = 0.2 inches, so 10000 repeats reach 2000 of the 2880 inches
    // and the cap ends the count.
    design.RepeatRatio = DesignValue::Number(0.01); // 9999 repeats give only 1999.8 inches
    const RepeatSchedule s = ComputeSchedule(ReadRugNumbers(design));
    EXPECT_EQ(s.RepeatCount, 10000);
    EXPECT_EQ(s.BannerLength, 15000);
}

TEST(RepeatSchedule, ShrinkingRepeatsAreJudgedByTheFirst) {
    RugDesign design = ExampleRug(-1);
    const RepeatSchedule s = ComputeSchedule(ReadRugNumbers(design));
    EXPECT_EQ(LargestRepeat(ReadRugNumbers(design), s), s.FirstRepeat);
}

std::vector<std::string> SummaryOf(RugDesign design) {
    ListingSurface surface;
    EXPECT_EQ(DrawRug(design, surface, kDesignViewPlacement, true), std::nullopt);
    return surface.Lines();
}

TEST(Summary, WithoutShwoosh) {
    EXPECT_EQ(SummaryOf(ExampleRug()),
              (std::vector<std::string>{
                  "No Shwoosh requested",
                  "Rug is  36  by  20  inches with  4  picks/inch",
                  "Fabric requirements:  144  repeats",
                  "If weft strips are  1.5  inches wide, banner should be:   Length = 216   "
                  "Width = 20 ",
              }));
}

TEST(Summary, WithShwooshTheBannerIsAsWideAsTheLastRepeat) {
    const auto lines = SummaryOf(ExampleRug(5));
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "Repeats increase from  20  inches to  79  inches");
    EXPECT_EQ(lines[2], "Fabric requirements:  59  repeats");
    EXPECT_EQ(lines[3], "If weft strips are  1.5  inches wide, banner should be:   Length = 88.5   "
                        "Width = 79 ");
}

TEST(Summary, RepeatsAreShownTruncatedToTwoDecimals) {
    RugDesign design = ExampleRug(5);
    design.RepeatRatio = DesignValue::Number(1.0228); // first repeat 20.456
    const auto lines = SummaryOf(design);
    // Searching back from position 0 makes this a prefix check; rounding would have given 20.46.
    EXPECT_EQ(lines[0].rfind("Repeats increase from  20.45  inches to ", 0), 0u) << lines[0];
}

TEST(Summary, NegativeShwooshStartsWithTheRugLineAtTheTop) {
    RugDesign design = ExampleRug(-0.1);
    ListingSurface surface;
    DrawRug(design, surface, kDesignViewPlacement, true);
    ASSERT_FALSE(surface.Texts().empty());
    // Texts keeps the pieces of a line apart, so the first one is "Rug is " without its numbers.
    EXPECT_EQ(surface.Texts()[0].text, "Rug is ");
    EXPECT_EQ(surface.Texts()[0].x, 200);
    EXPECT_EQ(surface.Texts()[0].y, 5000);
}

} // namespace
