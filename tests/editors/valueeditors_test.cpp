/*
 * Drives EditValue with scripted prompt answers and checks what each edit leaves in four places:
 * the log of service calls, the bytes of the design file, the design in memory and the drawings in
 * the window. Start-up has already drawn the design once before a test body runs, so the redraw
 * counts expected here are that one plus the edit's own. Answers have to be queued before
 * EditValue is called. A refused answer brings the same prompt back, so a script has to end with
 * an answer that is accepted or that cancels.
 */
#include "editors/lifecycle.h"
#include "editors/valueeditors.h"
#include "engine/pages/designview.h"
#include "model/designfile.h"
#include "support/scriptedservices.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

namespace {

const std::filesystem::path kData = TAVORIN_TEST_DATA;
const std::filesystem::path kExample = kData / "shwoosh.txt";

class ValueEditorTest : public testing::Test {
protected:
    // The copy comes first so that start-up finds the design file in place; copy_file fails if the
    // target already exists. Clearing the log last lets tests compare it whole, with only the
    // edit's own calls in it.
    void SetUp() override {
        std::filesystem::copy_file(kExample, f.File());
        StartUp(f.Context());
        f.services.log.clear();
    }

    // Line `n` (from 1) of the design file as it stands, without its line end.
    std::string FileLine(int n) const {
        const std::string bytes = f.FileBytes();
        std::size_t start = 0;
        // For n = 2 the loop runs once and start lands just past the first CR LF; for n = 1 it
        // stays at 0. Line n has to exist.
        for (int i = 1; i < n; ++i)
            start = bytes.find("\r\n", start) + 2;
        // On a last line with no CR LF, find gives npos and substr cuts the length to what is
        // left.
        return bytes.substr(start, bytes.find("\r\n", start) - start);
    }

    // GoogleTest builds a new fixture object for each test, so edits never carry over from one
    // test to another.
    EditorFixture f;
};

TEST_F(ValueEditorTest, AcceptedValueIsSavedAsTypedReadBackAndShown) {
    f.services.Answer({"40"});
    EditValue(f.Context(), ValueField::RugWidth);

    // ASSERT rather than EXPECT, because the next line indexes the first request.
    ASSERT_EQ(f.services.asked.size(), 1u);
    const PromptRequest& asked = f.services.asked[0];
    EXPECT_EQ(asked.text, "HIT ENTER for no change");
    EXPECT_EQ(asked.title, "RUG WIDTH (inches)");
    EXPECT_EQ(asked.defaultText, "20");
    EXPECT_EQ(asked.x, 4000);
    EXPECT_EQ(asked.y, 0);

    EXPECT_EQ(FileLine(2), "40"); // the text as typed, no spaces around it
    EXPECT_EQ(f.design.RugWidth, DesignValue::Number(40));
    EXPECT_EQ(f.Redraws(), 2);
    EXPECT_FALSE(f.services.IsVisible());
}

TEST_F(ValueEditorTest, CancelChangesNothing) {
    const std::string before = f.FileBytes();
    f.services.Answer({""});
    EditValue(f.Context(), ValueField::Shwoosh);
    EXPECT_EQ(f.FileBytes(), before);
    EXPECT_EQ(f.design.Shwoosh, DesignValue::Number(5));
    EXPECT_EQ(f.Redraws(), 1);
    // The prompt is the sole entry: cancelling raises no alert and never touches the message
    // label.
    EXPECT_EQ(f.services.log, std::vector<std::string>{"ask SHWOOSH"});
}

// Typing the default again is still an edit. The file line reads 1.5 either way, so the second
// drawing is what tells this from a cancel.
TEST_F(ValueEditorTest, ConfirmingTheDefaultRewritesAndRedraws) {
    f.services.Answer({"1.5"});
    EditValue(f.Context(), ValueField::StripWidth);
    EXPECT_EQ(f.services.asked[0].defaultText, "1.5");
    EXPECT_EQ(FileLine(8), "1.5");
    EXPECT_EQ(f.Redraws(), 2);
}

TEST_F(ValueEditorTest, EveryFieldHasItsTitleAndLine) {
    const struct {
        ValueField field;
        const char* title;
        int line;
    } fields[] = {{ValueField::RugWidth, "RUG WIDTH (inches)", 2},
                  {ValueField::RugLength, "RUG LENGTH (inches)", 4},
                  {ValueField::PicksPerInch, "PICKS PER INCH", 6},
                  {ValueField::StripWidth, "WIDTH OF UNWOVEN STRIPS (inches)", 8},
                  {ValueField::RepeatRatio, "REPEAT/RUG WIDTH RATIO", 10},
                  {ValueField::Shwoosh, "SHWOOSH", 18}};
    // The edits pile up on one design, so 3 has to be acceptable for each field with the earlier
    // ones already set to 3.
    for (const auto& c : fields) {
        f.services.Answer({"3"});
        EditValue(f.Context(), c.field);
        EXPECT_EQ(f.services.asked.back().title, c.title);
        EXPECT_EQ(FileLine(c.line), "3") << c.title;
    }
}

TEST_F(ValueEditorTest, AnAcceptedValueIsDrawnOnceAndThatDrawingIsKept) {
    // What saving, reading back and drawing the design anew would leave, down to what the
    // halving of the segments leaves in the lists.
    RugDesign expected = f.design;
    // Set as text, as an answer is typed; the reload turns it into the number expected further
    // down.
    expected.RepeatRatio = DesignValue::Text("0.75");
    TempDir elsewhere;
    ASSERT_EQ(SaveAndReload(expected, elsewhere / "rugdata.txt"), std::nullopt);
    ListingSurface reference;
    ShowDesign(expected, reference);

    // Boxes accumulate over drawings, so only the growth is compared with the reference. Drawing
    // once to test the value and again to show it would double that growth.
    const std::size_t boxesBefore = f.window.Boxes().size();
    f.services.Answer({"0.75"});
    EditValue(f.Context(), ValueField::RepeatRatio);

    EXPECT_EQ(f.Redraws(), 2);
    EXPECT_EQ(f.window.Boxes().size() - boxesBefore, reference.Boxes().size());
    EXPECT_EQ(f.design.RepeatRatio, DesignValue::Number(0.75));
    for (auto list : {&RugDesign::SegmentSizes, &RugDesign::ColorNumbers, &RugDesign::SplitSizes,
                      &RugDesign::SplitColors, &RugDesign::HeldSizes, &RugDesign::HeldColors})
        EXPECT_EQ(f.design.*list, expected.*list);
    EXPECT_EQ(f.design.SegmentCount, expected.SegmentCount);
}

struct RefusedCase {
    // Becomes the end of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    ValueField field;
    const char* answer;
    const char* message;
    // Found only by drawing the design with the answer, after which the window shows the design
    // as it was again: two drawings more.
    bool foundByDrawing = false;
};

// GoogleTest uses this to print the parameter when a case fails.
std::ostream& operator<<(std::ostream& out, const RefusedCase& c) {
    return out << c.name;
}

class RefusedValue : public ValueEditorTest, public testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedValue, IsRefusedLikeAListAndAskedAgainWithTheOldValue) {
    const RefusedCase& c = GetParam();
    const std::string before = f.FileBytes();
    const RugDesign design = f.design;
    f.services.Answer({c.answer, ""});
    EditValue(f.Context(), c.field);

    const std::string title = f.services.asked[0].title;
    // The whole log is compared, which fixes the order too: the message is up before the second
    // prompt and goes only once that prompt is answered, even by cancelling.
    EXPECT_EQ(f.services.log, (std::vector<std::string>{
                                  "ask " + title, "alert", std::string("caption ") + c.message,
                                  "show label2", "ask " + title, "hide label2"}));
    EXPECT_EQ(f.services.asked[1].defaultText, f.services.asked[0].defaultText);
    EXPECT_EQ(f.FileBytes(), before);
    EXPECT_EQ(f.design.RugWidth, design.RugWidth);
    EXPECT_EQ(f.design.PicksPerInch, design.PicksPerInch);
    EXPECT_EQ(f.design.Shwoosh, design.Shwoosh);
    EXPECT_EQ(f.Redraws(), c.foundByDrawing ? 3 : 1);
    // The window shows the design as it was.
    const std::string summary = ReadBytes(kData / "shwoosh.summary");
    // The window's line has no line end, so one is added to match the tail of the summary file.
    EXPECT_EQ(f.window.Lines().back() + "\n", summary.substr(summary.rfind("If weft")));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(ValueEditor, RefusedValue, testing::Values(
    RefusedCase{"Word", ValueField::RugWidth, "wide", "Not a number (type digits such as 20 or 1.5)  Re-enter value"},
    RefusedCase{"Comma", ValueField::RugLength, "3,5", "Not a number (type digits such as 20 or 1.5)  Re-enter value"},
    RefusedCase{"ZeroPicks", ValueField::PicksPerInch, "0", "Must be more than 0  Re-enter value"},
    RefusedCase{"NegativeStrip", ValueField::StripWidth, "-1", "Must be more than 0  Re-enter value"},
    RefusedCase{"ZeroRatio", ValueField::RepeatRatio, "0", "Must be more than 0  Re-enter value"},
    RefusedCase{"VanishingRepeats", ValueField::Shwoosh, "-50", "Repeats shrink to nothing  Re-enter value", true},
    RefusedCase{"TooManyPieces", ValueField::PicksPerInch, "2000000", "Over 100 million pieces to draw  Re-enter value"}
), [](const testing::TestParamInfo<RefusedCase>& info) { return info.param.name; });
// clang-format on

TEST_F(ValueEditorTest, AcceptedAnswerAfterARefusalHidesTheMessage) {
    // The word is refused, then a negative number is taken: unlike the widths and the ratio, a
    // shwoosh may be below 0.
    f.services.Answer({"zero", "-0.1"});
    EditValue(f.Context(), ValueField::Shwoosh);
    EXPECT_EQ(f.design.Shwoosh, DesignValue::Number(-0.1));
    EXPECT_FALSE(f.services.IsVisible());
    EXPECT_EQ(FileLine(18), "-0.1");
}

TEST_F(ValueEditorTest, FailedSaveIsToldAndTheEditIsKept) {
    // With its folder gone the file cannot be written, which forces the save to fail.
    std::filesystem::remove_all(f.File().parent_path());
    f.services.Answer({"30"});
    EditValue(f.Context(), ValueField::RugLength);
    ASSERT_FALSE(f.services.log.empty());
    // Searching backwards from position 0 can match only at the very start, so this tests the
    // prefix and leaves the reason open.
    EXPECT_EQ(f.services.log.back().rfind("notice Design not saved: ", 0), 0u);
    EXPECT_EQ(f.design.RugLength.ToNumber(), 30);
    EXPECT_EQ(f.Redraws(), 3); // the trial drawing, then the design as typed
    const auto& lines = f.window.Lines();
    // 30 stands without the extra spaces that surround 20 and 4: it is still the typed text, not a
    // number read back from the file.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Rug is 30 by  20  inches with  4  picks/inch"),
              lines.end());
}

} // namespace
