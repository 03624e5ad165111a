// Undo and redo in the window, whatever made the change: the red buttons' editors, the workbench,
// or several settling together.
#include "engine/listingsurface.h"
#include "model/designfile.h"
#include "support/scriptedservices.h"
#include "support/tempdir.h"
#include "ui/mainwindow.h"
#include "ui/variationsgrid.h"
#include "ui/workbench.h"

#include <QAction>
#include <QDoubleSpinBox>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

const fs::path kData = TAVORIN_TEST_DATA;

// Runs a real window on a copy of the sample design and compares whole sets of values and file
// bytes around each undo and redo.
class UndoTest : public testing::Test {
protected:
    void SetUp() override {
        // Copied before the window is built, since the window opens it. Tests change the copy and
        // leave the sample as it is.
        fs::copy_file(kData / "shwoosh.txt", File());
        window =
            std::make_unique<MainWindow>(File(), WindowServices{&services, &services, &services});
        window->show();
        QTest::qWait(50);
    }

    fs::path File() const { return m_dir / "rugdata.txt"; }

    // Finds a value's box by its accessible name, or gives null when none matches. Callers use the
    // result at once, so a renamed box has to be renamed here too.
    QDoubleSpinBox* Spin(const char* name) {
        for (auto* box : window->findChildren<QDoubleSpinBox*>())
            if (box->accessibleName() == QString::fromLatin1(name))
                return box;
        return nullptr;
    }

    // A real mouse click on the button with this object name. Any prompt it raises is answered
    // from the scripted answers, which must be queued beforehand.
    void Click(const char* button) {
        QTest::mouseClick(window->findChild<QPushButton*>(button), Qt::LeftButton);
        QTest::qWait(10);
    }

    QAction* Action(const char* name) { return window->findChild<QAction*>(name); }

    // Declared first so that it is destroyed last, after the window that works on files in it.
    TempDir m_dir;
    ScriptedServices services;
    std::unique_ptr<MainWindow> window;
};

TEST_F(UndoTest, MixedChangesAreUndoneAndRedoneToTheExactValuesAndFile) {
    // Both the bytes and the values are kept: equal values could still be written differently.
    const std::string original = ReadBytes(File());
    const DesignValues start = DesignValues::Of(window->Design());

    services.Answer({"40"});
    Click("Command1");
    const DesignValues wider = DesignValues::Of(window->Design());
    // Two nudges that settle together, then a third after they have settled.
    Spin("Edit shwoosh")->stepUp();
    Spin("Edit shwoosh")->stepUp();
    // Settling closes the step, so the two nudges above undo together and the length change below
    // starts a step of its own.
    ASSERT_TRUE(window->SavePendingChange());
    const DesignValues nudged = DesignValues::Of(window->Design());
    Spin("Edit rug length")->setValue(48);
    ASSERT_TRUE(window->SavePendingChange());
    const std::string last = ReadBytes(File());

    // The caption names the step that would be undone next, with its old and new values.
    EXPECT_EQ(Action("Undo")->text(), "Undo rug length 36 to 48");
    Action("Undo")->trigger();
    EXPECT_EQ(DesignValues::Of(window->Design()), nudged);
    EXPECT_EQ(Action("Undo")->text(), "Undo shwoosh 5 to 7");
    Action("Undo")->trigger();
    EXPECT_EQ(DesignValues::Of(window->Design()), wider);
    // The box has to follow the undo, not only the design behind it.
    EXPECT_EQ(Spin("Edit shwoosh")->value(), 5);
    Action("Undo")->trigger();
    EXPECT_EQ(DesignValues::Of(window->Design()), start);
    EXPECT_EQ(ReadBytes(File()), original);
    // Three steps were made and three undone, so nothing may be left; a fourth step would mean
    // that the nudges were not joined.
    EXPECT_FALSE(Action("Undo")->isEnabled());
    EXPECT_EQ(Spin("Edit rug width")->value(), 20);

    for (int i = 0; i < 3; ++i)
        Action("Redo")->trigger();
    EXPECT_FALSE(Action("Redo")->isEnabled());
    // Redo has to write the file as well, and to the same bytes as the edits did.
    EXPECT_EQ(ReadBytes(File()), last);
    RugDesign saved;
    // An empty result means that the file was read without an error.
    ASSERT_EQ(ReadDesignFile(saved, File()), std::nullopt);
    EXPECT_EQ(saved.RugLength, DesignValue::Number(48));
    EXPECT_EQ(saved.Shwoosh, DesignValue::Number(7));
}

TEST_F(UndoTest, ASegmentCountChangeWithItsSizesAndColorsIsOneStep) {
    const DesignValues start = DesignValues::Of(window->Design());
    // Answers in the order they are asked for: the count, the sizes, which add up to 100, and the
    // colors.
    services.Answer({"3", "30 30 40", "9 25 33"});
    Click("Command6");
    ASSERT_EQ(window->Design().SegmentCount, 3);
    EXPECT_EQ(Action("Undo")->text(), "Undo segments");
    Action("Undo")->trigger();
    EXPECT_EQ(DesignValues::Of(window->Design()), start);
    // Disabled after a single undo, which shows that the three answers made one step.
    EXPECT_FALSE(Action("Undo")->isEnabled());
    EXPECT_EQ(Action("Redo")->text(), "Redo segments");
}

TEST_F(UndoTest, AnAdoptedVariationIsTheDesignItsThumbnailShowedAndOneStep) {
    VariationsGrid& grid = window->WorkbenchPanel().Grid();
    // The thumbnails are drawn in the background, so the test waits until their summaries are
    // there to read.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !grid.IsDrawing(); }, 5000));
    QToolButton* corner = nullptr;
    for (auto* cell : grid.findChildren<QToolButton*>())
        if (cell->accessibleName() == "Adopt variation shwoosh 3, ratio 0.9")
            corner = cell;
    ASSERT_NE(corner, nullptr);
    // Read before the click, as adopting the variation may give the cell another summary.
    const QString shown = corner->toolTip();
    const DesignValues before = DesignValues::Of(window->Design());

    QTest::mouseClick(corner, Qt::LeftButton);
    EXPECT_EQ(window->Design().Shwoosh, DesignValue::Number(3));
    EXPECT_EQ(window->Design().RepeatRatio, DesignValue::Number(0.9));
    // Its summary is the summary of the design now adopted, as tavorin-cli prints it.
    RugDesign adopted = window->Design();
    ListingSurface summary(ListingSurface::BoxKeeping::Drop);
    ASSERT_EQ(DrawRug(adopted, summary, kDesignViewPlacement, true), std::nullopt);
    QString expected;
    // Line breaks go between lines, none before the first or after the last, to match the tooltip
    // exactly.
    for (const std::string& line : summary.Lines())
        expected +=
            (expected.isEmpty() ? QString() : QStringLiteral("\n")) + QString::fromStdString(line);
    EXPECT_EQ(shown, expected);
    RugDesign saved;
    ASSERT_EQ(ReadDesignFile(saved, File()), std::nullopt);
    EXPECT_EQ(saved.Shwoosh, DesignValue::Number(3));

    // Two values changed in one step, so one caption lists both and one undo takes both back.
    EXPECT_EQ(Action("Undo")->text(), "Undo repeat ratio 1 to 0.9, shwoosh 5 to 3");
    Action("Undo")->trigger();
    EXPECT_EQ(DesignValues::Of(window->Design()), before);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !grid.IsDrawing(); }, 5000));
}

} // namespace
