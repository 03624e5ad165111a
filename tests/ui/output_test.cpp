// The Print and Save menus of the window, through the real widgets, painter and files.
#include "support/process.h"
#include "support/scriptedservices.h"
#include "support/tempdir.h"
#include "support/windowfixture.h"
#include "ui/mainwindow.h"
#include "ui/persistentcanvas.h"
#include "ui/printerchooser.h"

#include <QAction>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// Prints to a PDF file, or cancels, as a weaver would in the print dialog.
class PdfChooser final : public PrinterChooser {
public:
    // The printer comes in by reference, so the format and file name set here decide where the
    // caller's painting goes. Returning false leaves the printer as it came.
    bool Choose(QPrinter& printer, const QString&) override {
        // Counted before the cancel check, so a test can tell a cancelled dialog from one that was
        // not asked for.
        ++chosen;
        if (cancel)
            return false;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(file.string()));
        return true;
    }

    fs::path file;
    bool cancel = false;
    int chosen = 0;
};

// Opens a real window on a design of its own in a temporary folder, with the print chooser, file
// dialogs and prompts scripted. Tests pick menu actions through Choose, then look at the window,
// the PDF or the bitmap that results.
class OutputTest : public testing::Test {
protected:
    void SetUp() override {
        // Colors 25 (blue) and 33 (green): any pure red on a page is a red button or Label1.
        std::string design = ReadBytes(fs::path(TAVORIN_TEST_DATA) / "shwoosh.txt");
        // The text sought is 8 characters long, hence the 8. Were the colors missing from the
        // sample, find would give npos and replace would throw, so a changed sample stops the test
        // here.
        design.replace(design.find(" 9 , 25 "), 8, " 25 , 33 ");
        WriteBytes(File(), design);
        printers.file = m_dir / "page.pdf";
        // The file and the PDF path have to be set by now: the window opens the design as it is
        // built and keeps pointers to the scripted services.
        window = std::make_unique<MainWindow>(
            File(), WindowServices{&services, &services, &services, &printers, &dialogs});
        window->show();
        // Runs the event loop for a moment, so that the show, layout and first paint are done
        // before a test looks.
        QTest::qWait(50);
    }

    fs::path File() const { return m_dir / "rugdata.txt"; }

    // Triggers the action by its object name without opening the menu, then lets posted events
    // run. The name must be that of an existing action, as the pointer is used at once.
    void Choose(const char* name) {
        window->findChild<QAction*>(QString::fromLatin1(name))->trigger();
        QTest::qWait(10);
    }

    // True when Command1 to Command9 and Label1 all show. A single hidden one makes it false, so
    // false does not mean that all ten are hidden.
    bool ControlsVisible() {
        for (int i = 1; i <= 9; ++i)
            if (!window->findChild<QPushButton*>(QString("Command%1").arg(i))->isVisible())
                return false;
        return window->findChild<QLabel*>("Label1")->isVisible();
    }

    QImage Canvas() {
        return window->findChild<PersistentCanvas*>(QStringLiteral("Form1Canvas"))->Present();
    }

    // Counts nearly pure red, with some slack for smoothing and rendering: (255, 0, 0) counts,
    // (255, 128, 0) does not.
    static int RedPixels(const QImage& image) {
        int red = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                red += c.red() > 200 && c.green() < 60 && c.blue() < 60;
            }
        return red;
    }

    QImage PdfPage() {
        // Runs in the temporary folder, so the bare names resolve there. At 96 dots per inch the
        // picture can be compared with window pixels, and -singlefile writes page.png with no page
        // number in its name.
        const ProcessOutcome o = RunProgram(
            "pdftoppm", {"-r", "96", "-png", "-singlefile", "page.pdf", "page"}, m_dir.Path());
        // EXPECT, since ASSERT cannot be used in a function that returns a value. A failed run
        // leads to a null image, which the caller checks.
        EXPECT_EQ(o.status, 0) << o.err;
        return QImage(QString::fromStdString((m_dir / "page.png").string()));
    }

    // Members are destroyed in reverse order: the window goes first, while the services it points
    // to and its folder still exist.
    TempDir m_dir;
    ScriptedServices services;
    PdfChooser printers;
    ScriptedDialogs dialogs;
    std::unique_ptr<MainWindow> window;
};

// The pages of a PDF, as pdfinfo counts them, and its words in the order written.
std::pair<int, std::string> PagesAndWords(const fs::path& pdf) {
    const ProcessOutcome info = RunProgram("pdfinfo", {pdf.string()}, pdf.parent_path());
    const auto at = info.out.find("Pages:");
    // The label is 6 characters long and stoi skips the blanks after it, so "Pages:   4" gives 4.
    // Without the label the count is 0, which fails the caller's check instead of throwing.
    const int pages = at == std::string::npos ? 0 : std::stoi(info.out.substr(at + 6));
    const ProcessOutcome text =
        RunProgram("pdftotext", {"-raw", pdf.string(), "-"}, pdf.parent_path());
    return {pages, text.out};
}

TEST_F(OutputTest, TheLoomBookletIsSavedFromTheSaveMenuAndPrintedFromThePrintMenu) {
    // The path is given without an ending, so that the save has to add .pdf itself.
    dialogs.files = {QString::fromStdString((m_dir / "booklet").string())};
    Choose("SaveBooklet");
    EXPECT_EQ(dialogs.suggested.toStdString(), (m_dir / "rugdata at the loom.pdf").string());
    // The name is given its ending; the booklet lists every pick, the last the 144th.
    const auto [savedPages, saved] = PagesAndWords(m_dir / "booklet.pdf");
    EXPECT_GE(savedPages, 3);
    EXPECT_NE(saved.find("At the loom: rugdata.txt"), std::string::npos);
    // A rug of 36 inches at 4 picks to the inch has 144 picks. The leading line break ties the
    // number to the start of a line.
    EXPECT_NE(saved.find("\n144 left color"), std::string::npos) << saved.substr(0, 400);
    // Where it went is said.
    EXPECT_EQ(window->statusBar()->currentMessage().toStdString(),
              "The loom booklet is saved as " + (m_dir / "booklet.pdf").string());

    Choose("PrintBooklet");
    // One, after both a save and a print: saving does not go through the print chooser.
    EXPECT_EQ(printers.chosen, 1);
    const auto [printedPages, printed] = PagesAndWords(printers.file);
    EXPECT_EQ(printedPages, savedPages);
    EXPECT_NE(printed.find("\n144 left color"), std::string::npos);
    // rfind with position 0 matches only at the start, so this looks for log entries that begin
    // with "notice".
    for (const std::string& said : services.log)
        EXPECT_EQ(said.rfind("notice", 0), std::string::npos) << said;
}

TEST_F(OutputTest, FastPrintHidesTheButtonsAndLabel1OnlyWhileItPrints) {
    // Shows that the counter does find the buttons, without which the zero on the page would prove
    // nothing.
    EXPECT_GT(RedPixels(window->grab().toImage()), 100); // the red buttons are on screen
    Choose("Fprint");
    const QImage page = PdfPage();
    ASSERT_FALSE(page.isNull());
    EXPECT_EQ(RedPixels(page), 0);
    EXPECT_TRUE(ControlsVisible());
    // The page shows the design view: the segment bar's blue at its place on the window.
    const QPointF margin = QPrinter().pageLayout().paintRectPixels(96).topLeft();
    const QColor bar = page.pixelColor(margin.x() + 1000 / 15, margin.y() + 3950 / 15);
    EXPECT_GT(bar.blue(), 200);
    EXPECT_LT(bar.red(), 60);
}

TEST_F(OutputTest, CancelInThePrintDialogPrintsNothing) {
    printers.cancel = true;
    const std::string design = ReadBytes(File());
    Choose("Xprint");
    Choose("Fprint");
    // Two, one for each print command: the dialog was asked for and refused, not skipped.
    EXPECT_EQ(printers.chosen, 2);
    EXPECT_FALSE(fs::exists(printers.file));
    EXPECT_EQ(ReadBytes(File()), design);
    EXPECT_TRUE(ControlsVisible());
}

TEST_F(OutputTest, SlowPrintLeavesTheWindowAsItWas) {
    const QImage before = Canvas();
    Choose("Xprint");
    EXPECT_TRUE(fs::exists(printers.file));
    // Compared pixel for pixel with the picture taken before, so anything the print left on the
    // canvas would show.
    EXPECT_EQ(Canvas(), before);
    EXPECT_EQ(window->Design().SegmentCount, 2);
    EXPECT_NE(ReadBytes(File()).find("\r\n 25 , 33 \r\n"), std::string::npos);
}

TEST_F(OutputTest, ScreenSaveWritesThePersistentImageAsABitmap) {
    services.Answer({(m_dir / "rug #4").string()});
    Choose("Fsave");
    ASSERT_EQ(services.asked.size(), 1u);
    EXPECT_EQ(services.asked[0].text, "SAVE TO DISK FILE");
    EXPECT_EQ(services.asked[0].title, "Type file name (e.g., c:\\rugs\\rug #4)");
    EXPECT_EQ(services.asked[0].defaultText, "");
    EXPECT_EQ(services.asked[0].x, 5000);
    EXPECT_EQ(services.asked[0].y, 6200);
    // The ending is added in capitals, which matters where file names are case-sensitive.
    const QImage saved(QString::fromStdString((m_dir / "rug #4.BMP").string()), "BMP");
    ASSERT_FALSE(saved.isNull());
    EXPECT_EQ(saved.size(), window->findChild<PersistentCanvas*>("Form1Canvas")->size());
    EXPECT_EQ(RedPixels(saved), 0); // neither the buttons nor Label1
    // A bitmap loses nothing, so the blue can be compared exactly, unlike on the rendered page.
    EXPECT_EQ(saved.pixelColor(1000 / 15, 3950 / 15), QColor(0, 0, 255));
}

TEST_F(OutputTest, NameEndingInBmpGetsASecondEnding) {
    services.Answer({(m_dir / "rug.bmp").string()});
    Choose("Fsave");
    // The ending is added whatever the name already ends in.
    EXPECT_TRUE(fs::exists(m_dir / "rug.bmp.BMP"));
}

TEST_F(OutputTest, CancelledSavePromptSavesNothing) {
    // One answer for each of the two saves below.
    services.Answer({"", ""});
    Choose("Fsave");
    Choose("Ssave");
    // A name made of the ending alone is looked for in the temporary folder and in the working
    // folder.
    EXPECT_FALSE(fs::exists(m_dir / ".BMP"));
    EXPECT_FALSE(fs::exists(".BMP"));
    EXPECT_TRUE(ControlsVisible());
}

TEST_F(OutputTest, HighResolutionImageHoldsTheRugAloneAndTheViewComesBack) {
    bool controlsHidden = false;
    // Runs while the prompt is being asked, the one moment when a test can see the window in the
    // middle of the save.
    services.onAsk = [&](const PromptRequest&) { controlsHidden = !ControlsVisible(); };
    services.Answer({(m_dir / "big").string()});
    Choose("Ssave");
    EXPECT_TRUE(controlsHidden);
    EXPECT_EQ(services.asked.at(0).x, 1);
    EXPECT_EQ(services.asked.at(0).y, 6200);

    const QImage saved(QString::fromStdString((m_dir / "big.BMP").string()), "BMP");
    ASSERT_FALSE(saved.isNull());
    // 10200 / 15 is 680 rows, so the pixel read below, in row 10170 / 15 = 678, lies inside the
    // picture.
    EXPECT_GE(saved.height(), 10200 / 15);
    // The rug's first pick, blue, at its bottom-left corner; white where the panel would be.
    EXPECT_EQ(saved.pixelColor((2000 + 30) / 15, (10200 - 30) / 15), QColor(0, 0, 255));
    EXPECT_EQ(saved.pixelColor(1000 / 15, 3950 / 15), QColor(255, 255, 255));

    // Afterwards the design view is back, with the controls and the design as they were.
    EXPECT_TRUE(ControlsVisible());
    EXPECT_FALSE(window->findChild<QLabel*>("Label2")->isVisible());
    EXPECT_EQ(Canvas().pixelColor(1000 / 15, 3950 / 15), QColor(0, 0, 255));
    EXPECT_EQ(window->Design().SegmentCount, 2);
    // Sizes are counted from 1, so this is the first segment's 50.
    EXPECT_EQ(window->Design().SegmentSizes[1], DesignValue::Number(50));
}

TEST_F(OutputTest, BitmapThatCannotBeWrittenIsToldAndTheWindowComesBack) {
    // The folder is not created, so the write has to fail.
    services.Answer({(m_dir / "no-folder" / "rug").string()});
    Choose("Ssave");
    ASSERT_FALSE(services.log.empty());
    // Only the start is compared, as what follows depends on the temporary path.
    EXPECT_EQ(services.log.back().rfind("notice Picture not saved: Could not write ", 0), 0u)
        << services.log.back();
    EXPECT_TRUE(ControlsVisible());
    EXPECT_EQ(Canvas().pixelColor(1000 / 15, 3950 / 15), QColor(0, 0, 255));
}

} // namespace
