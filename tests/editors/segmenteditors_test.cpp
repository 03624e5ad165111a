/*
 * Runs the editors for segment sizes, colors and count on scripted answers and checks what they
 * ask, refuse, store and save. Answers are queued with Answer and used up by the questions in
 * turn, while the services keep the questions in asked and all events in log, so the order of
 * alerts, captions and hiding can be compared exactly. Refused answers lead to another question,
 * so a script has to end with one that is accepted or with an empty one that cancels. A changed
 * count leads through the sizes and the colors before the file is written.
 */
#include "editors/coloreditor.h"
#include "editors/segmentcounteditor.h"
#include "editors/segmentsizeseditor.h"
#include "model/designfile.h"
#include "support/designs.h"
#include "support/scriptedservices.h"

#include <gtest/gtest.h>

namespace {

const std::string kBadSizes = "Segments do not sum to 100 or contain zeros  Re-enter values";
// The runs of blanks belong to the message and are compared with it.
const std::string kColorRange =
    "Color number is outside 1-64 range           Re-enter values         ";
const std::string kColorCount =
    "Too many or too few color numbers:           Re-enter values       ";

// Both ends are included. A typed entry prints as " 25" and a number as " 25 ", so the expected
// lists also show which entries an answer has replaced.
std::vector<std::string> Printed(const DesignList& list, int from, int to) {
    std::vector<std::string> texts;
    for (int i = from; i <= to; ++i)
        texts.push_back(list[i].PrintedForm());
    return texts;
}

class SegmentEditorTest : public testing::Test {
protected:
    // The design goes to disk before Start, so the tests have a file to compare and save to. A
    // failed assertion here keeps the test body from running.
    void SetUp() override {
        f.design = ExampleRug();
        // Four segments are the base of the tests. Those that go down to three still find 41 in
        // the fourth color entry, which is why " 41 " appears in their expectations.
        SetSegments(f.design, {25, 25, 25, 25}, {9, 25, 33, 41});
        ASSERT_EQ(WriteDesignFile(f.design, f.File()), std::nullopt);
        ASSERT_TRUE(f.document.Start());
    }

    // Whole log entries are matched, so a caption has to be given with its full text.
    int Count(const std::string& event) const {
        return static_cast<int>(std::count(f.services.log.begin(), f.services.log.end(), event));
    }

    EditorFixture f;
};

// ---- Segment sizes

TEST_F(SegmentEditorTest, SizesPromptTextTitleAndDefault) {
    f.services.Answer({"25 25 25 25"});
    EditSegmentSizes(f.Context());
    // at throws when nothing was asked, which fails the test where an index would read past the
    // end.
    const PromptRequest& asked = f.services.asked.at(0);
    EXPECT_EQ(asked.text, "Enter 4 segment sizes" + std::string(51, ' ') +
                              "(multiple spaces between numbers are OK)");
    EXPECT_EQ(asked.title, "SEGMENT SIZES (must total 100)");
    EXPECT_EQ(asked.defaultText, " 25   25   25   25");
    EXPECT_EQ(asked.x, 4000);
    EXPECT_EQ(asked.y, 0);
    EXPECT_EQ(f.services.log.back(), "hide label2");
}

// One number stands for both the alerts and the captions, since a refusal of sizes brings one of
// each.
struct SizesCase {
    const char* name;
    std::vector<std::string> answers; // the last one is accepted
    int refusals;
    std::vector<std::string> entries; // entries 1 to 5 afterwards
};

std::ostream& operator<<(std::ostream& out, const SizesCase& c) {
    return out << c.name;
}

// WithParamInterface adds only the parameter. TestWithParam would bring in a second testing::Test
// beside the one from the fixture.
class SizesCases : public SegmentEditorTest, public testing::WithParamInterface<SizesCase> {};

// The total is taken over the entries in use, not over the items typed. "40 10" passes because 40
// + 10 + 25 + 25 is 100, and the 99 after 10, 20, 30 and 40 passes because it lies above the
// count. 150 and -50 total 100 and are refused all the same.
TEST_P(SizesCases, StoreOrRefuseAsTheEditorPromises) {
    const SizesCase& c = GetParam();
    f.services.Answer(c.answers);
    EditSegmentSizes(f.Context());
    // Leftover answers would mean that the editor accepted one too early.
    EXPECT_EQ(f.services.AnswersLeft(), 0u);
    EXPECT_EQ(Count("alert"), c.refusals);
    EXPECT_EQ(Count("caption " + kBadSizes), c.refusals);
    // Each further question offers the old sizes again, so what a refused or empty answer put into
    // the list has been undone by then.
    for (std::size_t i = 1; i < f.services.asked.size(); ++i)
        EXPECT_EQ(f.services.asked[i].defaultText, " 25   25   25   25") << "question " << i;
    // Five entries are read for four segments, so that the one above the count is checked too.
    EXPECT_EQ(Printed(f.design.SegmentSizes, 1, 5), c.entries);
    EXPECT_FALSE(f.services.IsVisible());
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(SegmentSizes, SizesCases, testing::Values(
    // The default confirmed
    SizesCase{"Default", {" 25   25   25   25"}, 0, {" 25", " 25", " 25", " 25", ""}},
    // A total of 99, then the default
    SizesCase{"TotalOff", {"25 25 25 24", " 25   25   25   25"}, 1, {" 25", " 25", " 25", " 25", ""}},
    // A zero among the entries, though they total 100
    SizesCase{"Zero", {"50 0 25 25", "25 25 25 25"}, 1, {" 25", " 25", " 25", " 25", ""}},
    // Fewer items replace only the first entries
    SizesCase{"Fewer", {"40 10"}, 0, {" 40", " 10", " 25 ", " 25 ", ""}},
    // Items beyond the count are kept above it
    SizesCase{"More", {"10 20 30 40 99"}, 0, {" 10", " 20", " 30", " 40", " 99"}},
    SizesCase{"Fractions", {"12.5 12.5 25 50"}, 0, {" 12.5", " 12.5", " 25", " 50", ""}},
    // An empty answer only asks again
    SizesCase{"Empty", {"", "25 25 25 25"}, 0, {" 25", " 25", " 25", " 25", ""}},
    // No numbers, empty items and negative sizes are refused like a wrong total
    SizesCase{"Word", {"25 25 25 25 many", "25 25 25 25"}, 1, {" 25", " 25", " 25", " 25", ""}},
    SizesCase{"EmptyItem", {"25 25 25 25 /", "25 25 25 25"}, 1, {" 25", " 25", " 25", " 25", ""}},
    SizesCase{"SpacesOnly", {"   ", "25 25 25 25"}, 1, {" 25", " 25", " 25", " 25", ""}},
    SizesCase{"Negative", {"150 -50 0 0", "25 25 25 25"}, 1, {" 25", " 25", " 25", " 25", ""}}
), [](const testing::TestParamInfo<SizesCase>& info) { return info.param.name; });
// clang-format on

TEST_F(SegmentEditorTest, RefusalSoundsTheAlertBeforeTheMessage) {
    // The first answer totals 99 and is refused; the second ends the loop and hides the message.
    f.services.Answer({"25 25 25 24", "25 25 25 25"});
    EditSegmentSizes(f.Context());
    const std::string title = "ask SEGMENT SIZES (must total 100)";
    EXPECT_EQ(f.services.log, (std::vector<std::string>{title, "alert", "caption " + kBadSizes,
                                                        "show label2", title, "hide label2"}));
}

TEST_F(SegmentEditorTest, MoreItemsThanTheListHoldsAreRefused) {
    std::string answer;
    // One item more than the list can take makes the parsing run out of room, which is refused
    // like a wrong total.
    for (int i = 0; i < kListCapacity + 1; ++i)
        answer += "1 ";
    f.services.Answer({answer, "25 25 25 25"});
    EditSegmentSizes(f.Context());
    EXPECT_EQ(Count("alert"), 1);
    // The long answer had filled the entries above the count as well, so an empty entry 5 shows
    // that the whole list was put back and not just the first four.
    EXPECT_TRUE(f.design.SegmentSizes[5].IsEmpty());
}

// ---- Colors and the palette chart

TEST_F(SegmentEditorTest, ColorEditorRedrawsShowsTheChartAndAsks) {
    SetSegments(f.design, {25, 25, 50}, {9, 25, 33});
    // 1 and 64 are the two ends of the allowed range, and both are accepted.
    f.services.Answer({"1 64 12"});
    EditColors(f.Context());
    EXPECT_EQ(f.Redraws(), 1);
    const PromptRequest& asked = f.services.asked.at(0);
    EXPECT_EQ(asked.text, "Enter 3 color numbers" + std::string(49, ' ') +
                              "(multiple spaces between numbers are OK)");
    // The text after the number is 103 characters long: 21 for the first sentence, 49 blanks and
    // 40 for the second make 110, less the 7 of "Enter 3".
    EXPECT_EQ(asked.text.size() - std::string("Enter 3").size(), 103u);
    EXPECT_EQ(asked.title, "COLOR EDITING");
    EXPECT_EQ(asked.defaultText, " 9   25   33");
    EXPECT_EQ(Printed(f.design.ColorNumbers, 1, 3), (std::vector<std::string>{" 1", " 64", " 12"}));
    // The chart is shown before the question and goes only after the message label is hidden, so
    // it is there while the user chooses.
    EXPECT_EQ(f.services.log, (std::vector<std::string>{"show picture1", "ask COLOR EDITING",
                                                        "hide label2", "hide picture1"}));
    EXPECT_FALSE(f.services.picture1.visible);
    EXPECT_EQ(f.services.picture1.listing.Clears(), 1);
}

// A color out of range sounds the alert, while a wrong number of colors brings only the message.
// The entries go one past the three colors in use.
struct ColorsCase {
    const char* name;
    const char* answer;
    bool alert;
    std::string message;
    std::vector<std::string> entries; // entries 1 to 4 after the refusal
};

std::ostream& operator<<(std::ostream& out, const ColorsCase& c) {
    return out << c.name;
}

class RefusedColors : public SegmentEditorTest, public testing::WithParamInterface<ColorsCase> {};

TEST_P(RefusedColors, ArePutBackAndAskedAgainWithTheChartShown) {
    const ColorsCase& c = GetParam();
    SetSegments(f.design, {25, 25, 50}, {9, 25, 33});
    f.services.Answer({c.answer, "9 25 33"});
    EditColors(f.Context());
    // The chart is shown once and hidden once, so it stays up through the refusal and the second
    // question.
    std::vector<std::string> expected{"show picture1", "ask COLOR EDITING"};
    if (c.alert)
        expected.push_back("alert");
    expected.insert(expected.end(), {"caption " + c.message, "show label2", "ask COLOR EDITING",
                                     "hide label2", "hide picture1"});
    EXPECT_EQ(f.services.log, expected);
    // Parsing had already written over some of the colors; the second question must offer the old
    // ones.
    EXPECT_EQ(f.services.asked[1].defaultText, " 9   25   33");
    // Entries 1 to 3 are text from the second answer. Only entries within the count are put back
    // after a refusal, so the " 4" of "1 2 3 4" remains in entry 4.
    EXPECT_EQ(Printed(f.design.ColorNumbers, 1, 4), c.entries);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(ColorEditor, RefusedColors, testing::Values(
    ColorsCase{"Zero", "0 5 6", true, kColorRange, {" 9", " 25", " 33", " 41 "}},
    ColorsCase{"SixtyFive", "5 6 65", true, kColorRange, {" 9", " 25", " 33", " 41 "}},
    ColorsCase{"TooFew", "1 2", false, kColorCount, {" 9", " 25", " 33", " 41 "}},
    // Entries above the count keep what the answer put there
    ColorsCase{"TooMany", "1 2 3 4", false, kColorCount, {" 9", " 25", " 33", " 4"}},
    // The range test meets 99 before the count is known: 4 is never stored
    ColorsCase{"RangeBeforeCount", "1 2 99 4", true, kColorRange, {" 9", " 25", " 33", " 41 "}},
    ColorsCase{"Word", "1 2 red", true, kColorRange, {" 9", " 25", " 33", " 41 "}}
), [](const testing::TestParamInfo<ColorsCase>& info) { return info.param.name; });
// clang-format on

TEST(PaletteChart, NumberedSquaresInWhiteOrBlack) {
    RugDesign design = ExampleRug();
    ListingSurface chart;
    // The squares are 400 units wide, eight to a row, so number n is in column (n - 1) % 8 and row
    // (n - 1) / 8. 64 is in column 7 and row 7, from 2800 to 3200. A number of one digit starts
    // 100 from the left edge of its square and one of two digits 20, so 8 is at 2800 + 100 and 10
    // at 400 + 20.
    DrawPaletteChart(design, chart);
    ASSERT_EQ(chart.Boxes().size(), 64u);
    EXPECT_EQ(chart.Boxes()[0], (ListingSurface::Box{true, 0, 0, 400, 400, kBlack}));
    EXPECT_EQ(chart.Boxes()[63],
              (ListingSurface::Box{true, 2800, 2800, 3200, 3200, MakeRgb(150, 90, 200)}));
    ASSERT_EQ(chart.Texts().size(), 64u);
    const auto& one = chart.Texts()[0];
    EXPECT_EQ(one.text, " 1 ");
    EXPECT_EQ(one.x, 100);
    EXPECT_EQ(one.y, 50);
    EXPECT_EQ(one.color, kWhite); // on black
    const auto& eight = chart.Texts()[7];
    EXPECT_EQ(eight.x, 2900);
    EXPECT_EQ(eight.color, kBlack); // on light gray
    const auto& ten = chart.Texts()[9];
    EXPECT_EQ(ten.text, " 10 ");
    EXPECT_EQ(ten.x, 420);
    EXPECT_EQ(ten.y, 450);
    EXPECT_EQ(chart.Texts()[56].y, 2850); // 57 at the bottom left
}

// ---- Segment count

TEST_F(SegmentEditorTest, CountAboveTenIsRefusedThenCancelChangesNothing) {
    // The bytes of the file are kept to show that a cancelled edit does not write it again.
    const std::string before = f.FileBytes();
    f.services.Answer({"11", ""});
    EditSegmentCount(f.Context());
    const std::string title = "ask NUMBER OF COLOR SEGMENTS (LIMIT OF 10)";
    // This editor shows its message first and sounds the alert after it, the reverse of the sizes
    // editor.
    EXPECT_EQ(f.services.log, (std::vector<std::string>{
                                  title, "caption Too many segments (limit is 10)       Try again",
                                  "show label2", "alert", title, "hide label2"}));
    // The default is the count still in force, not the refused 11, and has no blank before it.
    EXPECT_EQ(f.services.asked[1].defaultText, "4");
    EXPECT_EQ(f.FileBytes(), before);
    EXPECT_EQ(f.Redraws(), 0);
    EXPECT_EQ(f.design.SegmentCount, 4);
}

struct CountCase {
    const char* name;
    const char* answer;
    int count; // as read; the design then has that many segments
};

std::ostream& operator<<(std::ostream& out, const CountCase& c) {
    return out << c.name;
}

class CountAnswers : public SegmentEditorTest, public testing::WithParamInterface<CountCase> {};

TEST_P(CountAnswers, AreReadAsTheirLeadingNumber) {
    const CountCase& c = GetParam();
    std::string sizes, colors;
    for (int i = 0; i < c.count; ++i) {
        // All sizes but the last are 10 and the last takes the rest, so that they total 100: a
        // count of 3 gives 10, 10 and 80, and a count of 6 gives five tens and 50.
        sizes += i < c.count - 1 ? "10 " : std::to_string(100 - 10 * (c.count - 1));
        colors += "9 ";
    }
    f.services.Answer({c.answer});
    // An answer that reads as 4 leaves the count as it was and asks nothing more; sizes and colors
    // queued for it would be left over and fail the test below.
    if (c.count != 4)
        f.services.Answer({sizes, colors});
    EditSegmentCount(f.Context());
    EXPECT_EQ(f.services.AnswersLeft(), 0u);
    EXPECT_EQ(f.design.SegmentCount, c.count);
    RugDesign saved;
    // The count is read back from disk, since the one in memory would not show that it was saved.
    ASSERT_EQ(ReadDesignFile(saved, f.File()), std::nullopt);
    EXPECT_EQ(saved.SegmentCount, c.count);
    EXPECT_EQ(f.design.CountChanged, 0);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(SegmentCount, CountAnswers, testing::Values(
    CountCase{"Ten", "10", 10},
    CountCase{"HalfDown", "4.5", 4},   // a half goes to the even neighbour
    CountCase{"HalfUp", "5.5", 6},
    CountCase{"Words", "3 words", 3},
    CountCase{"Same", "4", 4}
), [](const testing::TestParamInfo<CountCase>& info) { return info.param.name; });
// clang-format on

TEST_F(SegmentEditorTest, RaisedCountAsksSizesThenColorsAndOnlyThenSaves) {
    const std::string before = f.FileBytes();
    std::vector<std::string> fileAtEachQuestion;
    // The file is read at the moment of each question, which is how the test sees the state
    // between the steps.
    f.services.onAsk = [&](const PromptRequest&) { fileAtEachQuestion.push_back(f.FileBytes()); };
    f.services.Answer({"5", "20 20 20 20 20", "1 2 3 4 5"});
    EditSegmentCount(f.Context());

    ASSERT_EQ(f.services.asked.size(), 3u);
    EXPECT_EQ(f.services.asked[1].text.substr(0, 21), "Enter 5 segment sizes");
    EXPECT_EQ(f.services.asked[1].defaultText, " 25   25   25   25   0"); // entry 5 never set
    EXPECT_EQ(f.services.asked[2].text.substr(0, 21), "Enter 5 color numbers");
    // Three equal copies mean that neither the new count nor the sizes had reached the file when
    // the colors were asked for.
    EXPECT_EQ(fileAtEachQuestion, std::vector<std::string>(3, before));
    // The color editor opened with a redraw that met the sizes just typed, as text.
    EXPECT_EQ(f.Redraws(), 2);

    RugDesign saved;
    ASSERT_EQ(ReadDesignFile(saved, f.File()), std::nullopt);
    EXPECT_EQ(saved.SegmentCount, 5);
    EXPECT_EQ(saved.ColorNumbers[5], DesignValue::Number(5));
    // The design in memory must hold the new size too, not just the file.
    EXPECT_EQ(f.design.SegmentSizes[5], DesignValue::Number(20));
}

TEST_F(SegmentEditorTest, LoweredCountKeepsTheEntriesAboveIt) {
    f.services.Answer({"2", "50 50", "9 25"});
    EditSegmentCount(f.Context());
    EXPECT_EQ(f.design.SegmentCount, 2);
    // Entry 3 is out of use with two segments but keeps its size.
    EXPECT_EQ(f.design.SegmentSizes[3], DesignValue::Number(25));
    f.services.Answer({"3", "50 25 25", "9 25 33"});
    EditSegmentCount(f.Context());
    // The last question is the one for colors. Its default shows 33 again, kept in entry 3 while
    // the count was two.
    EXPECT_EQ(f.services.asked.back().defaultText, " 9   25   33");
}

TEST_F(SegmentEditorTest, CountsThatCannotBeStoredAreRefused) {
    // 0 and -3 are below one, "none" has no leading number, and the last two are far above the
    // limit. The empty answer after each ends the edit.
    for (const char* answer : {"0", "-3", "none", "40000", "1e9"}) {
        // The fixture is shared by the rounds, so the log is emptied to count just the alert of
        // this answer.
        f.services.log.clear();
        f.services.Answer({answer, ""});
        EditSegmentCount(f.Context());
        EXPECT_EQ(Count("alert"), 1) << answer;
        EXPECT_EQ(f.design.SegmentCount, 4) << answer;
    }
    f.services.log.clear();
    f.services.Answer({"0", ""});
    EditSegmentCount(f.Context());
    // Entry 0 of the log is the question, so the message for the refusal is entry 1.
    EXPECT_EQ(f.services.log[1], "caption Too few segments (at least 1)       Try again");
    f.services.log.clear();
    // An answer without a number gets its own message and is not taken as zero, which would be
    // told as too few.
    f.services.Answer({"many", ""});
    EditSegmentCount(f.Context());
    EXPECT_EQ(f.services.log[1], "caption Not a number of segments       Try again");
}

TEST_F(SegmentEditorTest, SizesAndColorsButtonsSaveAndRedraw) {
    // The sizes total 100, so they are accepted at once and a single question is enough.
    f.services.Answer({"10 20 30 40"});
    EditSizesAndSave(f.Context());
    RugDesign saved;
    ASSERT_EQ(ReadDesignFile(saved, f.File()), std::nullopt);
    EXPECT_EQ(saved.SegmentSizes[4], DesignValue::Number(40));
    EXPECT_EQ(f.Redraws(), 1);

    f.services.Answer({"1 2 3 4"});
    EditColorsAndSave(f.Context());
    ASSERT_EQ(ReadDesignFile(saved, f.File()), std::nullopt);
    EXPECT_EQ(saved.ColorNumbers[4], DesignValue::Number(4));
    // The redraws add up over both edits: one from the sizes and two from the colors.
    EXPECT_EQ(f.Redraws(), 3); // the color editor's own redraw, then the one after saving
}

} // namespace
