// At the loom: the keyboard moves from pick to pick, and the pick under way is kept beside the
// design and found there again.
#include "editors/notice.h"
#include "model/loomprogress.h"
#include "support/designs.h"
#include "support/tempdir.h"
#include "ui/atloomview.h"

#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

namespace {

QString Said(const AtLoomView& view, const QString& name) {
    for (const QLabel* label : view.findChildren<QLabel*>())
        if (label->accessibleName() == name)
            return label->text();
    ADD_FAILURE() << "no label " << name.toStdString();
    return {};
}

TEST(AtTheLoom, TheKeyboardMovesThroughThePicksAndTheProgressIsKeptBesideTheDesign) {
    TempDir dir;
    const auto file = dir / "rugdata.txt";
    {
        AtLoomView view(ExampleRug(), file, {}, PlanUnits::Inches);
        ASSERT_EQ(view.PickCount(), 144); // 36 inches at 4 picks an inch
        EXPECT_EQ(view.Pick(), 1);
        view.show();
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(&view, Qt::Key_Space);
        EXPECT_EQ(view.Pick(), 4);
        QTest::keyClick(&view, Qt::Key_Backspace);
        QTest::keyClick(&view, Qt::Key_PageDown);
        QTest::keyClicks(&view, "40");
        QTest::keyClick(&view, Qt::Key_Return);
        EXPECT_EQ(view.Pick(), 40);
        QTest::keyClick(&view, Qt::Key_PageUp);
        EXPECT_EQ(view.Pick(), 39);
        // Pick 39 is laid from the left, as every odd pick is.
        // One strip a pick: strip 39, its seam in the middle and strip 40 sewn on at the end.
        EXPECT_EQ(Said(view, "Pick under way"), "Pick 39 of 144, left to right \u2192, strip 39");
        EXPECT_EQ(Said(view, "Where the colors are"),
                  "color 9 from 0 in to 10 in; color 25 from 10 in to 20 in");
        EXPECT_EQ(Said(view, "Joins"),
                  "Joins in this pick: seam at 10 in; strip 40 sewn on at 20 in");
        EXPECT_TRUE(Said(view, "Checkpoint")
                        .startsWith("Next checkpoint at 12 in (pick 48): the color 9 block's left "
                                    "edge 10 in from the left selvedge"))
            << Said(view, "Checkpoint").toStdString();
        EXPECT_EQ(Said(view, "Progress"), "9.5 in woven, 26%");
    }
    long kept = 0;
    ASSERT_EQ(ReadProgress(kept, ProgressFileFor(file)), std::nullopt);
    EXPECT_EQ(kept, 39);
    // In centimeters, the fabrics named.
    AtLoomView again(ExampleRug(), file, {{9, Fabric{"red flannel", std::nullopt}}},
                     PlanUnits::Centimeters);
    EXPECT_EQ(again.Pick(), 39);
    again.GoTo(48);
    EXPECT_TRUE(Said(again, "Checkpoint")
                    .startsWith("Checkpoint at 30.48 cm (pick 48): the color 9 (red flannel) "
                                "block's left edge 25.4 cm from the left selvedge"))
        << Said(again, "Checkpoint").toStdString();
    // The booklet, from the view as from the command line; a folder in its place is refused.
    ASSERT_EQ(again.SaveBooklet(QString::fromStdString((dir / "loom.pdf").string())), std::nullopt);
    EXPECT_EQ(ReadBytes(dir / "loom.pdf").rfind("%PDF", 0), 0u);
    EXPECT_TRUE(Said(again, "Note").startsWith("The booklet is saved as "));
    EXPECT_TRUE(again.SaveBooklet(QString::fromStdString(dir.Path().string())));
    EXPECT_TRUE(Said(again, "Note").startsWith("The booklet was not saved: "));
    // Never past the last pick, nor before the first.
    again.GoTo(1000);
    EXPECT_EQ(again.Pick(), 144);
    again.GoTo(-3);
    EXPECT_EQ(again.Pick(), 1);
    // A progress file spoilt elsewhere starts at the first pick and says why.
    WriteBytes(ProgressFileFor(file), "halfway\n");
    AtLoomView spoilt(ExampleRug(), file, {}, PlanUnits::Inches);
    EXPECT_EQ(spoilt.Pick(), 1);

    // A design that cannot be drawn says why, and the keys do nothing.
    AtLoomView none(ExampleRug(-50), file, {}, PlanUnits::Inches);
    EXPECT_EQ(none.PickCount(), 0);
    QTest::keyClicks(&none, "12");
    QTest::keyClick(&none, Qt::Key_Backspace);
    QTest::keyClick(&none, Qt::Key_Return);
    QTest::keyClick(&none, Qt::Key_Space);
    bool said = false;
    for (QLabel* label : none.findChildren<QLabel*>())
        said = said || label->text().startsWith("Cannot draw the rug");
    EXPECT_TRUE(said);
}

// A notice that answers every question with `answer` and counts them.
class AnsweringNotice final : public Notice {
public:
    explicit AnsweringNotice(bool answer) : m_answer(answer) {}
    void Tell(std::string_view, std::string_view) override {}
    bool Confirm(std::string_view, std::string_view, std::string_view, std::string_view) override {
        ++asked;
        return m_answer;
    }
    int asked = 0;

private:
    bool m_answer;
};

TEST(AtTheLoom, PicksLaidOnAWorkerFillTheViewWhenTheyAreDone) {
    // The window goes on while the picks are laid: the view says so, then shows the pick kept.
    TempDir dir;
    const auto file = dir / "rugdata.txt";
    WriteBytes(ProgressFileFor(file), "pick 12\n");
    AtLoomView view(ExampleRug(), file, {}, PlanUnits::Inches, nullptr, nullptr, {},
                    AtLoomView::Laying::OnAWorker);
    if (!view.Ready()) {
        EXPECT_EQ(Said(view, "Pick under way"), "Laying the picks for the loom...");
        EXPECT_EQ(view.PickCount(), 0);
        QTest::keyClick(&view, Qt::Key_Space); // nothing to move through yet
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.Ready(); }, 10000));
    EXPECT_EQ(view.PickCount(), 144);
    EXPECT_EQ(view.Pick(), 12);
    EXPECT_TRUE(Said(view, "Pick under way").startsWith("Pick 12 of 144"));
    // A view closed while its picks are still being laid stops the laying.
    {
        AtLoomView gone(ExampleRug(), file, {}, PlanUnits::Inches, nullptr, nullptr, {},
                        AtLoomView::Laying::OnAWorker);
    }
}

TEST(AtTheLoom, ANoteWhereTheProgressGoesIsNeverReplacedAndAnotherViewsPickIsAskedAbout) {
    TempDir dir;
    const auto file = dir / "rugdata.txt";
    const std::string note = "pick 37 - stopped at the blue band\n";
    WriteBytes(ProgressFileFor(file), note);
    {
        AtLoomView view(ExampleRug(), file, {}, PlanUnits::Inches);
        EXPECT_TRUE(Said(view, "Note").contains("is left as it is"));
        QTest::keyClick(&view, Qt::Key_Space);
        EXPECT_EQ(view.Pick(), 2);
        EXPECT_EQ(ReadBytes(ProgressFileFor(file)), note);
    }

    // Two views of one design: the second moves on past the first's pick only when told to.
    std::filesystem::remove(ProgressFileFor(file));
    AnsweringNotice keepTheirs(false);
    AtLoomView first(ExampleRug(), file, {}, PlanUnits::Inches);
    AtLoomView second(ExampleRug(), file, {}, PlanUnits::Inches, &keepTheirs);
    first.GoTo(40);
    second.GoTo(3);
    EXPECT_EQ(keepTheirs.asked, 1);
    EXPECT_EQ(second.Pick(), 40);
    EXPECT_TRUE(Said(second, "Note").contains("moved the pick under way to pick 40"));
    AnsweringNotice goOn(true);
    AtLoomView third(ExampleRug(), file, {}, PlanUnits::Inches, &goOn);
    first.GoTo(41);
    third.GoTo(12);
    EXPECT_EQ(goOn.asked, 1);
    EXPECT_EQ(ReadBytes(ProgressFileFor(file)), "pick 12\n");
}

TEST(AtTheLoom, APickOfHundredsOfStretchesShowsTwoDozenAndCountsTheRest) {
    TempDir dir;
    // Ten segments of a tenth of an inch each, a repeat an inch long: 200 stretches a pick.
    RugDesign design = ExampleRug();
    SetSegments(design, {10, 10, 10, 10, 10, 10, 10, 10, 10, 10}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    design.RepeatRatio = DesignValue::Number(0.05);
    AtLoomView view(design, dir / "rugdata.txt", {}, PlanUnits::Inches);
    ASSERT_GT(view.PickCount(), 0);
    const QString said = Said(view, "Where the colors are");
    EXPECT_EQ(said.count(QStringLiteral(" from ")), 24);
    EXPECT_TRUE(said.endsWith(QStringLiteral("; and 176 more stretches"))) << said.toStdString();
}

} // namespace
