// The workbench driven through its real widgets on the offscreen platform: live values, the
// segments table, saving once a change settles, the large view, and what a screen reader and the
// keyboard reach.
#include "model/designfile.h"
#include "support/scriptedservices.h"
#include "support/tempdir.h"
#include "ui/mainwindow.h"
#include "ui/rugview.h"
#include "ui/workbench.h"

#include <QAction>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

const fs::path kData = TAVORIN_TEST_DATA;

class WorkbenchTest : public testing::Test {
protected:
    void SetUp() override {
        fs::copy_file(kData / "shwoosh.txt", File());
        window =
            std::make_unique<MainWindow>(File(), WindowServices{&services, &services, &services});
        window->show();
        window->resize(1600, 900); // room for the workbench, as on a desktop
        QTest::qWait(50);
        WaitForTheLargeView();
    }

    fs::path File() const { return m_dir / "rugdata.txt"; }

    template <typename T> T* Control(const QString& accessibleName) {
        for (T* widget : window->findChildren<T*>())
            if (widget->accessibleName() == accessibleName)
                return widget;
        ADD_FAILURE() << "no control named " << accessibleName.toStdString();
        return nullptr;
    }

    // The reason shown beside a control: the next label after it that is shown.
    QString ReasonBeside(QWidget* control) {
        for (QLabel* label : control->parentWidget()->findChildren<QLabel*>())
            if (label->isVisible() && label->text().endsWith(QStringLiteral("Re-enter value")))
                return label->text();
        return {};
    }

    void WaitForTheLargeView() {
        RugView& view = window->WorkbenchPanel().View();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !view.IsDrawing(); }, 5000));
    }

    void WaitUntilSaved() {
        ASSERT_TRUE(QTest::qWaitFor([&] { return !window->HasPendingChange(); }, 3000));
    }

    TempDir m_dir;
    ScriptedServices services;
    std::unique_ptr<MainWindow> window;
};

TEST_F(WorkbenchTest, ANudgedValueIsAppliedAtOnceAndSavedOnceItSettles) {
    const std::string before = ReadBytes(File());
    auto* shwoosh = Control<QDoubleSpinBox>("Edit shwoosh");
    shwoosh->setFocus();
    QTest::keyClick(shwoosh, Qt::Key_Up);
    QTest::keyClick(shwoosh, Qt::Key_Up);
    EXPECT_EQ(window->Design().Shwoosh, DesignValue::Number(7));
    // Not written at every step: the file waits for the value to settle.
    EXPECT_EQ(ReadBytes(File()), before);
    EXPECT_TRUE(window->HasPendingChange());
    WaitUntilSaved();
    RugDesign saved;
    ASSERT_EQ(ReadDesignFile(saved, File()), std::nullopt);
    EXPECT_EQ(saved.Shwoosh, DesignValue::Number(7));
    WaitForTheLargeView();
}

TEST_F(WorkbenchTest, ARefusedValueSaysWhyAndChangesNothing) {
    const std::string before = ReadBytes(File());
    auto* shwoosh = Control<QDoubleSpinBox>("Edit shwoosh");
    shwoosh->setValue(-50);
    EXPECT_EQ(ReasonBeside(shwoosh), "Repeats shrink to nothing  Re-enter value");
    EXPECT_EQ(window->Design().Shwoosh, DesignValue::Number(5));
    EXPECT_FALSE(window->HasPendingChange());
    QTest::qWait(900);
    EXPECT_EQ(ReadBytes(File()), before);

    auto* picks = Control<QDoubleSpinBox>("Edit picks per inch");
    picks->setValue(0);
    EXPECT_EQ(ReasonBeside(picks), "Must be more than 0  Re-enter value");
    EXPECT_EQ(window->Design().PicksPerInch, DesignValue::Number(4));
}

TEST_F(WorkbenchTest, ARedButtonEditShowsInTheWorkbench) {
    services.Answer({"40"});
    QTest::mouseClick(window->findChild<QPushButton*>("Command1"), Qt::LeftButton);
    QTest::qWait(10);
    EXPECT_EQ(Control<QDoubleSpinBox>("Edit rug width")->value(), 40);
}

TEST_F(WorkbenchTest, ClosingTheWindowWritesAChangeNotYetSettled) {
    Control<QDoubleSpinBox>("Edit rug length")->setValue(48);
    ASSERT_TRUE(window->HasPendingChange());
    window->close();
    RugDesign saved;
    ASSERT_EQ(ReadDesignFile(saved, File()), std::nullopt);
    EXPECT_EQ(saved.RugLength, DesignValue::Number(48));
}

TEST_F(WorkbenchTest, SegmentsAreAddedRemovedAndCheckedAsTheListEditorsCheckThem) {
    QTest::mouseClick(Control<QPushButton>("Add segment"), Qt::LeftButton);
    QTest::qWait(10); // the table's old controls go
    RugDesign& design = window->Design();
    ASSERT_EQ(design.SegmentCount, 3);
    EXPECT_EQ(design.SegmentSizes[2], DesignValue::Number(25));
    EXPECT_EQ(design.SegmentSizes[3], DesignValue::Number(25));
    EXPECT_EQ(design.ColorNumbers[3], DesignValue::Number(25));
    EXPECT_EQ(Control<QLabel>("Total of the segment sizes")->text(), "Total: 100 %");

    // A total of 110 is refused with the sizes editor's message; the design keeps its sizes.
    Control<QDoubleSpinBox>("Edit size of segment 1")->setValue(60);
    EXPECT_EQ(design.SegmentSizes[1], DesignValue::Number(50));
    EXPECT_EQ(Control<QLabel>("Total of the segment sizes")->text(), "Total: 110 %");
    bool told = false;
    for (QLabel* label : window->findChildren<QLabel*>())
        told = told || (label->isVisible() &&
                        label->text().toStdString() == design.MsgBadSizes.PrintedForm());
    EXPECT_TRUE(told);

    Control<QDoubleSpinBox>("Edit size of segment 2")->setValue(15);
    EXPECT_EQ(design.SegmentSizes[1], DesignValue::Number(60));
    QTest::mouseClick(Control<QPushButton>("Remove segment"), Qt::LeftButton);
    EXPECT_EQ(design.SegmentCount, 2);
    EXPECT_EQ(design.SegmentSizes[1], DesignValue::Number(60));
    EXPECT_EQ(design.SegmentSizes[2], DesignValue::Number(40));
    WaitUntilSaved();
    RugDesign saved;
    ASSERT_EQ(ReadDesignFile(saved, File()), std::nullopt);
    EXPECT_EQ(saved.SegmentSizes[1], DesignValue::Number(60));
}

TEST_F(WorkbenchTest, TheLargeViewFillsItselfAndZooms) {
    RugView& view = window->WorkbenchPanel().View();
    const QImage picture = view.Picture();
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.size(), view.viewport()->size() * view.devicePixelRatioF());
    // A point inside the rug, which starts a margin from the view's left edge.
    const QPoint middle(static_cast<int>(20 * view.devicePixelRatioF()), picture.height() / 2);
    ASSERT_GT(picture.width(), 300);
    const QRgb color = picture.pixel(middle) & 0xFFFFFF;
    EXPECT_TRUE(color == 0xFF0000u || color == 0x0000FFu) << std::hex << color;

    window->findChild<QAction*>("ZoomIn")->trigger();
    EXPECT_GT(view.Zoom(), 1);
    WaitForTheLargeView();
    EXPECT_NE(view.Picture(), picture);
    window->findChild<QAction*>("ZoomFit")->trigger();
    EXPECT_EQ(view.Zoom(), 1);
    WaitForTheLargeView();
}

TEST_F(WorkbenchTest, EveryControlIsNamedAndReachedWithTab) {
    std::vector<QWidget*> controls;
    for (QWidget* widget : window->WorkbenchPanel().findChildren<QWidget*>())
        if (widget->isVisible() && (widget->focusPolicy() & Qt::TabFocus) &&
            (qobject_cast<QAbstractSpinBox*>(widget) || qobject_cast<QAbstractButton*>(widget)))
            controls.push_back(widget);
    ASSERT_GE(controls.size(), 6u + 2 * 2 + 2);
    for (QWidget* control : controls) {
        EXPECT_FALSE(control->accessibleName().isEmpty()) << control->metaObject()->className();
        EXPECT_FALSE(control->toolTip().isEmpty()) << control->accessibleName().toStdString();
    }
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
    for (int step = 0; step < 300 && !allReached(); ++step) {
        QWidget* focus = QApplication::focusWidget();
        reached.insert(focus);
        QTest::keyClick(focus, Qt::Key_Tab);
    }
    for (QWidget* control : controls)
        EXPECT_TRUE(reached.count(control))
            << control->accessibleName().toStdString() << " " << control->metaObject()->className();
}

} // namespace
