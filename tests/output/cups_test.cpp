// Slow print through a real CUPS queue that writes PDF files. Run by cups_print.sh, which starts
// the print system, makes the queue and names it and its output folder in the environment.
#include "model/designfile.h"
#include "output/printing.h"
#include "support/designs.h"
#include "support/process.h"
#include "support/tempdir.h"

#include <QImage>
#include <QPrinterInfo>
#include <QTest>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

std::optional<fs::path> WaitForPdf(const fs::path& folder) {
    for (int tries = 0; tries < 300; ++tries) {
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(folder, ec))
            if (entry.path().extension() == ".pdf" && entry.file_size() > 0) {
                QTest::qWait(300); // the queue may still be writing it
                return entry.path();
            }
        QTest::qWait(100);
    }
    return std::nullopt;
}

TEST(CupsPrint, SlowPrintComesOutOfTheQueueAsAPage) {
    const QString queue = qEnvironmentVariable("TAVORIN_CUPS_PRINTER");
    const std::string out = qEnvironmentVariable("TAVORIN_CUPS_OUT").toStdString();
    ASSERT_FALSE(queue.isEmpty()) << "run through cups_print.sh";
    const QPrinterInfo info = QPrinterInfo::printerInfo(queue);
    ASSERT_FALSE(info.isNull()) << "no queue " << queue.toStdString();

    TempDir dir;
    RugDesign design = ExampleRug(5);
    QPrinter printer(info, QPrinter::HighResolution);
    printer.setDocName(QStringLiteral("tavorin-slow-print"));
    ASSERT_EQ(SlowPrint(design, {}, printer, SavingTo(design, dir / "rugdata.txt")), std::nullopt);

    const auto pdf = WaitForPdf(out);
    ASSERT_TRUE(pdf.has_value()) << "nothing came out in " << out;
    EXPECT_TRUE(fs::exists(dir / "rugdata.txt"));

    // The print system sets the text in fonts of its own, so the page is read as a picture: the
    // segment bar and the rug in their colors, and text where the panel stands.
    const ProcessOutcome png =
        RunProgram("pdftoppm", {"-r", "96", "-png", "-singlefile", pdf->string(), "page"},
                   dir.Path().string());
    ASSERT_EQ(png.status, 0) << png.err;
    const QImage page(QString::fromStdString((dir / "page.png").string()));
    ASSERT_FALSE(page.isNull());
    const QPointF margin = printer.pageLayout().paintRectPixels(96).topLeft();
    auto at = [&](double x, double y) {
        return page.pixelColor(static_cast<int>(margin.x() + x / 15),
                               static_cast<int>(margin.y() + y / 15));
    };
    auto near = [](QColor c, QColor want) {
        return std::abs(c.red() - want.red()) + std::abs(c.green() - want.green()) +
                   std::abs(c.blue() - want.blue()) <
               40;
    };
    EXPECT_TRUE(near(at(1000, 3950), Qt::red)) << at(1000, 3950).name().toStdString();
    EXPECT_TRUE(near(at(3500, 3950), Qt::blue)) << at(3500, 3950).name().toStdString();
    EXPECT_TRUE(near(at(4300, 4490), Qt::red)) << at(4300, 4490).name().toStdString();
    int dark = 0;
    for (int y = 0; y < 250 / 15; ++y)
        for (int x = 0; x < 1500 / 15; ++x)
            dark += qGray(at(600 + 15 * x, 500 + 15 * y).rgb()) < 100;
    EXPECT_GT(dark, 20) << "no text where \"Current values:\" stands";
}

} // namespace
