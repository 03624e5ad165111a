// The workbench driven through its real widgets on the offscreen platform: live values, the
// segments, saving once a change settles, the large view, what a screen reader and the keyboard
// reach, undo and redo, and the variations.
#include "engine/trace/listingsurface.h"
#include "model/atomicfile.h"
#include "model/designfile.h"
#include "model/loomsettings.h"
#include "support/scriptedservices.h"
#include "support/tempdir.h"
#include "ui/findpanel.h"
#include "ui/mainwindow.h"
#include "ui/persistentcanvas.h"
#include "ui/rugview.h"
#include "ui/variationsgrid.h"
#include "ui/workbench.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDockWidget>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>
#include <algorithm>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// Directory of the sample designs, given by the build through a macro. The tests copy from it into
// their own temporary directory and write there, so the samples stay as they are.
const fs::path kData = TAVORIN_TEST_DATA;

// Gives a test its own window on its own copy of shwoosh.txt. The expected numbers below start
// from that design: width 20, length 36, 4 picks per inch, shwoosh 5, repeat ratio 1, and two
// segments of 50 % in colors 9 and 25. A change to that sample changes what many of these tests
// must expect.
class WorkbenchTest : public testing::Test {
protected:
    // The copy comes before the window, which is given that path to open. The window is then
    // shown, sized and drawn once, so a test starts with the large view at rest.
    void SetUp() override {
        fs::copy_file(kData / "shwoosh.txt", File());
        // One scripted object serves as all three of the services the window takes, so answers
        // queued on it reach the red buttons' editors without a real dialog.
        window =
            std::make_unique<MainWindow>(File(), WindowServices{&services, &services, &services});
        window->show();
        window->resize(1600, 900); // room for the workbench, as on a desktop
        // Lets the show and resize events be handled first. The wait that follows returns at once
        // when no drawing is under way, so without this pause it could end before the first
        // drawing had begun.
        QTest::qWait(50);
        WaitForTheLargeView();
    }

    fs::path File() const { return m_dir / "rugdata.txt"; }

    // Finds a control as a screen reader would know it, by accessible name, among the window's
    // descendants of type T, shown or hidden. The first match wins. A miss is recorded as a
    // failure and gives nullptr, but the test goes on. The lookup is made afresh at each call,
    // which matters after the segments' table has been rebuilt.
    template <typename T> T* Control(const QString& accessibleName) {
        for (T* widget : window->findChildren<T*>())
            if (widget->accessibleName() == accessibleName)
                return widget;
        ADD_FAILURE() << "no control named " << accessibleName.toStdString();
        return nullptr;
    }

    // The reason shown beside a control: the next label after it that is shown.
    QString ReasonBeside(QWidget* control) {
        // Looks through the labels under the control's parent and takes the first visible one with
        // the ending that a refusal carries. The result is empty when no refusal is shown. Two
        // refusals shown under one parent would give the first of them, whichever control was
        // asked about.
        for (QLabel* label : control->parentWidget()->findChildren<QLabel*>())
            if (label->isVisible() && label->text().endsWith(QStringLiteral("Re-enter value")))
                return label->text();
        return {};
    }

    // Runs the event loop until the large view has finished drawing, for 5 seconds at the longest.
    // A fatal failure in here leaves this helper alone; the test that called it carries on.
    void WaitForTheLargeView() {
        RugView& view = window->WorkbenchPanel().View();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !view.IsDrawing(); }, 5000));
    }

    // Waits for the pending change to settle and be written in its own time, as it would for a
    // weaver. Tests that do not care about the delay call SettlePending() on the session instead,
    // which writes at once.
    void WaitUntilSaved() {
        ASSERT_TRUE(QTest::qWaitFor([&] { return !window->Session().HasPendingChange(); }, 3000));
    }

    // Takes the button's object name, such as Command1, not the accessible name that Control()
    // looks for. The short wait lets events posted by the click be handled before the caller looks
    // at the result.
    void Click(const char* button) {
        QTest::mouseClick(window->findChild<QPushButton*>(button), Qt::LeftButton);
        QTest::qWait(10);
    }

    // Also by object name. Unlike Control(), it records no failure when nothing matches and simply
    // gives nullptr.
    QAction* Action(const char* name) { return window->findChild<QAction*>(name); }

    // Members are destroyed in reverse order, so the window goes first, then the services it
    // points to, then the directory holding its files. Keep the window declared last.
    TempDir m_dir;
    ScriptedServices services;
    std::unique_ptr<MainWindow> window;
};

TEST_F(WorkbenchTest, ANudgedValueIsAppliedAtOnceAndSavedOnceItSettles) {
    const std::string before = ReadBytes(File());
    // Key events go to the box directly, but it is given the focus first, as a box in use would
    // have it.
    auto* shwoosh = Control<QDoubleSpinBox>("Edit shwoosh");
    shwoosh->setFocus();
    // The shwoosh steps by half a percent, the ratio by a two-hundredth of itself.
    QTest::keyClick(shwoosh, Qt::Key_Up);
    QTest::keyClick(shwoosh, Qt::Key_Up);
    // Two steps of 0.5 from 5 make 6. The design has the value straight after the key press, while
    // the file still holds the old one.
    EXPECT_EQ(window->Design().Shwoosh, DesignValue::Number(6));
    auto* ratio = Control<QDoubleSpinBox>("Edit repeat ratio");
    ratio->setFocus();
    QTest::keyClick(ratio, Qt::Key_Up);
    // A two-hundredth of 1 is 0.005, so one step up gives 1.005.
    EXPECT_EQ(window->Design().RepeatRatio, DesignValue::Number(1.005));
    // Not written at every step: the file waits for the value to settle.
    EXPECT_EQ(ReadBytes(File()), before);
    EXPECT_TRUE(window->Session().HasPendingChange());
    WaitUntilSaved();
    RugDesign saved;
    // ReadDesignFile() gives nullopt when it succeeds and fills the design passed to it. The file
    // is read back into a separate design, so the check is of what was written and not of what the
    // window holds.
    ASSERT_EQ(ReadDesignFile(saved, File()), std::nullopt);
    EXPECT_EQ(saved.Shwoosh, DesignValue::Number(6));
    WaitForTheLargeView();
}

TEST_F(WorkbenchTest, TheWheelScrollsPastABoxNotChosenAndNudgesOneThatIs) {
    // Whether the box took the wheel; one it leaves goes on to the controls' scroll area.
    const auto wheel = [](QWidget* box) {
        // The event's position is in the box's own coordinates, with the same point mapped to the
        // screen beside it. One notch of a wheel is 120 units in Qt, and a negative y turns it
        // down.
        const QPointF at(box->width() / 2.0, box->height() / 2.0);
        QWheelEvent down(at, box->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                         Qt::NoModifier, Qt::NoScrollPhase, false);
        // sendEvent() returns after the event has been handled, so whether it was accepted can be
        // read straight away.
        QApplication::sendEvent(box, &down);
        return down.isAccepted();
    };
    auto* takeUp = Control<QDoubleSpinBox>("Edit take-up, percent");
    const double before = takeUp->value();
    EXPECT_FALSE(wheel(takeUp));
    EXPECT_EQ(takeUp->value(), before);
    // The take-up is kept in a loom file beside the design, and the fixture copies none. A file
    // here would mean that the wheel had set a value, even if the box showed the old one.
    EXPECT_FALSE(fs::exists(LoomFileFor(File())));

    // The Find tab scrolls too: the look asked for stays as the wheel passes over it.
    window->WorkbenchPanel().Finder();
    auto* look = Control<QComboBox>("Look to find");
    const int asked = look->currentIndex();
    EXPECT_FALSE(wheel(look));
    EXPECT_EQ(look->currentIndex(), asked);

    auto* shwoosh = Control<QDoubleSpinBox>("Edit shwoosh");
    shwoosh->setFocus();
    // With the focus the same notch is taken, and turning down lowers the shwoosh by one step: 5 -
    // 0.5 = 4.5.
    EXPECT_TRUE(wheel(shwoosh));
    EXPECT_EQ(window->Design().Shwoosh, DesignValue::Number(4.5));
    WaitUntilSaved();
    WaitForTheLargeView();
}

TEST_F(WorkbenchTest, TheTakeUpIsTypedOrWorkedOutFromAWovenSampleAndKeptInTheLoomFile) {
    // 40 picks across the 20 in rug lay 800 in; the sample used 900 in: 12.5%.
    Control<QDoubleSpinBox>("Picks of the woven sample")->setValue(40);
    Control<QDoubleSpinBox>("Strip the sample used, inches")->setValue(900);
    // This button is found by its caption. Its click works the take-up out from the two sample
    // values set above.
    for (QPushButton* button : window->findChildren<QPushButton*>())
        if (button->text() == "Set take-up")
            button->click();
    // The excess is measured against the length laid, not the strip used: (900 - 800) / 800 = 12.5
    // %, where dividing by 900 would give about 11.1 %.
    EXPECT_EQ(Control<QDoubleSpinBox>("Edit take-up, percent")->value(), 12.5);
    LoomSettings read;
    ASSERT_EQ(ReadLoomFile(read, LoomFileFor(File())), std::nullopt);
    // LoomSettings holds the take-up as a fraction while the box shows percent, so 12.5 becomes
    // 0.125 here and 8 becomes 0.08 below. The file is read without a wait, because loom values
    // are written as they are set and do not settle first as the design's do.
    EXPECT_EQ(read.takeUp, 0.125);
    // Typed.
    Control<QDoubleSpinBox>("Edit take-up, percent")->setValue(8);
    ASSERT_EQ(ReadLoomFile(read, LoomFileFor(File())), std::nullopt);
    EXPECT_EQ(read.takeUp, 0.08);
    // The warp's and the banner's allowances beside it, each in its line of the loom file.
    Control<QDoubleSpinBox>("Edit fringe, inches")->setValue(4);
    Control<QDoubleSpinBox>("Edit warp take-up, percent")->setValue(12);
    Control<QDoubleSpinBox>("Edit sample, inches")->setValue(6);
    ASSERT_EQ(ReadLoomFile(read, LoomFileFor(File())), std::nullopt);
    EXPECT_EQ(read.fringe, 4);
    EXPECT_EQ(read.warpTakeUp, 0.12);
    EXPECT_EQ(read.sample, 6);
    // The line breaks on both sides make this a match of one whole line, so that "fringe 40" or a
    // longer key ending in "fringe" would not pass.
    EXPECT_NE(ReadBytes(LoomFileFor(File())).find("\nfringe 4\n"), std::string::npos);
}

TEST_F(WorkbenchTest, AnotherProgramsLoomIsReadAgainAndShownAndNeverReplacedUnseen) {
    auto* takeUp = Control<QDoubleSpinBox>("Edit take-up, percent");
    auto* fringe = Control<QDoubleSpinBox>("Edit fringe, inches");
    // Makes the loom file through the window first, so that the window already holds a loom when
    // another program replaces the file.
    fringe->setValue(4);
    // The command line's calibrate writes the take-up beside the window's fringe.
    ASSERT_EQ(ReplaceFileAtomically(LoomFileFor(File()), "# mine\nfringe 4\ntake-up 12.5\n"),
              std::nullopt);
    // Nothing here asks the window to read again: it has to notice the replaced file by itself
    // while the event loop runs, within 10 seconds.
    EXPECT_TRUE(QTest::qWaitFor([&] { return takeUp->value() == 12.5; }, 10000));
    EXPECT_EQ(window->Document().Loom().takeUp, 0.125);
    // A loom set in the window afterwards keeps that take-up.
    fringe->setValue(5);
    // The window changes the fringe's line and leaves the rest as it found it: the comment line,
    // the order of the lines and the take-up that it did not write itself.
    EXPECT_EQ(ReadBytes(LoomFileFor(File())), "# mine\nfringe 5\ntake-up 12.5\n");
}

TEST_F(WorkbenchTest, TheValueABoxShowsIsTheValueTheDesignFileKeeps) {
    auto* ratio = Control<QDoubleSpinBox>("Edit repeat ratio");
    // Ten decimals go in and the box rounds to 0.123456789. The design must take the rounded value
    // that is shown, not the one passed in; otherwise the screen and the file would disagree.
    ratio->setValue(0.1234567891);
    window->Session().SettlePending();
    RugDesign saved;
    ASSERT_EQ(ReadDesignFile(saved, File()), std::nullopt);
    // Compared exactly. ToNumber() gives an optional, so a ratio that could not be read as a
    // number would fail here too.
    EXPECT_EQ(saved.RepeatRatio.ToNumber(), ratio->value());
    EXPECT_EQ(ratio->text(), "0.123456789");
}

TEST_F(WorkbenchTest, AValueIsReadAsTypedExponentsAndEveryDecimalIncluded) {
    auto* ratio = Control<QDoubleSpinBox>("Edit repeat ratio");
    // An exponent with a capital E and a padded 05, one with a small e, and a plain number of
    // twelve decimals, which is more than the nine shown after setValue() in the test above.
    const struct {
        const char* typed;
        double kept;
    } cases[] = {{"5E-05", 5e-05}, {"2.5e-3", 0.0025}, {"0.000123456789", 0.000123456789}};
    for (const auto& [typed, kept] : cases) {
        ratio->setFocus();
        // Selecting the old text makes the typed characters replace it instead of joining it.
        // Return then commits what was typed.
        ratio->selectAll();
        QTest::keyClicks(ratio, QString::fromLatin1(typed));
        QTest::keyClick(ratio, Qt::Key_Return);
        window->Session().SettlePending();
        // EXPECT_DOUBLE_EQ allows a few units in the last place, since the value passes through
        // decimal text on its way to the box and again to the file.
        EXPECT_DOUBLE_EQ(ratio->value(), kept) << typed;
        RugDesign saved;
        ASSERT_EQ(ReadDesignFile(saved, File()), std::nullopt);
        EXPECT_DOUBLE_EQ(*saved.RepeatRatio.ToNumber(), kept) << typed;
    }
}

TEST_F(WorkbenchTest, ARefusedValueSaysWhyAndChangesNothing) {
    const std::string before = ReadBytes(File());
    auto* shwoosh = Control<QDoubleSpinBox>("Edit shwoosh");
    // A shwoosh of -50 is refused by the design's own check, so the design keeps 5 and no change
    // is left pending.
    shwoosh->setValue(-50);
    EXPECT_EQ(ReasonBeside(shwoosh), "Repeats shrink to nothing  Re-enter value");
    EXPECT_EQ(window->Design().Shwoosh, DesignValue::Number(5));
    EXPECT_FALSE(window->Session().HasPendingChange());
    // Gives a write the time to happen, had one been scheduled, before the file is compared with
    // its first bytes.
    QTest::qWait(900);
    EXPECT_EQ(ReadBytes(File()), before);

    auto* picks = Control<QDoubleSpinBox>("Edit picks per inch");
    picks->setValue(0);
    EXPECT_EQ(ReasonBeside(picks), "Must be more than 0  Re-enter value");
    EXPECT_EQ(window->Design().PicksPerInch, DesignValue::Number(4));
}

TEST_F(WorkbenchTest, ARedButtonEditShowsInTheWorkbench) {
    // The answer is queued before the click, because the click is what brings the question up.
    services.Answer({"40"});
    QTest::mouseClick(window->findChild<QPushButton*>("Command1"), Qt::LeftButton);
    QTest::qWait(10);
    // The change came from outside the workbench, so this shows that its boxes follow the design
    // and not just their own edits.
    EXPECT_EQ(Control<QDoubleSpinBox>("Edit rug width")->value(), 40);
}

TEST_F(WorkbenchTest, ClosingTheWindowWritesAChangeNotYetSettled) {
    Control<QDoubleSpinBox>("Edit rug length")->setValue(48);
    // Makes sure the change is still waiting. Had it settled already, the file would hold 48
    // whether or not closing the window writes anything.
    ASSERT_TRUE(window->Session().HasPendingChange());
    window->close();
    RugDesign saved;
    ASSERT_EQ(ReadDesignFile(saved, File()), std::nullopt);
    EXPECT_EQ(saved.RugLength, DesignValue::Number(48));
}

TEST_F(WorkbenchTest, SegmentsAreAddedRemovedAndCheckedAsTheListEditorsCheckThem) {
    // Where the button stands in its box of segments (the docks around may still be laid out).
    auto* add = Control<QPushButton>("Add segment");
    const QPoint where = add->pos();
    QTest::mouseClick(add, Qt::LeftButton);
    QTest::qWait(10); // the table's old controls go
    // The button stays under the pointer: a second click adds another segment.
    EXPECT_EQ(add->pos(), where);
    // A reference, not a copy, so the checks below see the design as each step leaves it.
    const RugDesign& design = window->Design();
    // Adding splits the last segment: its 50 becomes 25 and 25, and the new segment repeats its
    // color, 25. Sizes and colors are indexed from 1, so segment 3 is at [3].
    ASSERT_EQ(design.SegmentCount, 3);
    EXPECT_EQ(design.SegmentSizes[2], DesignValue::Number(25));
    EXPECT_EQ(design.SegmentSizes[3], DesignValue::Number(25));
    EXPECT_EQ(design.ColorNumbers[3], DesignValue::Number(25));
    EXPECT_EQ(Control<QLabel>("Total of the segment sizes")->text(), "Total: 100 %");

    // A nudged size takes the difference from the segment after it, and says so: the total
    // stays 100.
    auto size = [this](int n) {
        // Looks the box up by name at each use, because adding, removing or moving a segment
        // replaces the table's controls and a kept pointer would go stale.
        return Control<QDoubleSpinBox>(QStringLiteral("Edit size of segment %1").arg(n));
    };
    // From 50, 25, 25: segment 1 grows by 10, so segment 2 falls from 25 to 15 and segment 3 is
    // not touched.
    size(1)->setValue(60);
    EXPECT_EQ(design.SegmentSizes[1], DesignValue::Number(60));
    EXPECT_EQ(design.SegmentSizes[2], DesignValue::Number(15));
    EXPECT_EQ(size(2)->value(), 15);
    EXPECT_EQ(Control<QLabel>("Total of the segment sizes")->text(), "Total: 100 %");
    EXPECT_EQ(Control<QLabel>("Segment sizes")->text(), "Segment 2 took the difference: now 15 %");

    // More than the neighbour holds is refused with the sizes editor's message; the design
    // keeps its sizes.
    size(1)->setValue(90);
    // Going from 60 to 90 needs 30, and segment 2 holds 15. The design stays at 60, 15, 25, while
    // the total follows what the boxes show: 90 + 15 + 25 = 130.
    EXPECT_EQ(design.SegmentSizes[1], DesignValue::Number(60));
    EXPECT_EQ(Control<QLabel>("Total of the segment sizes")->text(), "Total: 130 %");
    bool told = false;
    // The message has no name to look it up by, so the visible labels are searched for the text
    // that the design itself keeps for bad sizes.
    for (QLabel* label : window->findChildren<QLabel*>())
        told = told || (label->isVisible() &&
                        label->text().toStdString() == design.MsgBadSizes.PrintedForm());
    EXPECT_TRUE(told);
    // Puts the box back to the size the design holds, so the next step starts from sizes that
    // total 100.
    size(1)->setValue(60);

    // The last segment's neighbour is the one before it.
    size(3)->setValue(20);
    // Segment 3 drops from 25 to 20 and the 5 goes back to segment 2, 15 + 5 = 20. That leaves 60,
    // 20, 20.
    EXPECT_EQ(design.SegmentSizes[2], DesignValue::Number(20));
    EXPECT_EQ(design.SegmentSizes[3], DesignValue::Number(20));
    // Removing the last segment gives its 20 to the one before it, 20 + 20 = 40, so the total is
    // still 100.
    QTest::mouseClick(Control<QPushButton>("Remove segment"), Qt::LeftButton);
    EXPECT_EQ(design.SegmentCount, 2);
    EXPECT_EQ(design.SegmentSizes[1], DesignValue::Number(60));
    EXPECT_EQ(design.SegmentSizes[2], DesignValue::Number(40));

    // Any row's own menu moves it, inserts after it or removes it, each one step.
    auto rowMenu = [this](int n, const char* caption) {
        // Triggers the entry of the row's menu without opening the menu, which would need an event
        // loop of its own. The wait afterwards lets the table be rebuilt before the next lookup by
        // name.
        auto* button = Control<QToolButton>(QStringLiteral("Rearrange segment %1").arg(n));
        for (QAction* action : button->menu()->actions())
            if (action->text() == caption)
                action->trigger();
        QTest::qWait(10);
    };
    rowMenu(1, "Move down");
    // Size and color travel together: 60 and 40 in colors 9 and 25 become 40 and 60 in colors 25
    // and 9.
    EXPECT_EQ(design.SegmentSizes[1], DesignValue::Number(40));
    EXPECT_EQ(design.ColorNumbers[1], DesignValue::Number(25));
    EXPECT_EQ(design.ColorNumbers[2], DesignValue::Number(9));
    rowMenu(1, "Insert a segment after it");
    ASSERT_EQ(design.SegmentCount, 3);
    // Inserting after segment 1 halves it, 40 into 20 and 20, and the new segment takes its color,
    // 25.
    EXPECT_EQ(design.SegmentSizes[2], DesignValue::Number(20));
    EXPECT_EQ(design.ColorNumbers[2], DesignValue::Number(25));
    rowMenu(1, "Remove it");
    ASSERT_EQ(design.SegmentCount, 2);
    // Removing segment 1 gives its 20 to the segment after it, which becomes the first and holds
    // 40 again.
    EXPECT_EQ(design.SegmentSizes[1], DesignValue::Number(40));
    // Three undos for the three menu steps: the removal, the insertion and the move. They lead
    // back to 60 and 40 in colors 9 and 25.
    Action("Undo")->trigger();
    Action("Undo")->trigger();
    Action("Undo")->trigger();
    EXPECT_EQ(design.ColorNumbers[1], DesignValue::Number(9));
    EXPECT_EQ(design.SegmentSizes[1], DesignValue::Number(60));
    WaitUntilSaved();
    RugDesign saved;
    ASSERT_EQ(ReadDesignFile(saved, File()), std::nullopt);
    EXPECT_EQ(saved.SegmentSizes[1], DesignValue::Number(60));
}

TEST_F(WorkbenchTest, TheLargeViewFillsItselfAndZooms) {
    RugView& view = window->WorkbenchPanel().View();
    // Kept as a value, so the picture drawn after zooming can be compared with this one.
    const QImage picture = view.Picture();
    ASSERT_FALSE(picture.isNull());
    // The picture is made in device pixels: the viewport's size times the screen's pixel ratio.
    EXPECT_EQ(picture.size(), view.viewport()->size() * view.devicePixelRatioF());
    // The middle of the view, where the fitted rug stands: the rug's red and blue by their areas
    // there, and nothing else.
    const QPoint middle(picture.width() / 2, picture.height() / 2);
    ASSERT_GT(picture.width(), 300);
    const QRgb color = picture.pixel(middle);
    EXPECT_LE(qGreen(color), 8) << std::hex << color;
    // Red and blue mixed by area share out one full channel: three quarters red gives about 191 +
    // 64 = 255, and half and half 128 + 127. The margin of 8 covers rounding. White would fail the
    // green check above.
    EXPECT_NEAR(qRed(color) + qBlue(color), 255, 8) << std::hex << color;

    window->findChild<QAction*>("ZoomIn")->trigger();
    // A zoom of 1 stands for the whole rug fitted to the view, so anything above it is closer in.
    EXPECT_GT(view.Zoom(), 1);
    WaitForTheLargeView();
    EXPECT_NE(view.Picture(), picture);
    window->findChild<QAction*>("ZoomFit")->trigger();
    EXPECT_EQ(view.Zoom(), 1);
    WaitForTheLargeView();

    // Another design opened is seen whole.
    window->findChild<QAction*>("ZoomIn")->trigger();
    fs::copy_file(kData / "example.txt", m_dir / "other.txt");
    ASSERT_TRUE(window->Session().Open(m_dir / "other.txt"));
    // The view was zoomed in just before, so a zoom of 1 here comes from opening the other design.
    EXPECT_EQ(view.Zoom(), 1);
    WaitForTheLargeView();
}

TEST_F(WorkbenchTest, EveryControlIsNamedAndReachedWithTab) {
    std::vector<QWidget*> controls;
    // Gathers the spin boxes and buttons that are shown, enabled and reachable with Tab. Other
    // kinds of widget, such as the combo boxes and the scroll area itself, are left out of this
    // check.
    for (QWidget* widget : window->WorkbenchPanel().findChildren<QWidget*>())
        if (widget->isVisible() && widget->isEnabled() && (widget->focusPolicy() & Qt::TabFocus) &&
            (qobject_cast<QAbstractSpinBox*>(widget) || qobject_cast<QAbstractButton*>(widget)))
            controls.push_back(widget);
    // At least 6 + 4 + 2 = 12 controls. Without this floor the loops below would pass on an empty
    // or nearly empty list.
    ASSERT_GE(controls.size(), 6u + 2 * 2 + 2);
    for (QWidget* control : controls) {
        EXPECT_FALSE(control->accessibleName().isEmpty()) << control->metaObject()->className();
        EXPECT_FALSE(control->toolTip().isEmpty()) << control->accessibleName().toStdString();
        // A tooltip says what the control does, not its name again.
        EXPECT_NE(control->toolTip(), control->accessibleName())
            << control->accessibleName().toStdString();
    }
    // The red buttons' caption is a single space, so their tooltip is where a sighted user reads
    // what they do. That is why it equals the accessible name here, which the check above forbids
    // for the workbench.
    for (int i = 1; i <= 9; ++i) {
        auto* button = window->findChild<QPushButton*>(QStringLiteral("Command%1").arg(i));
        EXPECT_TRUE(button->accessibleName().startsWith(QStringLiteral("Edit "))) << i;
        EXPECT_EQ(button->toolTip(), button->accessibleName());
        EXPECT_EQ(button->text(), " ");
    }

    // Tab from the first value goes through every control.
    controls.front()->setFocus();
    std::set<QWidget*> reached;
    auto allReached = [&] {
        return std::all_of(controls.begin(), controls.end(),
                           [&](QWidget* control) { return reached.count(control) > 0; });
    };
    // Notes the focused widget and then presses Tab, until the whole list has been met. The limit
    // of 300 steps turns a ring that leaves a control out into a failure below, not an endless
    // loop.
    for (int step = 0; step < 300 && !allReached(); ++step) {
        QWidget* focus = QApplication::focusWidget();
        reached.insert(focus);
        QTest::keyClick(focus, Qt::Key_Tab);
    }
    for (QWidget* control : controls)
        EXPECT_TRUE(reached.count(control))
            << control->accessibleName().toStdString() << " " << control->metaObject()->className();
}

TEST_F(WorkbenchTest, TabVisitsOnlyShownNamedControlsInTheOrderShownAndBringsEachIntoView) {
    window->resize(1366, 768);
    // QApplication::focusWidget() gives a widget only while one of the application's windows is
    // active, so the walk must wait for activation.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QTest::qWait(50);
    auto* scroll = window->findChild<QDockWidget*>("WorkbenchDock")->findChild<QScrollArea*>();
    QWidget* first = Control<QDoubleSpinBox>("Edit rug width");
    first->setFocus();
    // Once round the window: every stop is shown and named, and the workbench's are met from
    // its top down and brought into its view.
    int lastY = -1;
    std::vector<std::string> visited;
    for (int step = 0; step < 200; ++step) {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        const std::string name = focus->accessibleName().toStdString();
        visited.push_back(name);
        EXPECT_TRUE(focus->isVisible()) << name;
        EXPECT_FALSE(name.empty()) << focus->metaObject()->className() << " after "
                                   << (visited.size() > 1 ? visited[visited.size() - 2] : "");
        if (scroll->widget()->isAncestorOf(focus)) {
            // Handles the events left by the last Tab, so the scroll area has moved before the
            // position is measured.
            QTest::qWait(1);
            // Measured inside the scrolled content, where a control's place does not shift as the
            // area scrolls. Controls level with each other share a y, which is why equal values
            // pass. Being in view is measured against the viewport instead.
            const int y = focus->mapTo(scroll->widget(), QPoint(0, 0)).y();
            EXPECT_GE(y, lastY) << name << " comes before what is above it";
            lastY = std::max(lastY, y);
            const QRect shown(focus->mapTo(scroll->viewport(), QPoint(0, 0)), focus->size());
            // Overlapping the viewport is enough here; the control need not lie wholly inside it.
            EXPECT_TRUE(scroll->viewport()->rect().intersects(shown)) << name << " out of view";
        }
        QTest::keyClick(focus, Qt::Key_Tab);
        if (QApplication::focusWidget() == first)
            break;
    }
    EXPECT_EQ(QApplication::focusWidget(), first) << "Tab never came round";
}

// Undo and redo, whatever made the change: the red buttons' editors, the workbench, several
// changes settling together, or a variation adopted.
TEST_F(WorkbenchTest, TheKeyboardOpensEveryMenuAndUndoesFromAField) {
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QMenuBar* bar = window->menuBar();
    // Alt and each caption's first letter; F10 for the first.
    const std::pair<Qt::Key, const char*> menus[] = {{Qt::Key_P, "Print"},  {Qt::Key_S, "Save"},
                                                     {Qt::Key_D, "Design"}, {Qt::Key_V, "View"},
                                                     {Qt::Key_H, "Help"},   {Qt::Key_E, "Exit"}};
    for (const auto& [key, caption] : menus) {
        // The keys are sent to the window itself, so this does not depend on which control has the
        // focus.
        QTest::keyClick(window.get(), key, Qt::AltModifier);
        ASSERT_NE(bar->activeAction(), nullptr) << caption;
        EXPECT_EQ(bar->activeAction()->text(), caption);
        // A caption without a menu of its own is checked for being active and no more.
        if (QMenu* menu = bar->activeAction()->menu()) {
            EXPECT_TRUE(QTest::qWaitFor([menu] { return menu->isVisible(); }, 1000)) << caption;
            menu->close();
        }
        // Clears the highlight so the next key has to set it again; a leftover one could pass for
        // the next result.
        bar->setActiveAction(nullptr);
    }
    QTest::keyClick(window.get(), Qt::Key_F10);
    ASSERT_NE(bar->activeAction(), nullptr);
    EXPECT_EQ(bar->activeAction()->text(), "Print");
    bar->activeAction()->menu()->close();
    bar->setActiveAction(nullptr);
    // Alt alone, from a control: the menu bar, its first menu highlighted.
    QWidget* field = Control<QDoubleSpinBox>("Edit rug width");
    field->setFocus();
    // Press and release are sent separately with no other key between them, which is what makes it
    // Alt alone and not Alt with a letter.
    QTest::keyPress(field, Qt::Key_Alt, Qt::AltModifier);
    QTest::keyRelease(field, Qt::Key_Alt);
    ASSERT_NE(bar->activeAction(), nullptr);
    EXPECT_EQ(bar->activeAction()->text(), "Print");
    QTest::keyClick(bar, Qt::Key_Escape);
    // Ctrl+Z in a value's box takes what was typed, then undoes the design's last step.
    QDoubleSpinBox* length = Control<QDoubleSpinBox>("Edit rug length");
    length->setFocus();
    length->selectAll();
    // The typed 48 is not committed with Return. Ctrl+Z first makes it a step, 36 to 48, and then
    // takes that step back, so the box ends at 36 and not at half-typed text.
    QTest::keyClicks(length, "48");
    QTest::keyClick(length, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(window->Design().RugLength, DesignValue::Number(36));
    EXPECT_EQ(length->value(), 36);
    // Redo arriving at 48 proves that the typed value had been recorded as a step and not merely
    // thrown away.
    QTest::keyClick(length, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(window->Design().RugLength, DesignValue::Number(48));
}

TEST_F(WorkbenchTest, EscapeFromTheMenusGivesTheFocusBackWhereItWas) {
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QMenuBar* bar = window->menuBar();
    QWidget* field = Control<QDoubleSpinBox>("Edit rug width");
    field->setFocus();
    // After Alt alone, and after F10 with its menu open.
    QTest::keyPress(field, Qt::Key_Alt, Qt::AltModifier);
    QTest::keyRelease(field, Qt::Key_Alt);
    ASSERT_NE(bar->activeAction(), nullptr);
    QTest::keyClick(bar, Qt::Key_Escape);
    // The window's own focus widget is asked for, and waited for, since the focus may come back
    // only after further events.
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->focusWidget() == field; }, 1000));
    QTest::keyClick(field, Qt::Key_F10);
    ASSERT_NE(bar->activeAction(), nullptr);
    // F10 opens the first menu, so it can take two Escapes: one to close the menu and one to leave
    // the bar. Each goes to the open popup if there is one, otherwise to the bar.
    for (int i = 0; i < 2 && bar->activeAction(); ++i)
        QTest::keyClick(QApplication::activePopupWidget() ? QApplication::activePopupWidget()
                                                          : static_cast<QWidget*>(bar),
                        Qt::Key_Escape);
    EXPECT_EQ(bar->activeAction(), nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->focusWidget() == field; }, 1000))
        << (window->focusWidget() ? window->focusWidget()->metaObject()->className() : "nothing");
}

TEST_F(WorkbenchTest, MixedChangesAreUndoneAndRedoneToTheExactValuesAndFile) {
    const std::string original = ReadBytes(File());
    // Values are captured after each step so that undo can be compared against the whole design
    // and not just the field that changed.
    const DesignValues start = DesignValues::Of(window->Design());

    services.Answer({"40"});
    Click("Command1");
    const DesignValues wider = DesignValues::Of(window->Design());
    // Two nudges that settle together, then a third after they have settled.
    Control<QDoubleSpinBox>("Edit shwoosh")->stepUp();
    // The second step comes before the first has settled, so 5 to 5.5 to 6 is recorded as a single
    // change, which the undo caption later shows as "5 to 6".
    Control<QDoubleSpinBox>("Edit shwoosh")->stepUp();
    ASSERT_TRUE(window->Session().SettlePending());
    const DesignValues nudged = DesignValues::Of(window->Design());
    Control<QDoubleSpinBox>("Edit rug length")->setValue(48);
    ASSERT_TRUE(window->Session().SettlePending());
    const std::string last = ReadBytes(File());

    EXPECT_EQ(Action("Undo")->text(), "Undo rug length 36 to 48");
    Action("Undo")->trigger();
    EXPECT_EQ(DesignValues::Of(window->Design()), nudged);
    EXPECT_EQ(Action("Undo")->text(), "Undo shwoosh 5 to 6");
    Action("Undo")->trigger();
    EXPECT_EQ(DesignValues::Of(window->Design()), wider);
    EXPECT_EQ(Control<QDoubleSpinBox>("Edit shwoosh")->value(), 5);
    Action("Undo")->trigger();
    EXPECT_EQ(DesignValues::Of(window->Design()), start);
    // The file is compared byte for byte and without a wait: undoing writes it at once, and
    // returning to the start gives back the very text the test began with.
    EXPECT_EQ(ReadBytes(File()), original);
    EXPECT_FALSE(Action("Undo")->isEnabled());
    EXPECT_EQ(Control<QDoubleSpinBox>("Edit rug width")->value(), 20);

    // Three redos for the three steps: the width, the settled shwoosh and the length. The file
    // must then match the bytes saved after the last change.
    for (int i = 0; i < 3; ++i)
        Action("Redo")->trigger();
    EXPECT_FALSE(Action("Redo")->isEnabled());
    EXPECT_EQ(ReadBytes(File()), last);
    RugDesign saved;
    ASSERT_EQ(ReadDesignFile(saved, File()), std::nullopt);
    EXPECT_EQ(saved.RugLength, DesignValue::Number(48));
    EXPECT_EQ(saved.Shwoosh, DesignValue::Number(6));
}

TEST_F(WorkbenchTest, ASegmentCountChangeWithItsSizesAndColorsIsOneStep) {
    const DesignValues start = DesignValues::Of(window->Design());
    // One button asks three questions in turn: the count, the sizes, which add up to 30 + 30 + 40
    // = 100, and the colors.
    services.Answer({"3", "30 30 40", "9 25 33"});
    Click("Command6");
    ASSERT_EQ(window->Design().SegmentCount, 3);
    EXPECT_EQ(Action("Undo")->text(), "Undo segments");
    Action("Undo")->trigger();
    EXPECT_EQ(DesignValues::Of(window->Design()), start);
    // After one undo nothing is left, so the three answers were recorded as one step.
    EXPECT_FALSE(Action("Undo")->isEnabled());
    EXPECT_EQ(Action("Redo")->text(), "Redo segments");
}

TEST_F(WorkbenchTest, AnAdoptedVariationIsTheDesignItsThumbnailShowedAndOneStep) {
    VariationsGrid& grid = window->WorkbenchPanel().Grid();
    // Its rugs are drawn once the tab is shown, not before.
    EXPECT_FALSE(grid.IsDrawing());
    // Making the grid the current tab is what starts its drawing, which the wait below then sees
    // through.
    window->findChild<QTabWidget*>("RugPictures")->setCurrentWidget(&grid);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !grid.IsDrawing(); }, 5000));
    QToolButton* corner = nullptr;
    // The corner cell lies one shwoosh point and 0.005 of ratio below the design: 5 - 1 = 4 and 1
    // - 0.005 = 0.995.
    for (auto* cell : grid.findChildren<QToolButton*>())
        if (cell->accessibleName() == "Adopt variation shwoosh 4, ratio 0.995")
            corner = cell;
    ASSERT_NE(corner, nullptr);
    // Read before the click, since the grid is drawn again once the variation has been adopted.
    const QString shown = corner->toolTip();
    const DesignValues before = DesignValues::Of(window->Design());

    QTest::mouseClick(corner, Qt::LeftButton);
    EXPECT_EQ(window->Design().Shwoosh, DesignValue::Number(4));
    EXPECT_EQ(window->Design().RepeatRatio, DesignValue::Number(0.995));
    // Its summary is the summary of the design now adopted, as tavorin-cli prints it.
    RugDesign adopted = window->Design();
    // Draws a copy of the adopted design onto a surface that gathers text lines, then joins them
    // with line breaks and none at the end, as the thumbnail's tooltip is written.
    ListingSurface summary(ListingSurface::BoxKeeping::Drop);
    ASSERT_EQ(DrawRug(adopted, summary, kDesignViewPlacement, true), std::nullopt);
    QString expected;
    for (const std::string& line : summary.Lines())
        expected +=
            (expected.isEmpty() ? QString() : QStringLiteral("\n")) + QString::fromStdString(line);
    EXPECT_EQ(shown, expected);
    // No wait before reading: an adopted variation is in the file straight after the click, unlike
    // a nudged value.
    RugDesign saved;
    ASSERT_EQ(ReadDesignFile(saved, File()), std::nullopt);
    EXPECT_EQ(saved.Shwoosh, DesignValue::Number(4));
    // The grid stays where it was, the design adopted marked in its corner.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !grid.IsDrawing(); }, 5000));
    // The same cell as before, now carrying another name, so the grid was not moved to center on
    // the adopted design.
    EXPECT_EQ(corner->accessibleName(), "This design, shwoosh 4, ratio 0.995");

    EXPECT_EQ(Action("Undo")->text(), "Undo repeat ratio 1 to 0.995, shwoosh 5 to 4");
    Action("Undo")->trigger();
    EXPECT_EQ(DesignValues::Of(window->Design()), before);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !grid.IsDrawing(); }, 5000));
}

TEST_F(WorkbenchTest, SizesWithMoreDigitsThanTheBoxesShowStayAsWritten) {
    // The first window goes before its file is rewritten, so the two cannot meet over the same
    // path.
    window.reset();
    // The sizes add up to exactly 100: 12.3456789 + 37.6543211 + 50. The first two have more
    // digits than the boxes show, so a value read back from a box would differ from the file's.
    WriteBytes(File(), "W\n20\nL\n36\nP\n4\nS\n1.5\nR\n1\nN\n3\nZ\n12.3456789,37.6543211,50\n"
                       "C\n9,25,64\nH\n0\n");
    window = std::make_unique<MainWindow>(File(), WindowServices{&services, &services, &services});
    window->show();
    QTest::qWait(50);
    // Splitting the last segment changes only it; the others are the weaver's as written.
    QTest::mouseClick(Control<QPushButton>("Add segment"), Qt::LeftButton);
    ASSERT_TRUE(window->Session().SettlePending());
    RugDesign saved;
    ASSERT_EQ(ReadDesignFile(saved, File()), std::nullopt);
    ASSERT_EQ(saved.SegmentCount, 4);
    // Exact comparisons: adding a segment may halve the last 50 into 25 and 25 but must not pass
    // the other sizes through their rounded boxes.
    EXPECT_EQ(saved.SegmentSizes[1].ToNumber(), 12.3456789);
    EXPECT_EQ(saved.SegmentSizes[2].ToNumber(), 37.6543211);
    EXPECT_EQ(saved.SegmentSizes[3].ToNumber(), 25);
}

TEST_F(WorkbenchTest, ARugPastTheSummarysTenThousandRepeatsSaysHowManyItTakes) {
    auto* note = window->findChild<QLabel*>("RepeatNote");
    ASSERT_NE(note, nullptr);
    EXPECT_FALSE(note->isVisible());
    // No shwoosh and 1000 picks to the inch: 20 x 1000 x 36 inches of weft in repeats of 20,
    // 36,000 of them.
    Control<QDoubleSpinBox>("Edit shwoosh")->setValue(0);
    Control<QDoubleSpinBox>("Edit picks per inch")->setValue(1000);
    const QString said = "This rug takes 36000 repeats; the summary counts to 10000 at most.";
    EXPECT_TRUE(note->isVisible());
    EXPECT_EQ(note->text(), said);
    EXPECT_EQ(window->findChild<QWidget*>("Form1Canvas")->toolTip(), said);
    // At 4 picks per inch the same sum gives 20 x 4 x 36 / 20 = 144 repeats, far below 10000, so
    // the note and the tooltip both go.
    Control<QDoubleSpinBox>("Edit picks per inch")->setValue(4);
    EXPECT_FALSE(note->isVisible());
    EXPECT_EQ(window->findChild<QWidget*>("Form1Canvas")->toolTip(), "");
}

TEST_F(WorkbenchTest, TheHelpPageTellsOfEveryPartOfTheWorkspace) {
    Action("HelpHowItWorks")->trigger();
    auto* page = window->findChild<QTextBrowser*>();
    ASSERT_NE(page, nullptr);
    // The page as it reads, without markup, so a topic is found even where part of it is set in
    // another style. The search minds capitals.
    const QString text = page->toPlainText();
    for (const char* topic :
         {"The workbench", "Zoom in", "Ctrl+0", "variations", "Ctrl+Shift+C", "cutting plan",
          "fabric", "Cannot draw the rug", "Alt", "Back to the design as opened", "On hand takes",
          "3 yd, 44 in", "The Find tab", "Woven look", "At the loom", "Loom booklet"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(topic))) << topic;
}

TEST_F(WorkbenchTest, TheRugIsTheLargestRegionFromALaptopUpAndNothingIsCutOff) {
    // Eight more segments on top of two give ten, for a long table that makes the controls' column
    // tall.
    for (int i = 0; i < 8; ++i)
        QTest::mouseClick(Control<QPushButton>("Add segment"), Qt::LeftButton);
    ASSERT_EQ(window->Design().SegmentCount, 10);
    auto* scroll = window->findChild<QDockWidget*>("WorkbenchDock")->findChild<QScrollArea*>();
    const QWidget* rug = &window->WorkbenchPanel().View();
    const QWidget* panel = window->findChild<QWidget*>("Form1Canvas");
    QAction* showPanel = Action("ShowPanel");
    // A hidden widget counts as no area, so the comparisons below also hold for the rounds without
    // the panel. It also means the rug's own tab must be the current one when it is measured.
    auto area = [](const QWidget* widget) {
        return widget->isVisible() ? widget->width() * widget->height() : 0;
    };
    for (const QSize screen : {QSize(1366, 768), QSize(1920, 1080)}) {
        for (const bool panelShown : {true, false}) {
            SCOPED_TRACE(testing::Message() << screen.width() << "x" << screen.height()
                                            << (panelShown ? " with" : " without") << " the panel");
            showPanel->setChecked(panelShown);
            window->resize(screen);
            QTest::qWait(50);
            EXPECT_EQ(panel->isVisible(), panelShown);
            EXPECT_GT(area(rug), area(panel));
            EXPECT_GT(area(rug), area(scroll));
            // The panel keeps the room its drawing needs.
            if (panelShown) {
                EXPECT_GE(panel->width(), 660);
            }
            // The controls scroll up and down only, and every row is whole across.
            EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible());
            // Maps each visible control's right edge into the viewport; one beyond the viewport's
            // width would be cut off, as no horizontal bar is there to reach it.
            for (QWidget* control : scroll->widget()->findChildren<QWidget*>()) {
                if (control->isVisible()) {
                    EXPECT_LE(control->mapTo(scroll->viewport(), QPoint(control->width(), 0)).x(),
                              scroll->viewport()->width())
                        << control->metaObject()->className();
                }
            }
            // No tab widens or moves the window, and the variations' labels are whole.
            auto* tabs = window->findChild<QTabWidget*>("RugPictures");
            const QRect placed = window->geometry();
            // Goes from the last tab to the first, comparing the window's place and size after
            // each switch.
            for (int tab = tabs->count() - 1; tab >= 0; --tab) {
                tabs->setCurrentIndex(tab);
                QTest::qWait(20);
                EXPECT_EQ(window->geometry(), placed) << tabs->tabText(tab).toStdString();
            }
            tabs->setCurrentIndex(1);
            QTest::qWait(20);
            // U+2026 is the ellipsis character that Qt puts in when it shortens a text to fit.
            for (QToolButton* cell : window->WorkbenchPanel().Grid().findChildren<QToolButton*>())
                EXPECT_FALSE(cell->text().contains(QChar(0x2026))) << cell->text().toStdString();
            // Back to the rug's tab, since the next round measures the rug and a hidden view would
            // count as no area.
            tabs->setCurrentIndex(0);
            QTest::qWait(50);
        }
    }
}

TEST_F(WorkbenchTest, TabGoesRoundNamedShownControlsOnlyEachBroughtIntoTheWindow) {
    window->resize(1366, 768);
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QTest::qWait(50);
    QWidget* first = window->findChild<QWidget*>("Command1");
    first->setFocus(Qt::TabFocusReason);
    QStringList visited;
    for (int step = 0; step < 400; ++step) {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr) << visited.join(", ").toStdString();
        // Asks for the name that assistive technology is given, which can come from a widget's
        // caption where no accessible name was set.
        QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(focus);
        const QString name = spoken ? spoken->text(QAccessible::Name) : QString();
        // The stops so far go into the failure's trace, so a failing stop can be placed by what
        // came before it.
        visited << name + "/" + focus->metaObject()->className();
        SCOPED_TRACE(visited.join(", ").toStdString());
        EXPECT_FALSE(name.trimmed().isEmpty());
        EXPECT_TRUE(focus->isVisible());
        const QRect shown(focus->mapTo(window.get(), QPoint(0, 0)), focus->size());
        // Stricter than the test above: the whole control must lie within the window, not just
        // overlap it.
        EXPECT_TRUE(window->rect().contains(shown)) << shown.x() << "," << shown.y();
        // Stops at the first failure, which would otherwise repeat at the later stops. The walk
        // starts on the first control, so meeting it counts only from the second step on.
        if (HasFailure() || (step > 0 && focus == first))
            break;
        QTest::keyClick(focus, Qt::Key_Tab);
        QTest::qWait(5); // the workbench scrolls the new stop into view
    }
    EXPECT_EQ(QApplication::focusWidget(), first) << "Tab never came round again";
}

TEST_F(WorkbenchTest, ThePanelHiddenStaysHiddenAndTheWorkbenchFloatsAndDocksAgain) {
    Action("ShowPanel")->setChecked(false);
    auto* dock = window->findChild<QDockWidget*>("WorkbenchDock");
    dock->setFloating(true);
    EXPECT_TRUE(dock->isFloating());
    dock->setFloating(false);
    EXPECT_FALSE(dock->isFloating());
    window->close();
    // The first window is gone before the second is made, so the hidden panel can only have come
    // from what was remembered. The second opens a file of another name, so the choice does not
    // belong to one design.
    window.reset();
    fs::copy_file(kData / "shwoosh.txt", m_dir / "other.txt");
    window = std::make_unique<MainWindow>(m_dir / "other.txt",
                                          WindowServices{&services, &services, &services});
    window->show();
    QTest::qWait(50);
    auto* panel = window->findChild<PersistentCanvas*>("Form1Canvas");
    EXPECT_FALSE(panel->isVisible());
    EXPECT_FALSE(Action("ShowPanel")->isChecked());
    // Shown again, it shows the whole design view, and is remembered shown, as the other tests
    // expect it.
    Action("ShowPanel")->setChecked(true);
    QTest::qWait(50);
    EXPECT_TRUE(panel->isVisible());
    const QImage shown = panel->Present();
    // Integer division gives pixel 293, 299 here and 66, 263 on the next line. The mask drops the
    // alpha byte, leaving the color to compare with pure red.
    EXPECT_EQ(shown.pixel(4400 / 15, 4490 / 15) & 0xFFFFFF, 0xFF0000u); // the rug's first pick
    EXPECT_EQ(shown.pixel(1000 / 15, 3950 / 15) & 0xFFFFFF, 0xFF0000u); // the segment bar
    window->close();
}

TEST_F(WorkbenchTest, TheColorPopupChoosesWithTheKeyboardAndEscapeKeepsTheColor) {
    // Segment 2 is color 25: Right, then Down twice, is 26 + 16.
    QToolButton* color = Control<QToolButton>("Choose color of segment 2");
    // Schedules the keys before the popup exists, because click() does not return until the popup
    // has closed; the timer fires inside the popup's own event loop. The keys are captured by
    // copy, as this function has returned by then.
    auto press = [](std::vector<Qt::Key> keys) {
        QTimer::singleShot(50, [keys] {
            QWidget* popup = QApplication::activePopupWidget();
            ASSERT_NE(popup, nullptr);
            EXPECT_EQ(popup->accessibleName(), "Choose color of segment 2");
            ASSERT_NE(popup->focusWidget(), nullptr);
            EXPECT_EQ(popup->focusWidget()->accessibleName(), "Color 25");
            // The focused cell is asked for again at each key, because the arrows move the focus
            // from one color to the next.
            for (Qt::Key key : keys)
                QTest::keyClick(popup->focusWidget(), key);
        });
    };
    press({Qt::Key_Right, Qt::Key_Down, Qt::Key_Down, Qt::Key_Escape});
    color->click();
    EXPECT_EQ(window->Design().ColorNumbers[2], DesignValue::Number(25));
    // The chart has eight colors to a row: Right goes from 25 to 26, and Down twice to 34 and 42.
    // Return takes the color where Escape above left 25 in place.
    press({Qt::Key_Right, Qt::Key_Down, Qt::Key_Down, Qt::Key_Return});
    color->click();
    EXPECT_EQ(window->Design().ColorNumbers[2], DesignValue::Number(42));
    EXPECT_EQ(Action("Undo")->isEnabled(), true);
}

TEST_F(WorkbenchTest, TheLastSegmentsColorPopupLiesWhollyOnTheScreenAndTakesColor64) {
    std::string text = ReadBytes(File());
    // Replaces the first occurrence. If the text is not found, std::string::replace() throws, so a
    // sample laid out differently ends the test here and not with a puzzling result later.
    const auto replace = [&](const std::string& from, const std::string& to) {
        text.replace(text.find(from), from.size(), to);
    };
    // Ten segments of 10 % each, 100 in all, in colors 1 to 10. Count, sizes and colors have to
    // change together to describe the same ten segments.
    replace(" 2 \r\n", " 10 \r\n");
    replace(" 50 , 50 ", " 10 , 10 , 10 , 10 , 10 , 10 , 10 , 10 , 10 , 10 ");
    replace(" 9 , 25 ", " 1 , 2 , 3 , 4 , 5 , 6 , 7 , 8 , 9 , 10 ");
    WriteBytes(m_dir / "ten.txt", text);
    ASSERT_TRUE(window->Session().Open(m_dir / "ten.txt"));
    QToolButton* color = Control<QToolButton>("Choose color of segment 10");
    ASSERT_NE(color, nullptr);
    QRect shown;
    QTimer::singleShot(50, [&] {
        QWidget* popup = QApplication::activePopupWidget();
        ASSERT_NE(popup, nullptr);
        // Taken while the popup is open, in screen coordinates and with its frame, and checked
        // after click() has returned. Clicking color 64 is also what closes the popup and lets the
        // test go on.
        shown = popup->frameGeometry();
        QTest::mouseClick(popup->findChild<QToolButton*>("ChartColor64"), Qt::LeftButton);
    });
    color->click();
    EXPECT_TRUE(color->screen()->availableGeometry().contains(shown))
        << shown.x() << "," << shown.y() << " " << shown.width() << "x" << shown.height();
    EXPECT_EQ(window->Design().ColorNumbers[10], DesignValue::Number(64));
}

TEST_F(WorkbenchTest, AFoundDesignIsTakenAsOneStepAndTheVariationsStandAroundIt) {
    // On a large screen, the Find tab shown: its results as large as the pane allows.
    window->resize(1920, 1080);
    window->findChild<QTabWidget*>("RugPictures")->setCurrentIndex(2);
    QTest::qWait(50);
    FindPanel& finder = window->WorkbenchPanel().Finder();
    const DesignValues before = DesignValues::Of(window->Design());
    finder.SetLook(PoolingLook::Zigzag);
    // The spy is connected before the search is started, so its signal cannot be missed.
    QSignalSpy searched(&finder, &FindPanel::searched);
    for (QPushButton* button : finder.findChildren<QPushButton*>())
        if (button->text() == "Find")
            button->click();
    ASSERT_TRUE(searched.wait(20000));
    ASSERT_FALSE(finder.Results().empty());
    // Copied now, so the values can still be compared after the design has been taken and then
    // undone.
    const FoundValues best = finder.Results().front().values;

    QToolButton* first = nullptr;
    // The comma after the 1 keeps the tenth result and its followers from matching.
    for (QToolButton* cell : finder.findChildren<QToolButton*>())
        if (cell->accessibleName().startsWith(QStringLiteral("Take found design 1, ")))
            first = cell;
    ASSERT_NE(first, nullptr);
    // Twice the 110 by 140 pictures of before, at the least; the look in words and how far
    // strips may drift while it holds.
    EXPECT_GE(first->iconSize().width() * first->iconSize().height(), 2 * 110 * 140);
    EXPECT_TRUE(first->text().startsWith("1. zigzag 0.")) << first->text().toStdString();
    // Around this design (shwoosh 5, 2 to 8 tried) no zigzag shows: that is said, and the
    // nearest shown without a tolerance it does not have.
    EXPECT_LT(finder.Results().front().look.score, kLookShows);
    EXPECT_TRUE(first->text().endsWith("\ntoo faint to hold")) << first->text().toStdString();
    EXPECT_EQ(Control<QLabel>("Search result")->text(),
              "No design in these ranges shows zigzag; the nearest are below.");
    EXPECT_TRUE(first->toolTip().contains("diamonds, argyle")) << first->toolTip().toStdString();
    first->click();
    EXPECT_EQ(ValuesOf(window->Design()), best);
    WaitUntilSaved();
    RugDesign saved;
    ASSERT_EQ(ReadDesignFile(saved, File()), std::nullopt);
    EXPECT_EQ(saved.Shwoosh.ToNumber(), best.shwoosh);
    Action("Undo")->trigger();
    // One undo restores the whole design, so the found values were taken as a single step.
    EXPECT_EQ(DesignValues::Of(window->Design()), before);

    for (QPushButton* button : finder.findChildren<QPushButton*>())
        if (button->text() == "Variations around it")
            button->click();
    auto& grid = window->WorkbenchPanel().Grid();
    // With odd numbers of columns and rows, half their product is the index of the center cell: 5
    // by 5 would give 25 / 2 = 12, the thirteenth. It holds the found values although the design
    // itself was undone.
    const Variation& middle = grid.Shown()[kVariationColumns * kVariationRows / 2];
    EXPECT_EQ(middle.shwoosh, best.shwoosh);
    EXPECT_EQ(middle.ratio, best.ratio);
}

TEST_F(WorkbenchTest, StopEndsASearchWithWhatItFoundAndAnotherDesignDropsIt) {
    FindPanel& finder = window->WorkbenchPanel().Finder();
    auto button = [&](const QString& text) {
        for (QPushButton* candidate : finder.findChildren<QPushButton*>())
            if (candidate->text() == text)
                return candidate;
        // The cast gives both returns the same type, which a lambda without a declared return type
        // needs.
        return static_cast<QPushButton*>(nullptr);
    };
    QSignalSpy searched(&finder, &FindPanel::searched);
    button("Find")->click();
    EXPECT_FALSE(button("Find")->isEnabled());
    // Stop follows with no wait between, so it meets the search still under way. A stopped search
    // also sends searched(), which the next line waits for.
    button("Stop")->click();
    ASSERT_TRUE(searched.wait(20000));
    EXPECT_TRUE(Control<QLabel>("Search result")->text().startsWith("Stopped"))
        << Control<QLabel>("Search result")->text().toStdString();
    EXPECT_TRUE(button("Find")->isEnabled());

    // A search about the design before answers nothing once another is open.
    button("Find")->click();
    ASSERT_TRUE(window->Session().New(m_dir / "other.txt"));
    EXPECT_TRUE(button("Find")->isEnabled());
    QTest::qWait(500);
    // The one signal counted is that of the stopped search. The pause gives the dropped search
    // time to report, were it still going to.
    EXPECT_EQ(searched.count(), 1);
    EXPECT_TRUE(finder.Results().empty());
}

TEST_F(WorkbenchTest, TheWovenLookIsChosenFromViewAndDrawnOnTheLoomSetInTheWorkbench) {
    RugView& view = window->WorkbenchPanel().View();
    // The whole rug fitted, a pick is too thin to show cloth: the view says to zoom in.
    view.Fit();
    // The look is switched on while the rug is fitted, so the view keeps the setting and says that
    // the cloth is too small to show.
    Action("WovenLook")->setChecked(true);
    WaitForTheLargeView();
    EXPECT_TRUE(view.ClothTooSmall());
    Action("WovenLook")->setChecked(false);
    EXPECT_FALSE(view.ClothTooSmall());
    // Zoomed in so that a pick is many pixels tall, where cloth can be seen.
    for (int i = 0; i < 6; ++i)
        view.ZoomIn();
    WaitForTheLargeView();
    // The plain picture at this zoom, kept for two comparisons: the woven look must differ from
    // it, and switching the look off must bring it back.
    const QImage flat = view.Picture();
    Action("WovenLook")->setChecked(true);
    WaitForTheLargeView();
    const QImage woven = view.Picture();
    EXPECT_NE(woven, flat);
    EXPECT_FALSE(view.ClothTooSmall());

    // A sett set in the workbench is kept beside the design and redraws the cloth.
    auto* sett = Control<QDoubleSpinBox>("Edit warp ends per inch");
    ASSERT_NE(sett, nullptr);
    sett->setValue(6);
    LoomSettings read;
    ASSERT_EQ(ReadLoomFile(read, LoomFileFor(File())), std::nullopt);
    EXPECT_EQ(read.endsPerInch, 6);
    WaitForTheLargeView();
    EXPECT_NE(view.Picture(), woven);
    // Every digit the box holds is the file's.
    sett->setValue(12.3456789);
    ASSERT_EQ(ReadLoomFile(read, LoomFileFor(File())), std::nullopt);
    // Exact equality with the box, so the loom file is written with enough digits to read back the
    // same number.
    EXPECT_EQ(read.endsPerInch, sett->value());
    EXPECT_EQ(sett->text(), "12.3456789");

    Action("WovenLook")->setChecked(false);
    WaitForTheLargeView();
    // The sett has changed twice since this picture was first drawn, so an equal picture shows
    // that the sett touches the woven look and not the plain one.
    EXPECT_EQ(view.Picture(), flat);
}

} // namespace
