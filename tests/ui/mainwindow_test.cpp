/*
 * Drives a real MainWindow by clicking its red buttons and triggering its menu actions, then
 * checks widget geometry, canvas pixels, the bytes of the design file and the log of the scripted
 * services. A test first decides what stands at File(): a copied fixture, bytes of its own or
 * nothing at all. Open then builds and shows the window on that path. Answers to prompts must be
 * queued in services before the click that asks for them, because the whole dialogue runs inside
 * the click. What was asked, alerted or noticed is read back from services afterwards.
 */
#include "support/scriptedservices.h"
#include "support/tempdir.h"
#include "ui/fabricstable.h"
#include "ui/findpanel.h"
#include "ui/loombox.h"
#include "ui/mainwindow.h"
#include "ui/persistentcanvas.h"
#include "ui/variationsgrid.h"
#include "ui/workbench.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QTest>
#include <QTextBrowser>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// Fixtures are copied or read from here and never opened in place, so what a test saves lands in
// its temporary folder.
const fs::path kData = TAVORIN_TEST_DATA;

// The window on the offscreen platform (96 dpi: 15 twips a pixel), with scripted services, in a
// folder of its own.
class MainWindowTest : public testing::Test {
protected:
    // Without a fixture name the path stays as the test left it: missing, damaged or altered. A
    // test that writes File() itself must call it that way, since copy_file throws when the target
    // already exists.
    void Open(const char* fixture = nullptr) {
        if (fixture)
            fs::copy_file(kData / fixture, File());
        // One object plays all three services, so its single log keeps prompts, alerts and notices
        // in the order they came.
        window =
            std::make_unique<MainWindow>(File(), WindowServices{&services, &services, &services});
        window->show();
        // Runs the event loop, so that work left until the window starts is done before the test
        // looks.
        QTest::qWait(50);
    }

    fs::path File() const { return m_dir / "rugdata.txt"; }

    // Searches all descendants by object name and type. A missing child fails the test but still
    // returns null, so a caller that goes on to use the pointer needs an ASSERT of its own.
    template <typename T> T* Child(const char* name) {
        T* child = window->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(child, nullptr) << name;
        return child;
    }

    QImage Canvas() {
        return window->findChild<PersistentCanvas*>(QStringLiteral("Form1Canvas"))->Present();
    }

    // Takes a point in twips and cuts it down to a whole pixel: (4400, 4490) reads pixel (293,
    // 299). The mask drops the alpha byte, so results compare with plain 0xRRGGBB values.
    QRgb CanvasAt(double xTwips, double yTwips) {
        return Canvas().pixel(static_cast<int>(xTwips / 15), static_cast<int>(yTwips / 15)) &
               0xFFFFFF;
    }

    // mouseClick delivers the press and release before it returns, so the button's handler has run
    // by then, prompts included. The short wait lets posted events such as repaints follow.
    void Click(const char* button) {
        QTest::mouseClick(Child<QPushButton>(button), Qt::LeftButton);
        QTest::qWait(10);
    }

    // Members are destroyed in reverse order: the window goes first, while the services it points
    // to and the folder holding its file still exist. Keep the window last.
    TempDir m_dir;
    ScriptedServices services;
    std::unique_ptr<MainWindow> window;
};

TEST_F(MainWindowTest, ControlsStandWhereTheLayoutPutsThem) {
    Open("shwoosh.txt");
    EXPECT_EQ(window->windowTitle(), "Tavorin (version of March 24, 2002)");
    EXPECT_EQ(window->font().family(), "Times New Roman");
    EXPECT_EQ(window->font().pointSize(), 12);

    // In twips, from Command1 to Command9.
    const int tops[] = {520, 820, 1120, 1680, 2000, 2280, 2600, 3200, 4360};
    QWidget* previous = nullptr;
    for (int i = 0; i < 9; ++i) {
        const std::string name = "Command" + std::to_string(i + 1);
        auto* button = Child<QPushButton>(name.c_str());
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->text(), " ");
        // Rounds twips to the nearest pixel: 520 is 34 pixels and 10 twips over, giving 35, while
        // 2000 is 133 and 5 over, giving 133.
        EXPECT_EQ(button->geometry(), QRect(13, tops[i] / 15 + (tops[i] % 15 > 7), 19, 19)) << name;
        EXPECT_TRUE(button->isVisible());
        // Pixel (9, 9) is the middle of the 19 by 19 button; its text is a single space, so no
        // glyph covers the red.
        EXPECT_EQ(button->grab().toImage().pixel(9, 9) & 0xFFFFFF, 0xFF0000u) << name;
        // Tab must go from each button straight to the next number, with no other widget between
        // them in the chain.
        if (previous) {
            EXPECT_EQ(previous->nextInFocusChain(), button) << name;
        }
        previous = button;
    }

    auto* label1 = Child<QLabel>("Label1");
    EXPECT_EQ(label1->text(), "Click a red button to edit");
    EXPECT_EQ(label1->geometry(), QRect(184, 16, 81, 49));
    EXPECT_TRUE(label1->isVisible());
    EXPECT_TRUE(label1->wordWrap());

    auto* label2 = Child<QLabel>("Label2");
    EXPECT_EQ(label2->geometry(), QRect(384, 304, 233, 49));
    EXPECT_FALSE(label2->isVisible());
    EXPECT_EQ(label2->alignment(), Qt::AlignCenter);
    // grab renders a widget even while it is hidden, so the yellow background can be checked
    // before any message shows. The corner pixel keeps clear of centered text.
    const QImage shown = label2->grab().toImage();
    EXPECT_EQ(shown.pixel(1, 1) & 0xFFFFFF, 0xFFFF00u);

    auto* picture1 = Child<QWidget>("Picture1");
    EXPECT_EQ(picture1->geometry(), QRect(48, 0, 217, 219));
    EXPECT_FALSE(picture1->isVisible());
}

TEST_F(MainWindowTest, WhatTheFirstFrameDoesNotShowIsBuiltOnceAsTheWindowStartsOrWhenAskedFor) {
    fs::copy_file(kData / "shwoosh.txt", File());
    // Asked for before the window shows: built then, and not again at start.
    window = std::make_unique<MainWindow>(File(), WindowServices{&services, &services, &services});
    auto* tabs = window->findChild<QTabWidget*>(QStringLiteral("RugPictures"));
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(tabs->count(), 3);
    EXPECT_EQ(tabs->tabText(2), "Find");
    EXPECT_EQ(tabs->tabToolTip(1),
              "The rug with other shwooshes and ratios: click one to take its values");
    EXPECT_EQ(window->findChildren<FabricsTable*>().size(), 0u);
    FabricsTable& fabrics = window->FabricsPanel();
    window->show();
    QTest::qWait(50);
    // Comparing addresses, not just the count, proves that starting the window kept the table
    // handed out earlier; a rebuilt one would leave the reference above dangling.
    EXPECT_EQ(window->findChildren<FabricsTable*>(), QList<FabricsTable*>{&fabrics});
    EXPECT_EQ(window->findChildren<LoomBox*>().size(), 1u);
    EXPECT_EQ(window->findChildren<VariationsGrid*>().size(), 1u);

    // The tabs hold the real pages where the stand-ins were, with their titles and tips.
    Workbench& bench = window->WorkbenchPanel();
    ASSERT_EQ(tabs->count(), 3);
    EXPECT_EQ(tabs->widget(1), &bench.Grid());
    // The search page sits inside a scroll area, so the tab's own widget is not the panel itself.
    EXPECT_EQ(qobject_cast<QScrollArea*>(tabs->widget(2))->widget(), &bench.Finder());
    EXPECT_EQ(tabs->tabText(1), "Variations");
    EXPECT_EQ(tabs->tabToolTip(2),
              "Search for a look: columns, zigzags (argyle), bands or hit-and-miss");

    // Started without being asked for: built as the window starts.
    window.reset();
    window = std::make_unique<MainWindow>(File(), WindowServices{&services, &services, &services});
    EXPECT_EQ(window->findChildren<VariationsGrid*>().size(), 0u);
    window->show();
    QTest::qWait(50);
    EXPECT_EQ(window->findChildren<VariationsGrid*>().size(), 1u);
    EXPECT_EQ(window->findChildren<FabricsTable*>().size(), 1u);
}

TEST_F(MainWindowTest, MenusOfferPrintSaveAndExit) {
    Open("shwoosh.txt");
    // Print and Save first, Exit last; what came later stands between them.
    const QList<QAction*> bar = window->menuBar()->actions();
    ASSERT_EQ(bar.size(), 6);
    EXPECT_EQ(bar[0]->text(), "Print");
    EXPECT_EQ(bar[1]->text(), "Save");
    EXPECT_EQ(bar[2]->text(), "Design");
    EXPECT_EQ(bar[3]->text(), "View");
    EXPECT_EQ(bar[4]->text(), "Help");
    EXPECT_EQ(bar[5]->text(), "Exit");
    // Exit has no menu under it, so it acts directly from the bar.
    EXPECT_EQ(bar[5]->menu(), nullptr);
    EXPECT_EQ(Child<QMenu>("ViewMenu")->actions().back()->objectName(), "CuttingPlan");

    const QList<QAction*> print = Child<QMenu>("Zprint")->actions();
    ASSERT_EQ(print.size(), 5);
    EXPECT_EQ(print[0]->text(), "Slow print");
    EXPECT_TRUE(print[1]->isSeparator());
    EXPECT_EQ(print[2]->text(), "Fast print");
    // What is printed beside the rug comes after it.
    EXPECT_TRUE(print[3]->isSeparator());
    EXPECT_EQ(print[4]->text(), "Loom booklet...");

    const QList<QAction*> save = Child<QMenu>("Xsave")->actions();
    ASSERT_EQ(save.size(), 5);
    EXPECT_EQ(save[0]->text(), "Save screen to disk");
    EXPECT_EQ(save[1]->text(), "Save high resolution image (rug only)");
    EXPECT_TRUE(save[2]->isSeparator());
    EXPECT_EQ(save[3]->text(), "Export picture...");
    EXPECT_EQ(save[4]->text(), "Loom booklet...");

    QStringList design;
    // Separators become "-", so one comparison covers the wording, the order and the grouping.
    for (QAction* action : Child<QMenu>("DesignMenu")->actions())
        design << (action->isSeparator() ? QStringLiteral("-") : action->text());
    EXPECT_EQ(design, QStringList({"New...", "Open...", "Recent designs", "Save As...",
                                   "Back to the design as opened", "Read the file again", "-",
                                   "Undo", "Redo"}));
}

TEST_F(MainWindowTest, StartUpShowsTheDesignOnThePersistentImage) {
    Open("shwoosh.txt");
    EXPECT_EQ(window->Design().RugWidth, DesignValue::Number(20));
    EXPECT_EQ(CanvasAt(4400, 4490), 0xFF0000u); // the rug's first pick
    EXPECT_EQ(CanvasAt(1000, 3950), 0xFF0000u); // the segment bar
    EXPECT_EQ(CanvasAt(8000, 2000), 0xFFFFFFu); // beside the rug
    EXPECT_TRUE(services.log.empty());
}

TEST_F(MainWindowTest, StartUpWithoutAFileOpensTheStarterAndSaysSo) {
    Open();
    EXPECT_TRUE(Child<QLabel>("Label2")->isVisible());
    EXPECT_TRUE(Child<QLabel>("Label2")->text().startsWith("No design file yet"));
    // The starter is only shown; opening it puts nothing on disk.
    EXPECT_FALSE(fs::exists(File()));
    EXPECT_EQ(CanvasAt(4400, 4490), 0xFF0000u);
}

TEST_F(MainWindowTest, StartUpWithAnUnreadableFileMovesItAside) {
    WriteBytes(File(), "not a design");
    Open();
    ASSERT_EQ(services.log.size(), 1u);
    EXPECT_NE(services.log[0].find("line 2"), std::string::npos) << services.log[0];
    // The unreadable bytes survive under a longer name beside the original path.
    EXPECT_EQ(ReadBytes(File().string() + ".unreadable"), "not a design");
    EXPECT_EQ(window->Design().SegmentCount, 2);
}

TEST_F(MainWindowTest, RedButtonEditsTheValueAndRedraws) {
    Open("shwoosh.txt");
    // This point lies to the right of a 20 inch rug, so it is white now and must be covered once
    // the width is 40.
    EXPECT_EQ(CanvasAt(7500, 4490), 0xFFFFFFu);
    services.Answer({"40"});
    Click("Command1");
    EXPECT_EQ(services.asked.back().title, "RUG WIDTH (inches)");
    // An edit reaches the file at once, as a bare 40 between line ends; Exit writes the same value
    // with a space on either side.
    EXPECT_NE(ReadBytes(File()).find("\r\n40\r\n"), std::string::npos);
    EXPECT_NE(CanvasAt(7500, 4490), 0xFFFFFFu); // the rug is now 40 inches wide
}

TEST_F(MainWindowTest, CancelLeavesFileAndViewAsTheyWere) {
    Open("shwoosh.txt");
    const QImage before = Canvas();
    const std::string bytes = ReadBytes(File());
    // An empty answer stands for Cancel.
    services.Answer({""});
    Click("Command7");
    EXPECT_EQ(services.asked.back().title, "SHWOOSH");
    EXPECT_EQ(ReadBytes(File()), bytes);
    EXPECT_EQ(Canvas(), before);
}

TEST_F(MainWindowTest, RefusedValueShowsTheMessageUntilTheEditorEnds) {
    Open("shwoosh.txt");
    // The 0 is refused and the question asked again; the empty answer then ends the editor. The
    // label keeps its last text after it is hidden, which is why the message can still be read
    // below.
    services.Answer({"0", ""});
    Click("Command3");
    EXPECT_EQ(Child<QLabel>("Label2")->text(), "Must be more than 0  Re-enter value");
    EXPECT_EQ(services.log,
              (std::vector<std::string>{"ask PICKS PER INCH", "alert", "ask PICKS PER INCH"}));
    EXPECT_FALSE(Child<QLabel>("Label2")->isVisible());
}

TEST_F(MainWindowTest, PaletteChartIsShownWhileColorsAreAsked) {
    Open("shwoosh.txt");
    auto* picture1 = Child<PersistentCanvas>("Picture1");
    QImage chart;
    bool shown = false;
    // Called while the prompt is up, the only time the chart is visible, so both its visibility
    // and its picture must be captured here.
    services.onAsk = [&](const PromptRequest&) {
        shown = picture1->isVisible();
        chart = picture1->Present();
    };
    services.Answer({"9 25"});
    Click("Command9");
    ASSERT_TRUE(shown);
    EXPECT_FALSE(picture1->isVisible());
    // Squares are 400 twips wide, eight to a row, numbered from 1. Number 25 gives q = 0 and r =
    // 3, so the offset (380, 380) reads pixel (25, 105). That offset lies below the area where the
    // number is drawn, so it shows the plain color.
    auto square = [&](int number, int dx, int dy) {
        const int q = (number - 1) % 8, r = (number - 1) / 8;
        return chart.pixel((400 * q + dx) / 15, (400 * r + dy) / 15) & 0xFFFFFF;
    };
    EXPECT_EQ(square(9, 380, 380), 0xFF0000u);
    EXPECT_EQ(square(25, 380, 380), 0x0000FFu);
    EXPECT_EQ(square(64, 380, 380), qRgb(150, 90, 200) & 0xFFFFFFu);
    // The numbers: white on color 1 (black), black on color 8 (light gray).
    // The lightest and darkest gray within the square's number.
    auto grays = [&](int number) {
        const int q = (number - 1) % 8, r = (number - 1) / 8;
        // Both start at the opposite extreme, so the first pixel read replaces them.
        int lightest = 0, darkest = 255;
        for (int y = (400 * r + 50) / 15; y < (400 * r + 320) / 15; ++y)
            for (int x = (400 * q + 100) / 15; x < (400 * q + 380) / 15; ++x) {
                lightest = std::max(lightest, qGray(chart.pixel(x, y)));
                darkest = std::min(darkest, qGray(chart.pixel(x, y)));
            }
        return std::pair{lightest, darkest};
    };
    // The background alone cannot pass either check: a black square has nothing above 200, and a
    // light gray one nothing below 60.
    EXPECT_GT(grays(1).first, 200); // a white number on black
    EXPECT_LT(grays(8).second, 60); // a black number on light gray
}

TEST_F(MainWindowTest, CountButtonAsksSizesAndColorsForTheNewCount) {
    Open("shwoosh.txt");
    // Consumed in order: the count, then one size and one color for each of the three segments.
    // The sizes add up to 100.
    services.Answer({"3", "30 30 40", "9 25 33"});
    Click("Command6");
    EXPECT_EQ(services.AnswersLeft(), 0u);
    const std::string bytes = ReadBytes(File());
    // Values typed with spaces between them are saved in the file's own form, separated by commas
    // and with a leading space.
    EXPECT_NE(bytes.find("\r\n 3 \r\n"), std::string::npos) << bytes;
    EXPECT_NE(bytes.find("\r\n 30, 30, 40\r\n"), std::string::npos) << bytes;
    EXPECT_NE(bytes.find("\r\n 9, 25, 33\r\n"), std::string::npos) << bytes;
    EXPECT_FALSE(Child<QLabel>("Label2")->isVisible());
}

TEST_F(MainWindowTest, ExitWritesThePrintedFormAndCloses) {
    Open("shwoosh.txt");
    services.Answer({"40"});
    Click("Command1");
    Child<QAction>("XExit")->trigger();
    EXPECT_NE(ReadBytes(File()).find("\r\n 40 \r\n"), std::string::npos);
    EXPECT_FALSE(window->isVisible());
}

TEST_F(MainWindowTest, ExitThatCannotWriteKeepsTheWindowOpen) {
    Open("shwoosh.txt");
    fs::remove(File());
    // A folder at the path makes the write fail even for a user whom file permissions would not
    // stop.
    fs::create_directory(File()); // a folder where the design file should be
    Child<QAction>("XExit")->trigger();
    EXPECT_TRUE(window->isVisible());
    ASSERT_FALSE(services.log.empty());
    // rfind with position 0 can match only at the very start, so this asks whether the entry
    // begins with the text; the reason that follows is left open.
    EXPECT_EQ(services.log.back().rfind("notice Design not saved", 0), 0u);
}

TEST_F(MainWindowTest, CuttingPlanOfAnUndrawableDesignSaysWhy) {
    std::string design = ReadBytes(kData / "shwoosh.txt");
    // Swaps three characters for three, turning the picks per inch into 0 and leaving the line end
    // alone. A fixture without this line would make replace throw, as find would return npos.
    design.replace(design.find(" 4 \r\n"), 3, " 0 ");
    WriteBytes(File(), design);
    Open();
    Child<QAction>("CuttingPlan")->trigger();
    ASSERT_FALSE(services.log.empty());
    EXPECT_EQ(services.log.back(),
              "notice Cutting plan: Cannot draw the rug: picks per inch must be above 0");
}

TEST_F(MainWindowTest, ClosingByTheFrameWritesNothing) {
    Open("shwoosh.txt");
    const std::string bytes = ReadBytes(File());
    // No edit was made, so there is nothing to save. Exit would have rewritten the file in its
    // printed form.
    window->close();
    EXPECT_EQ(ReadBytes(File()), bytes);
}

TEST_F(MainWindowTest, SaveAsHasTheKeyTheReadmePromisesWhateverTheDesktop) {
    Open("shwoosh.txt");
    // Spelled out rather than taken from QKeySequence::SaveAs, which has no key on some platforms.
    EXPECT_EQ(Child<QAction>("SaveDesignAs")->shortcut(),
              QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
}

TEST_F(MainWindowTest, HelpExplainsTavorinAndSaysItsVersion) {
    Open("shwoosh.txt");
    EXPECT_FALSE(window->windowIcon().isNull());
    auto* how = Child<QAction>("HelpHowItWorks");
    EXPECT_EQ(how->shortcut(), QKeySequence(QKeySequence::HelpContents));
    how->trigger();
    // Found by type alone, so the help page must be a descendant of the window.
    auto* page = window->findChild<QTextBrowser*>();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->isVisible());
    for (const char* word : {"Picks per inch", "Shwoosh", "pool"})
        EXPECT_TRUE(page->toPlainText().contains(QString::fromLatin1(word))) << word;

    Child<QAction>("HelpAbout")->trigger();
    ASSERT_FALSE(services.log.empty());
    // The version macro is a string literal joined to the text before it, so the notice must carry
    // the version of this very build.
    EXPECT_EQ(services.log.back().rfind("notice About Tavorin: Tavorin " TAVORIN_VERSION, 0), 0u)
        << services.log.back();
}

} // namespace
