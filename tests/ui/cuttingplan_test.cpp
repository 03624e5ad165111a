/*
 * Runs the cutting plan dialog on the example rug and checks what it shows, remembers and writes.
 * The tests set its widgets as a weaver would, then read the plan back from the dialog, the
 * settings or a saved file. PDFs are read with pdftotext, pdftoppm and pdfinfo, so those programs
 * must be there to run. Settings, saved plans and the printed page go to paths in a temporary
 * directory, and notices are read from the scripted services' log.
 */
#include "engine/plan/planreport.h"
#include "output/paper.h"
#include "support/designs.h"
#include "support/process.h"
#include "support/scriptedservices.h"
#include "support/tempdir.h"
#include "ui/cuttingplandialog.h"
#include "ui/printerchooser.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QImage>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <gtest/gtest.h>
#include <tuple>

namespace {

// Answers for the weaver at the printer choice: it turns the QPrinter to PDF output into a fixed
// file and accepts, so printing needs neither a printer nor a person and leaves a file to look
// for.
class PdfPrinter final : public PrinterChooser {
public:
    explicit PdfPrinter(std::string file) : m_file(std::move(file)) {}
    bool Choose(QPrinter& printer, const QString&) override {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(m_file));
        return true;
    }

private:
    std::string m_file;
};

class CuttingPlanTest : public testing::Test {
protected:
    // Two calls in one test give two dialogs on the same settings, which is how the tests see what
    // the first one left for the next.
    std::unique_ptr<CuttingPlanDialog> Dialog() {
        return std::make_unique<CuttingPlanDialog>(design, fabrics, settings, printer, services);
    }

    // Holds no fabrics until a test parses some into it, before it makes its dialog.
    Fabrics fabrics;

    // Declared before the settings and the printer, since their initializers build paths from it.
    // Members are destroyed in reverse order, so QSettings writes what it still holds before the
    // directory object goes.
    TempDir dir;
    RugDesign design = ExampleRug();
    QSettings settings{QString::fromStdString((dir / "settings.ini").string()),
                       QSettings::IniFormat};
    PdfPrinter printer{(dir / "printed.pdf").string()};
    ScriptedServices services;
};

TEST_F(CuttingPlanTest, UnitsAreInchesUntilTheWeaverChoosesAndThenRemembered) {
    auto dialog = Dialog();
    EXPECT_EQ(dialog->Units(), PlanUnits::Inches);
    dialog->SetUnits(PlanUnits::Centimeters);
    EXPECT_EQ(Dialog()->Units(), PlanUnits::Centimeters);
}

TEST_F(CuttingPlanTest, ShowsTheBannerInItsColors) {
    auto dialog = Dialog();
    // The first plan and its page come from a worker, the dialog shown meanwhile.
    auto* shown = dialog->findChild<QLabel*>("Page");
    // The wait keeps the event loop running, without which the worker's page could not reach the
    // label.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shown->pixmap().isNull(); }, 10000));
    const QImage page = shown->pixmap().toImage();
    // The banner, 20 inches wide and 216 long, is drawn 30 twips to the inch from (600, 1500):
    // red on the left half of every strip, blue on the right.
    EXPECT_EQ(page.pixelColor((600 + 150) / 15, (1500 + 1000) / 15), QColor(255, 0, 0));
    // Dividing by 15 turns twips into pixels at 96 to the inch (1440 / 96). This point is 450 / 30
    // = 15 inches across the banner, in its right half, at pixel (70, 166).
    EXPECT_EQ(page.pixelColor((600 + 450) / 15, (1500 + 1000) / 15), QColor(0, 0, 255));
    // 750 / 30 = 25 inches across is past the banner's 20, so the bare paper shows.
    EXPECT_EQ(page.pixelColor((600 + 750) / 15, (1500 + 1000) / 15), QColor(255, 255, 255));
}

TEST_F(CuttingPlanTest, TheWindowsPlanShowsWhatIsOnHandTheLongestRugTheWarpAndTheJoin) {
    ASSERT_EQ(
        ParseFabricFileText("9 - [3 yd, 200 g/m2] red flannel\n25 - [3 yd] blue\n", fabrics, "f"),
        std::nullopt);
    // Strips slit and looped, remembered; the loom's take-up, sett, sample and headers.
    LoomSettings loom;
    loom.takeUp = 0.05;
    loom.endsPerInch = 8;
    loom.sample = 4;
    loom.headers = 1;
    // Made here rather than by Dialog(), which passes no loom settings.
    auto dialog = std::make_unique<CuttingPlanDialog>(design, fabrics, settings, printer, services,
                                                      nullptr, loom);
    dialog->findChild<QComboBox*>("Join")->setCurrentIndex(2);
    EXPECT_EQ(dialog->Plan().options.join, JoinMethod::Slit);
    // The 20 in repeat with 5% for take-up is 21 in, and the slit join adds 2 in: 23 in.
    EXPECT_DOUBLE_EQ(dialog->Plan().firstStrip, 20 * 1.05 + 2);
    EXPECT_EQ(CuttingPlanDialog::RememberedOptions(settings).join, JoinMethod::Slit);
    ASSERT_EQ(dialog->SaveAsPdf(QString::fromStdString((dir / "plan.pdf").string())), std::nullopt);
    // The "-" sends the text to standard output, where the outcome's out picks it up.
    const ProcessOutcome text = RunProgram("pdftotext", {"plan.pdf", "-"}, dir.Path());
    ASSERT_EQ(text.status, 0) << text.err;
    // The numbers follow from the rug and the loom: 3 yd is 108 in, 8 ends an inch over 20 in make
    // 160, and 144 strips end to end have 143 joins.
    for (const char* expected :
         {"Each strip: its repeat, 5% for take-up and 2 in for its join (slit and looped).",
          "on hand 108 in (3 yd), enough", "In all:",
          "The fabrics on hand make a rug of this design up to", "Warp: 160 ends (8 an inch)",
          // How each band is cut, the strips a sample and headers take, the joins at the
          // selvedges and what the rags weigh.
          "in 3 lengths of", "Sample and headers: 4 in of sample and 1 in of header at each end",
          "Strip joins: 143 of the 143 fall within 1 in of a selvedge", "The rags weigh"})
        EXPECT_NE(text.out.find(expected), std::string::npos) << expected << "\n" << text.out;
}

TEST_F(CuttingPlanTest, AWidthSteppedThroughManyValuesIsPlannedOnAWorkerForTheLast) {
    auto dialog = Dialog();
    auto* width = dialog->findChild<QDoubleSpinBox*>("FabricWidth");
    // No events are handled between these steps, so the widths before 55 are passed over while the
    // dialog is still busy with them.
    for (const double inches : {30.0, 35.0, 40.0, 50.0, 55.0})
        width->setValue(inches);
    // The window was never held up: the plan comes back, and is remembered, when it is made.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return CuttingPlanDialog::RememberedOptions(settings).fabricWidth == 55; }, 10000));
    EXPECT_EQ(dialog->Plan().options.fabricWidth, 55);
    // One asked for and saved at once is planned first: the file is the plan for what is shown.
    width->setValue(60);
    ASSERT_EQ(dialog->SaveAsCsv(QString::fromStdString((dir / "plan.csv").string())), std::nullopt);
    EXPECT_EQ(dialog->Plan().options.fabricWidth, 60);
    // Compared byte for byte with the plan the dialog now holds, so a file written from the plan
    // for 55 would fail here.
    EXPECT_EQ(ReadBytes(dir / "plan.csv"), PlanCsv(dialog->Plan(), PlanUnits::Inches));
}

TEST_F(CuttingPlanTest, PdfShowsTheBannerAndTheTables) {
    auto dialog = Dialog();
    ASSERT_EQ(dialog->SaveAsPdf(QString::fromStdString((dir / "plan.pdf").string())), std::nullopt);
    const ProcessOutcome text = RunProgram("pdftotext", {"plan.pdf", "-"}, dir.Path());
    ASSERT_EQ(text.status, 0) << text.err;
    // With no loom given and no join chosen, the defaults show: 10% take-up and a bias join. The
    // length of 216 in gives 216 / 1.5 = 144 strips. The 76.5 in to buy is 17 eighths of a yard,
    // the first whole eighth that covers 72.5 in.
    for (const char* expected :
         {"Cutting plan", "144 strips, each 1.5 in wide, cut across a banner 216 in (6 yd) long",
          "Each strip: its repeat, 10% for take-up and 1.5 in for its join (sewn on the bias).",
          // Half of the 20 in repeat, a tenth more, and half the join's 1.5 in: 11.75 in. Cut
          // with a seam, 12 in: three lengths of 48 strips (72 in and two seams) across 45 in.
          "Bands, side by side in segment order:", "1. color 9: 11.75 in to 11.75 in wide",
          "Fabric to buy, 45 in wide, with seams of 0.25 in:", "color 25: 76.5 in (2.125 yd)"})
        EXPECT_NE(text.out.find(expected), std::string::npos) << expected << "\n" << text.out;

    // At 96 dots to the inch a pixel is again 15 twips, so the point checked on the dialog's page
    // holds here too. With -singlefile only one page is drawn, and its name is plan.png with no
    // page number added.
    const ProcessOutcome png =
        RunProgram("pdftoppm", {"-r", "96", "-png", "-singlefile", "plan.pdf", "plan"}, dir.Path());
    ASSERT_EQ(png.status, 0) << png.err;
    const QImage page(QString::fromStdString((dir / "plan.png").string()));
    EXPECT_EQ(page.pixelColor((600 + 150) / 15, (1500 + 1000) / 15), QColor(255, 0, 0));
}

TEST_F(CuttingPlanTest, ThePaperChosenIsEveryPagesAndRemembered) {
    auto dialog = Dialog();
    auto* paper = dialog->findChild<QComboBox*>("Paper");
    ASSERT_NE(paper, nullptr);
    // Nothing is remembered yet, so the locale's paper is the answer.
    EXPECT_EQ(CuttingPlanDialog::RememberedPaper(settings).id(), LocalePaper().id());
    // Each row pairs a place in the Paper box with its page size and the name pdfinfo prints for
    // it, so the choice is checked in the settings and in the file itself.
    for (const auto& [index, id, name] :
         {std::tuple{1, QPageSize::A4, "(A4)"}, std::tuple{2, QPageSize::Letter, "(letter)"}}) {
        paper->setCurrentIndex(index);
        EXPECT_EQ(CuttingPlanDialog::RememberedPaper(settings).id(), id);
        ASSERT_EQ(dialog->SaveAsPdf(QString::fromStdString((dir / "plan.pdf").string())),
                  std::nullopt);
        const ProcessOutcome info = RunProgram("pdfinfo", {"plan.pdf"}, dir.Path());
        EXPECT_NE(info.out.find(name), std::string::npos) << info.out;
    }
    // The next plan opens on it.
    EXPECT_EQ(Dialog()->findChild<QComboBox*>("Paper")->currentIndex(), 2);
}

TEST_F(CuttingPlanTest, CsvAndPrintWriteTheirFiles) {
    auto dialog = Dialog();
    ASSERT_EQ(dialog->SaveAsCsv(QString::fromStdString((dir / "plan.csv").string())), std::nullopt);
    EXPECT_EQ(ReadBytes(dir / "plan.csv"), PlanCsv(dialog->Plan(), PlanUnits::Inches));
    EXPECT_EQ(dialog->findChild<QLabel*>("Saved")->text().toStdString(),
              "The plan is saved as " + (dir / "plan.csv").string());
    // The file is looked for straight after the click, so printing has to be done by the time
    // click() returns.
    dialog->findChild<QPushButton*>("Print")->click();
    EXPECT_TRUE(std::filesystem::exists(dir / "printed.pdf"));
}

TEST_F(CuttingPlanTest, FileThatCannotBeWrittenIsTold) {
    auto dialog = Dialog();
    // The directory "none" is never made, so the file cannot be created. The failure must come
    // back to the caller and also reach the weaver, as exactly one notice.
    EXPECT_TRUE(dialog->SaveAsCsv(QString::fromStdString((dir / "none" / "plan.csv").string()))
                    .has_value());
    ASSERT_EQ(services.log.size(), 1u);
    // Searching back from position 0 can match only at the start, so this compares the beginning
    // and leaves the path after it open.
    EXPECT_EQ(services.log[0].rfind("notice Cutting plan not saved: Could not write ", 0), 0u);
}

} // namespace
