/*
 * Prints an example rug and a striped picture to PDF files, then judges the printed page from
 * outside the printing code: poppler's tools turn it back into words and pixels. Each test works
 * in its own temporary folder, and the printer must be pointed at a file there before anything is
 * printed. The slow print is also checked for the design file it saves on the way, both when that
 * succeeds and when it fails.
 */
#include "model/designfile.h"
#include "output/printing.h"
#include "support/designs.h"
#include "support/process.h"
#include "support/tempdir.h"

#include <QImage>
#include <QPainter>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// A printer that writes a PDF file, as the print dialog's "print to file" does.
void PrintToPdf(QPrinter& printer, const std::filesystem::path& file) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(file.string()));
}

// The first page of a PDF at 96 dpi, as poppler renders it.
QImage PageImage(const TempDir& dir, const std::string& pdf) {
    // With -singlefile the output is page.png with no page number added, the fixed name loaded
    // below.
    const ProcessOutcome o =
        RunProgram("pdftoppm", {"-r", "96", "-png", "-singlefile", pdf, "page"}, dir.Path());
    // An ASSERT cannot be used in a function that returns a value, so a failed run is recorded
    // here and the caller still gets an image, null if no page.png can be read.
    EXPECT_EQ(o.status, 0) << o.err;
    return QImage(QString::fromStdString((dir / "page.png").string()));
}

TEST(SlowPrint, PageHoldsThePanelTheBarAndTheRug) {
    TempDir dir;
    RugDesign design = ExampleRug(5);
    QPrinter printer(QPrinter::HighResolution);
    PrintToPdf(printer, dir / "slow.pdf");
    // The rendered page is the whole sheet while drawing starts inside the margins, so this offset
    // is added to every position looked up.
    const QPointF margin = printer.pageLayout().paintRectPixels(96).topLeft();
    ASSERT_EQ(SlowPrint(design, {}, printer, SavingTo(design, dir / "rugdata.txt")), std::nullopt);

    const ProcessOutcome text = RunProgram("pdftotext", {"slow.pdf", "-"}, dir.Path());
    ASSERT_EQ(text.status, 0) << text.err;
    for (const char* expected :
         {"Current values:", "Width of rug", "Length of rug", "Picks per inch",
          "Width of unwoven weft", "Ratio: First repeat/Rug width", "Number of colored segments",
          "Shwoosh", "Segment sizes (percent)", "Color numbers",
          "Repeats increase from 20 inches to 79 inches", "Fabric requirements: 59 repeats"})
        EXPECT_NE(text.out.find(expected), std::string::npos) << expected << "\n" << text.out;

    const QImage page = PageImage(dir, "slow.pdf");
    ASSERT_FALSE(page.isNull());
    // Positions are in twips from the margin's corner, 15 to a pixel at 96 dpi: x 3000 is 200
    // pixels right of it. The mask drops alpha, leaving plain RRGGBB to compare.
    auto at = [&](double x, double y) {
        return page.pixel(static_cast<int>(margin.x() + x / 15),
                          static_cast<int>(margin.y() + y / 15)) &
               0xFFFFFF;
    };
    EXPECT_EQ(at(1000, 3950), 0xFF0000u); // the segment bar's red half
    EXPECT_EQ(at(3500, 3950), 0x0000FFu); // and its blue half
    EXPECT_EQ(at(4300, 4490), 0xFF0000u); // the rug's first pick
    EXPECT_EQ(at(8000, 2000), 0xFFFFFFu);
}

TEST(SlowPrint, WritesTheDesignFileAsExitDoesAndLeavesTheDesign) {
    TempDir dir;
    RugDesign design = ExampleRug(5);
    design.RugWidth = DesignValue::Text("20");
    // Copied before printing, so a change SlowPrint made to the design would show both in the
    // saved file and in the fields compared below.
    const RugDesign before = design;
    QPrinter printer(QPrinter::HighResolution);
    PrintToPdf(printer, dir / "slow.pdf");
    ASSERT_EQ(SlowPrint(design, {}, printer, SavingTo(design, dir / "rugdata.txt")), std::nullopt);
    EXPECT_EQ(ReadBytes(dir / "rugdata.txt"), DesignFileText(before));
    EXPECT_EQ(design.RugWidth, before.RugWidth);
    EXPECT_EQ(design.SegmentCount, before.SegmentCount);
    EXPECT_EQ(design.SegmentSizes[1], before.SegmentSizes[1]);
}

TEST(SlowPrint, UnwritableDesignFileIsReportedAndThePageStillPrints) {
    TempDir dir;
    RugDesign design = ExampleRug();
    QPrinter printer(QPrinter::HighResolution);
    PrintToPdf(printer, dir / "slow.pdf");
    // Nothing creates no-folder, so the save has nowhere to write. A returned problem therefore
    // does not mean that no page was printed.
    const auto problem =
        SlowPrint(design, {}, printer, SavingTo(design, dir / "no-folder" / "rugdata.txt"));
    ASSERT_TRUE(problem.has_value());
    EXPECT_NE(problem->find("not saved"), std::string::npos) << *problem;
    EXPECT_TRUE(std::filesystem::exists(dir / "slow.pdf"));
}

TEST(PrintImage, ShowsTheImageAtItsScreenSizeWithItsColorsExact) {
    TempDir dir;
    QImage image(300, 200, QImage::Format_RGB32);
    // A new QImage holds uninitialized pixels, so it is filled before the stripes go on.
    image.fill(Qt::white);
    // Stripes of red and blue four pixels wide, as fine picks are shown: a lossy encoding would
    // blur them into each other.
    for (int x = 0; x < 152; x += 8) {
        // Each temporary painter ends with its statement, so none is still active on the image
        // when it is printed.
        QPainter(&image).fillRect(x, 0, 4, 100, Qt::red);
        QPainter(&image).fillRect(x + 4, 0, 4, 100, Qt::blue);
    }
    QPrinter printer(QPrinter::HighResolution);
    PrintToPdf(printer, dir / "fast.pdf");
    const QPointF margin = printer.pageLayout().paintRectPixels(96).topLeft();
    ASSERT_EQ(PrintImage(printer, image, 96), std::nullopt);
    const QImage page = PageImage(dir, "fast.pdf");
    // Inside a stripe, away from its edges, the color is the picture's own.
    const int left = static_cast<int>(std::round(margin.x()));
    // Samples fall one pixel into each stripe: x = 1 gives 1 % 8 = 1, red, and x = 5 gives 5,
    // blue. Row 50 is halfway down the stripes.
    for (int x = 1; x < 150; x += 4) {
        const QColor stripe = page.pixelColor(left + x, static_cast<int>(margin.y()) + 50);
        EXPECT_EQ(stripe, x % 8 < 4 ? QColor(Qt::red) : QColor(Qt::blue)) << x;
    }
    // Right of the last stripe, which ends at 152, and below row 100, yet still within the 300 by
    // 200 picture.
    const QColor outside = page.pixelColor(margin.x() + 160, margin.y() + 110);
    EXPECT_EQ(outside, QColor(Qt::white));
}

} // namespace
