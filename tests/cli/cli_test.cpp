// The command-line tool, run as a separate program on design files on disk.
#include "support/process.h"
#include "support/tempdir.h"

#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <algorithm>
#include <array>
#include <cstdio>
#include <gtest/gtest.h>
#include <set>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const fs::path kData = TAVORIN_TEST_DATA;

using Outcome = ProcessOutcome;

void ExpectRugPicture(const QImage& image);

class CliTest : public testing::Test {
protected:
    Outcome Run(const std::vector<std::string>& args, const std::string& command = TAVORIN_CLI) {
        return RunProgram(command, args, m_dir.Path().string());
    }

    void UseDesign(const std::string& fixture) {
        fs::copy_file(kData / fixture, m_dir / "rugdata.txt", fs::copy_options::overwrite_existing);
    }

    std::vector<std::string> Files() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(m_dir.Path()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    TempDir m_dir;
};

TEST_F(CliTest, CheckSaysOkForAGoodFileAndRefusesOneThatCannotBeDrawn) {
    UseDesign("shwoosh.txt");
    Outcome o = Run({"check"});
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.out, "ok\n");
    EXPECT_EQ(o.err, "");

    // The example's shwoosh of -5 shrinks the repeats to nothing before its rug is full.
    o = Run({"check", "--design", (kData / "example.txt").string()});
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.out, "");
    EXPECT_EQ(o.err, "tavorin-cli: " + (kData / "example.txt").string() +
                         ": reads, but cannot be drawn: the shwoosh shrinks the repeats to nothing "
                         "before the rug is full; raise it\n");
}

TEST_F(CliTest, CheckNamesTheFileAndLineOfAFault) {
    WriteBytes(m_dir / "bad.txt", "a\r\n 20 \r\nb\r\n 36 \r\nc\r\n four \r\n");
    const Outcome o = Run({"check", "--design", "bad.txt"});
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.out, "");
    EXPECT_EQ(o.err, "tavorin-cli: bad.txt: line 6: picks per inch is \"four\", not a number\n");
}

TEST_F(CliTest, CheckRewriteWritesTheFileAsExitDoes) {
    std::string handEdited;
    for (char c : ReadBytes(kData / "shwoosh.txt"))
        if (c != '\r')
            handEdited += c;
    WriteBytes(m_dir / "rugdata.txt", handEdited);
    ASSERT_EQ(Run({"check", "--rewrite"}).status, 0);
    EXPECT_EQ(ReadBytes(m_dir / "rugdata.txt"), ReadBytes(kData / "shwoosh.txt"));
    EXPECT_EQ(Files(), std::vector<std::string>{"rugdata.txt"});
}

TEST_F(CliTest, CheckWithoutAFileSaysSo) {
    const Outcome o = Run({"check"});
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.err, "tavorin-cli: rugdata.txt: cannot open: No such file or directory\n");
}

TEST_F(CliTest, SummaryBoxesPlanAndPicksMatchTheirRecordedOutput) {
    UseDesign("shwoosh.txt");
    const Outcome summary = Run({"summary"});
    EXPECT_EQ(summary.status, 0);
    EXPECT_EQ(summary.out, ReadBytes(kData / "shwoosh.summary"));
    const Outcome boxes = Run({"boxes"});
    EXPECT_EQ(boxes.status, 0);
    EXPECT_EQ(boxes.out, ReadBytes(kData / "shwoosh.boxes"));
    EXPECT_EQ(boxes.err, "");
    // The plan and the pick list are kept as files too, which the browser's engine must match.
    EXPECT_EQ(Run({"plan"}).out, ReadBytes(kData / "shwoosh.plan"));
    EXPECT_EQ(Run({"picks"}).out, ReadBytes(kData / "shwoosh.picks"));
}

TEST_F(CliTest, BoxesTakeAnotherPlacement) {
    UseDesign("shwoosh.txt");
    const Outcome o = Run({"boxes", "--scale", "10000", "--origin", "2000,200"});
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.out.substr(0, o.out.find('\n')), "O 2000 200 7555.5557 200");
    EXPECT_NE(o.out.find("\nF 2000 10200 3388.889 10130.556 255\n"), std::string::npos);
}

TEST_F(CliTest, UndrawableDesignIsOneLineAndNoOutput) {
    std::string bytes = ReadBytes(kData / "shwoosh.txt");
    bytes.replace(bytes.find(" 4 \r\n"), 3, " 0 ");
    WriteBytes(m_dir / "rugdata.txt", bytes);
    for (const auto& args : {std::vector<std::string>{"summary"},
                             std::vector<std::string>{"render", "--out", "rug.png"}}) {
        const Outcome o = Run(args);
        EXPECT_EQ(o.status, 1) << args[0];
        EXPECT_EQ(o.out, "") << args[0];
        EXPECT_EQ(o.err, "tavorin-cli: Cannot draw the rug: picks per inch must be above 0\n")
            << args[0];
    }
    EXPECT_EQ(Files(), std::vector<std::string>{"rugdata.txt"});
}

TEST_F(CliTest, MistakesInTheCommandLineGetOneLineAndAHint) {
    UseDesign("shwoosh.txt");
    // clang-format off
    const struct { std::vector<std::string> args; std::string err; } cases[] = {
        {{},                                    "tavorin-cli: no command given\nTry 'tavorin-cli --help'.\n"},
        {{"weave"},                             "tavorin-cli: unknown command weave\nTry 'tavorin-cli --help'.\n"},
        {{"boxes", "--scale"},                  "tavorin-cli: Missing value after '--scale'.\nTry 'tavorin-cli boxes --help'.\n"},
        {{"boxes", "--origin", "12"},           "tavorin-cli: --origin takes two numbers, X,Y\nTry 'tavorin-cli boxes --help'.\n"},
        {{"render"},                            "tavorin-cli: render needs --out PATH\nTry 'tavorin-cli render --help'.\n"},
        {{"render", "--out", "x.png", "--view", "side"}, "tavorin-cli: --view is design or rug\nTry 'tavorin-cli render --help'.\n"},
        {{"render", "--out", "rug.gif"},        "tavorin-cli: cannot tell the kind of picture from the name rug.gif; end it in .png, .bmp, .svg or .pdf, or give --format\nTry 'tavorin-cli render --help'.\n"},
        {{"render", "--out", "-"},              "tavorin-cli: --out - needs --format png, bmp, svg or pdf\nTry 'tavorin-cli render --help'.\n"},
        {{"summary", "--colour"},               "tavorin-cli: Unknown option 'colour'.\nTry 'tavorin-cli summary --help'.\n"},
        {{"summary", "extra"},                  "tavorin-cli: unexpected extra\nTry 'tavorin-cli summary --help'.\n"},
    };
    // clang-format on
    for (const auto& c : cases) {
        const Outcome o = Run(c.args);
        EXPECT_EQ(o.status, 2) << c.err;
        EXPECT_EQ(o.err, c.err);
        EXPECT_EQ(o.out, "");
    }
    EXPECT_EQ(Files(), std::vector<std::string>{"rugdata.txt"});
}

TEST_F(CliTest, HelpVersionAndBothFormsOfOptions) {
    UseDesign("shwoosh.txt");
    for (const auto& args : {std::vector<std::string>{"-h"}, {"--help"}}) {
        const Outcome o = Run(args);
        EXPECT_EQ(o.status, 0);
        EXPECT_EQ(o.out.rfind("usage: tavorin-cli COMMAND", 0), 0u) << o.out;
        EXPECT_NE(o.out.find("Exit codes: 0 done; 1 the design cannot be read or drawn"),
                  std::string::npos);
    }
    // Each help lists its commands or options with their words in one column, apart from the
    // name by two spaces at least (a long name ran into its words once: "instructionsa").
    const auto column = [](const std::string& help, const std::string& under) {
        std::istringstream lines(help.substr(help.find(under) + under.size()));
        std::set<std::size_t> starts;
        for (std::string line; std::getline(lines, line) && !line.empty();) {
            if (line.rfind("  ", 0) != 0 || line.size() < 3 || line[2] == ' ')
                continue; // an option's words on a line of their own
            const std::size_t gap = line.find("  ", 2);
            EXPECT_NE(gap, std::string::npos) << line;
            starts.insert(line.find_first_not_of(' ', gap));
        }
        return starts.size();
    };
    EXPECT_EQ(column(Run({"--help"}).out, "Commands:\n"), 1u) << Run({"--help"}).out;
    for (const char* command : {"check", "summary", "boxes", "render", "variations", "find",
                                "picks", "instructions", "plan", "calibrate"}) {
        const Outcome o = Run({command, "--help"});
        EXPECT_EQ(o.status, 0) << command;
        EXPECT_EQ(o.out.rfind("usage: tavorin-cli " + std::string(command), 0), 0u) << o.out;
        EXPECT_EQ(column(o.out, "Options:\n"), 1u) << o.out;
    }
    const Outcome version = Run({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "tavorin-cli " + std::string(TAVORIN_VERSION) + "\n");

    EXPECT_EQ(Run({"plan", "--units=cm", "--csv"}).out,
              Run({"plan", "--units", "cm", "--csv"}).out);
    EXPECT_NE(Run({"plan", "--units=cm"}).out.find(" cm"), std::string::npos);
}

TEST_F(CliTest, StandardInputAndOutputStandForFiles) {
    const std::string design = (kData / "shwoosh.txt").string();
    const Outcome summary =
        Run({"-c", std::string(TAVORIN_CLI) + " summary --design - < " + design}, "/bin/sh");
    EXPECT_EQ(summary.status, 0) << summary.err;
    EXPECT_EQ(summary.out, ReadBytes(kData / "shwoosh.summary"));

    UseDesign("shwoosh.txt");
    const Outcome png = Run({"render", "--out", "-", "--format", "png", "--view", "rug"});
    EXPECT_EQ(png.status, 0) << png.err;
    ExpectRugPicture(QImage::fromData(reinterpret_cast<const uchar*>(png.out.data()),
                                      static_cast<int>(png.out.size()), "PNG"));
    EXPECT_EQ(Files(), std::vector<std::string>{"rugdata.txt"});
}

TEST_F(CliTest, ALongRenderShowsItsProgressOnATerminalOnly) {
    // The huge design at 900 picks an inch, 90 million boxes, at 1200 dots per inch, on one core
    // however many the machine has (the picture is averaged on all it is given): over two
    // seconds, well past the second before progress shows. `script` gives it a terminal.
    std::string huge = ReadBytes(fs::path(TAVORIN_BENCH_DESIGNS) / "huge.txt");
    const std::string eighty = "\r\n 80 \r\n";
    const std::size_t picks = huge.find(eighty);
    ASSERT_NE(picks, std::string::npos);
    huge.replace(picks, eighty.size(), "\r\n 900 \r\n");
    WriteBytes(m_dir / "huge.txt", huge);
    const std::string command =
        std::string(TAVORIN_CLI) + " render --view rug --dpi 1200 --design huge.txt --out huge.png";
    // The first core this process may run on.
    const std::string oneCore = "taskset -c \"$(taskset -pc $$ | sed 's/.*: *//; s/[-,].*//')\" ";
    const Outcome shown = Run({"-qfec", oneCore + command, "/dev/null"}, "/usr/bin/script");
    EXPECT_EQ(shown.status, 0) << shown.out;
    EXPECT_NE(shown.out.find("\rtavorin-cli: drawing huge.png: "), std::string::npos) << shown.out;
    EXPECT_NE(shown.out.find("\rtavorin-cli: drawing huge.png: done"), std::string::npos);

    const Outcome quiet = Run({"-c", command + " 2>&1"}, "/bin/sh");
    EXPECT_EQ(quiet.status, 0);
    EXPECT_EQ(quiet.out, "");
}

TEST_F(CliTest, BoxesOfADesignThatCannotBeDrawnPrintNothing) {
    // The example's repeats shrink to nothing part way up the rug: found before any line.
    const Outcome o = Run({"boxes", "--design", (kData / "example.txt").string()});
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.out, "");
    EXPECT_EQ(o.err, "tavorin-cli: Cannot draw the rug: the shwoosh shrinks the repeats to nothing "
                     "before the rug is full; raise it\n");
}

// The design of issue-sized faults: 400 segments of a quarter percent in 400 colors, 6900 picks per
// inch, no shwoosh: some 99 million pieces, under the drawing limit.
std::string DesignOfManyPieces() {
    std::string sizes, colors;
    for (int i = 1; i <= 400; ++i) {
        sizes += std::string(i > 1 ? "," : "") + ".25";
        colors += (i > 1 ? "," : "") + std::to_string(i % 64 + 1);
    }
    return "W\n20\nL\n36\nP\n6900\nS\n1.5\nR\n1\nN\n400\nZ\n" + sizes + "\nC\n" + colors +
           "\nH\n\n";
}

TEST_F(CliTest, SummaryOfAHugeDesignRunsInLittleMemory) {
#if defined(__SANITIZE_ADDRESS__)
    constexpr bool kAddressSanitizer = true;
#else
    constexpr bool kAddressSanitizer = false;
#endif
    if (kAddressSanitizer)
        GTEST_SKIP() << "AddressSanitizer reserves more address space than the limit allows";
    WriteBytes(m_dir / "rugdata.txt", DesignOfManyPieces());
    const Outcome o = Run({"--as=1000000000", TAVORIN_CLI, "summary"}, "/usr/bin/prlimit");
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_NE(o.out.find("Fabric requirements:"), std::string::npos) << o.out;
}

TEST_F(CliTest, FaultsShowControlBytesEscapedAndOddFilesAreRefusedAtOnce) {
    WriteBytes(m_dir / "rugdata.txt", "W\n\x1b]0;x\x07\n");
    Outcome o = Run({"check"});
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.err, "tavorin-cli: rugdata.txt: line 2: the width of the rug is "
                     "\"\\x1b]0;x\\x07\", not a number\n");

    o = Run({"check", "--design", "/dev/zero"});
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.err, "tavorin-cli: /dev/zero: is not a regular file, so it cannot be a design "
                     "file\n");
}

TEST_F(CliTest, RewriteLeavesAReadOnlyFileAsItIs) {
    const std::string lfOnly = "W\n20\nL\n36\nP\n4\nS\n1.5\nR\n1\nN\n2\nZ\n50,50\nC\n9,25\nH\n5\n";
    WriteBytes(m_dir / "rugdata.txt", lfOnly);
    ::chmod(m_dir.Path().c_str(), 0777);
    ::chmod((m_dir / "rugdata.txt").c_str(), 0444);
    // Root may write any file; the refusal concerns a weaver who may not.
    const std::vector<std::string> asNobody = {"--reuid=65534", "--regid=65534", "--clear-groups",
                                               TAVORIN_CLI,     "check",         "--rewrite"};
    const Outcome o =
        ::getuid() == 0 ? Run(asNobody, "/usr/bin/setpriv") : Run({"check", "--rewrite"});
    EXPECT_EQ(o.status, 1) << o.out;
    EXPECT_NE(o.err.find("cannot write"), std::string::npos) << o.err;
    EXPECT_EQ(ReadBytes(m_dir / "rugdata.txt"), lfOnly);
    EXPECT_EQ(Files(), std::vector<std::string>{"rugdata.txt"});
}

// A picture of the rug alone at 96 dpi: the rug's bottom-left corner is the first pick's red,
// and beyond the rug there is only white.
void ExpectRugPicture(const QImage& image) {
    ASSERT_FALSE(image.isNull());
    // The drawing spans (2000, 200) to (7556, 10200) twips, and the last pick one pick (69
    // twips) above the top edge, plus a margin of 144 twips.
    EXPECT_NEAR(image.width(), (7555.6 - 2000 + 288) / 15, 2);
    EXPECT_NEAR(image.height(), (10000 + 69 + 288) / 15, 2);
    const int margin = 144 / 15;
    EXPECT_EQ(image.pixel(margin + 5, image.height() - margin - 3) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(image.pixel(2, 2) & 0xFFFFFF, 0xFFFFFFu);
}

TEST_F(CliTest, TheFabricFileBesideTheDesignColorsAndNamesWhatIsDrawn) {
    UseDesign("shwoosh.txt");
    WriteBytes(m_dir / "rugdata.fabrics", "9 #2B4C7E blue denim\n");
    // Color 9's first box, in the fabric's own color: 0x2B + 256 x 0x4C + 65536 x 0x7E.
    Outcome o = Run({"boxes"});
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_NE(o.out.find("\nF 4250 4500 4805.5557 4472.222 8277035\n"), std::string::npos);
    o = Run({"plan"});
    EXPECT_NE(o.out.find("  1. color 9 (blue denim) (segment 1)"), std::string::npos) << o.out;

    // A damaged one is refused with its line, as a design file is.
    WriteBytes(m_dir / "rugdata.fabrics", "nine - denim\n");
    o = Run({"summary"});
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.err, "tavorin-cli: rugdata.fabrics: line 1: the color number is \"nine\", not a "
                     "whole number from 1 to 64\n");
    EXPECT_EQ(ReadBytes(m_dir / "rugdata.fabrics"), "nine - denim\n");
}

TEST_F(CliTest, RenderWritesPicturesThatStandardReadersOpen) {
    UseDesign("shwoosh.txt");
    for (const char* name : {"rug.png", "rug.bmp", "rug.svg", "rug.pdf"})
        ASSERT_EQ(Run({"render", "--view", "rug", "--out", name}).status, 0) << name;

    ExpectRugPicture(QImage(QString::fromStdString((m_dir / "rug.png").string())));
    ExpectRugPicture(QImage(QString::fromStdString((m_dir / "rug.bmp").string()), "BMP"));

    QSvgRenderer svg(QString::fromStdString((m_dir / "rug.svg").string()));
    ASSERT_TRUE(svg.isValid());
    QImage fromSvg(svg.viewBoxF().size().toSize(), QImage::Format_RGB32);
    fromSvg.fill(Qt::white);
    QPainter painter(&fromSvg);
    svg.render(&painter);
    painter.end();
    ExpectRugPicture(fromSvg);

    const Outcome pdf =
        Run({"-r", "96", "-png", "-singlefile", "rug.pdf", "page"}, "/usr/bin/pdftoppm");
    ASSERT_EQ(pdf.status, 0) << pdf.err;
    ExpectRugPicture(QImage(QString::fromStdString((m_dir / "page.png").string())));
}

TEST_F(CliTest, AVectorPictureOfARugOfManyPiecesHoldsTheRugAsTheRasterOneShowsIt) {
    // 1440 picks of a hundred pieces each: more than a vector file holds well as shapes, so
    // the strip goes in as an image of its own.
    WriteBytes(m_dir / "rugdata.txt",
               "W\n20\nL\n36\nP\n40\nS\n1.5\nR\n0.02\nN\n2\nZ\n50,50\nC\n9,25\nH\n0\n");
    ASSERT_EQ(Run({"render", "--view", "rug", "--out", "rug.png"}).status, 0);
    ASSERT_EQ(Run({"render", "--view", "rug", "--out", "rug.svg"}).status, 0);
    const QImage raster = QImage(QString::fromStdString((m_dir / "rug.png").string()))
                              .convertToFormat(QImage::Format_RGB32);
    QSvgRenderer svg(QString::fromStdString((m_dir / "rug.svg").string()));
    ASSERT_TRUE(svg.isValid());
    // (Each rounds the page to whole pixels its own way.)
    ASSERT_NEAR(svg.viewBoxF().width(), raster.width(), 1);
    ASSERT_NEAR(svg.viewBoxF().height(), raster.height(), 1);
    QImage fromSvg(raster.size(), QImage::Format_RGB32);
    fromSvg.fill(Qt::white);
    QPainter painter(&fromSvg);
    svg.render(&painter);
    painter.end();
    // The same colors, looked at a little from afar (blocks of 8 by 8 pixels, since the two pages
    // round their heights to a pixel each their own way), inside the rug's edges.
    const auto mean = [](const QImage& image, int bx, int by) {
        std::array<int, 3> sum{};
        for (int y = by * 8; y < by * 8 + 8; ++y)
            for (int x = bx * 8; x < bx * 8 + 8; ++x) {
                const QRgb pixel = image.pixel(x, y);
                sum[0] += qRed(pixel);
                sum[1] += qGreen(pixel);
                sum[2] += qBlue(pixel);
            }
        return std::array<int, 3>{sum[0] / 64, sum[1] / 64, sum[2] / 64};
    };
    int blocks = 0;
    int differ = 0;
    for (int by = 2; by < raster.height() / 8 - 2; ++by)
        for (int bx = 2; bx < raster.width() / 8 - 2; ++bx) {
            const auto a = mean(raster, bx, by);
            const auto b = mean(fromSvg, bx, by);
            ++blocks;
            differ += std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) > 6;
        }
    EXPECT_LT(differ, blocks / 100) << differ << " of " << blocks << " blocks differ";

    // The PDF file holds the rug's image pixel for pixel as the SVG file does: no lossy encoding
    // blurs its fine stripes or shifts their colors.
    ASSERT_EQ(Run({"render", "--view", "rug", "--out", "rug.pdf"}).status, 0);
    ASSERT_EQ(Run({"-png", "rug.pdf", "layer"}, "/usr/bin/pdfimages").status, 0);
    const QImage inPdf(QString::fromStdString((m_dir / "layer-000.png").string()));
    const std::string svgText = ReadBytes(m_dir / "rug.svg");
    const std::string uri = "data:image/png;base64,";
    const std::size_t start = svgText.find(uri) + uri.size();
    ASSERT_NE(start, std::string::npos + uri.size());
    const QImage inSvg = QImage::fromData(QByteArray::fromBase64(
        QByteArray::fromStdString(svgText.substr(start, svgText.find('"', start) - start))));
    ASSERT_FALSE(inPdf.isNull());
    ASSERT_EQ(inPdf.size(), inSvg.size());
    int opaque = 0;
    for (int y = 0; y < inSvg.height(); ++y)
        for (int x = 0; x < inSvg.width(); ++x) {
            const QRgb pixel = inSvg.pixel(x, y);
            if (qAlpha(pixel) != 255)
                continue;
            ++opaque;
            ASSERT_EQ(inPdf.pixel(x, y) & 0xFFFFFF, pixel & 0xFFFFFF) << x << "," << y;
        }
    EXPECT_GT(opaque, inSvg.width() * inSvg.height() / 2);
}

TEST_F(CliTest, RenderOfTheDesignViewHoldsPanelRugAndSummary) {
    UseDesign("shwoosh.txt");
    ASSERT_EQ(Run({"render", "--out", "view.png", "--dpi", "192"}).status, 0);
    const QImage image(QString::fromStdString((m_dir / "view.png").string()));
    ASSERT_FALSE(image.isNull());
    // At 192 dpi, a twip is 2/15 pixel; the picture starts a margin before x = 0, y = 0.
    auto at = [&](double x, double y) {
        return image.pixel(static_cast<int>((x + 144) * 2 / 15),
                           static_cast<int>((y + 144) * 2 / 15)) &
               0xFFFFFF;
    };
    EXPECT_EQ(at(1000, 3950), 0xFF0000u);    // the bar's first segment, color 9
    EXPECT_EQ(at(4400, 4490), 0xFF0000u);    // the rug's first pick
    EXPECT_GT(image.width(), 8000 * 2 / 15); // the widest summary line
    EXPECT_GT(image.height(), 6000 * 2 / 15);
}

TEST_F(CliTest, VariationsAreAGridOfFifteenRugsInAPicture) {
    UseDesign("shwoosh.txt");
    for (const char* name : {"v.png", "v.svg", "v.pdf"})
        ASSERT_EQ(Run({"variations", "--out", name, "--shwoosh-step", "2"}).status, 0) << name;
    const QImage grid(QString::fromStdString((m_dir / "v.png").string()));
    ASSERT_EQ(grid.size(), QSize(5 * 192, 3 * 240)); // cells of 2 by 2.5 inches at 96 dpi
    // Each small rug shows its red and blue by their areas: a mixture of the two, and nothing
    // else, inside it.
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 5; ++column) {
            const QRgb inside = grid.pixel(column * 192 + 20, row * 240 + 100);
            EXPECT_LE(qGreen(inside), 8) << row << " " << column;
            EXPECT_NEAR(qRed(inside) + qBlue(inside), 255, 8) << row << " " << column;
        }
    QSvgRenderer svg(QString::fromStdString((m_dir / "v.svg").string()));
    EXPECT_TRUE(svg.isValid());

    const Outcome refused = Run({"variations", "--out", "v.gif"});
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(Run({"variations"}).status, 2);
}

TEST_F(CliTest, RenderWovenDrawsTheRugAsClothOnTheLoomBesideTheDesign) {
    UseDesign("shwoosh.txt");
    ASSERT_EQ(Run({"render", "--look", "woven", "--dpi", "150", "--out", "a.png"}).status, 0);
    ASSERT_EQ(Run({"render", "--look", "woven", "--dpi", "150", "--out", "b.png"}).status, 0);
    EXPECT_EQ(ReadBytes(m_dir / "a.png"), ReadBytes(m_dir / "b.png"));
    ASSERT_EQ(Run({"render", "--view", "rug", "--dpi", "150", "--out", "flat.png"}).status, 0);
    EXPECT_NE(ReadBytes(m_dir / "a.png"), ReadBytes(m_dir / "flat.png"));
    // Another warp, from the loom file, shows in the picture.
    WriteBytes(m_dir / "rugdata.txt.loom", "warp #00A000\nsett 8\n");
    ASSERT_EQ(Run({"render", "--look", "woven", "--dpi", "150", "--out", "c.png"}).status, 0);
    EXPECT_NE(ReadBytes(m_dir / "a.png"), ReadBytes(m_dir / "c.png"));

    WriteBytes(m_dir / "rugdata.txt.loom", "warp green\n");
    const Outcome fault = Run({"render", "--look", "woven", "--out", "d.png"});
    EXPECT_EQ(fault.status, 1);
    EXPECT_NE(fault.err.find("rugdata.txt.loom: line 1"), std::string::npos) << fault.err;
    EXPECT_FALSE(fs::exists(m_dir / "d.png"));
    EXPECT_EQ(Run({"render", "--look", "woven", "--view", "design", "--out", "e.png"}).status, 2);
    EXPECT_EQ(Run({"render", "--look", "plaid", "--out", "e.png"}).status, 2);
    fs::remove(m_dir / "rugdata.txt.loom");
    // At the rug's true size: the 20 by 36 in rug at 10 dots an inch is 200 by 360 pixels.
    ASSERT_EQ(Run({"render", "--look", "woven", "--dpi", "10", "--out", "true.png"}).status, 0);
    const QImage size(QString::fromStdString((m_dir / "true.png").string()));
    int left = size.width(), right = -1, top = size.height(), bottom = -1;
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            if ((size.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    EXPECT_NEAR(right - left + 1, 200, 2);
    EXPECT_NEAR(bottom - top + 1, 360, 4);
    // A fabric picture that cannot be read is told with its line, and the rug drawn in its color.
    WriteBytes(m_dir / "rugdata.txt.fabrics", "9 - {4 in gone.png} plaid\n");
    const Outcome unread = Run({"render", "--look", "woven", "--dpi", "10", "--out", "unread.png"});
    EXPECT_EQ(unread.status, 0);
    EXPECT_NE(unread.err.find("rugdata.txt.fabrics: line 1: the picture gone.png cannot be read"),
              std::string::npos)
        << unread.err;
    EXPECT_TRUE(fs::exists(m_dir / "unread.png"));
    fs::remove(m_dir / "rugdata.txt.fabrics");
    // The back beside the face: twice as wide.
    ASSERT_EQ(
        Run({"render", "--look", "woven", "--sides", "both", "--dpi", "10", "--out", "both.png"})
            .status,
        0);
    EXPECT_EQ(QImage(QString::fromStdString((m_dir / "both.png").string())).width(),
              2 * size.width());
    EXPECT_EQ(Run({"render", "--sides", "both", "--out", "flat.png"}).status, 2);
    const Outcome vector = Run({"render", "--look", "woven", "--out", "e.svg"});
    EXPECT_EQ(vector.status, 1);
    EXPECT_NE(vector.err.find("png or bmp"), std::string::npos) << vector.err;
}

TEST_F(CliTest, PicksListEachStretchOfColorFromTheLeftSelvedgeInInchesOrCentimetres) {
    UseDesign("shwoosh.txt"); // 20 inches wide, red and blue halves of a repeat a pick long
    const Outcome inches = Run({"picks", "--to", "2"});
    ASSERT_EQ(inches.status, 0) << inches.err;
    EXPECT_EQ(inches.out, "pick 1 to the right: color 9 from 0 in to 10 in\n"
                          "pick 1 to the right: color 25 from 10 in to 20 in\n"
                          "pick 1 to the right: seam at 10 in\n"
                          "pick 1 to the right: strip 2 sewn on at 20 in\n"
                          "pick 2 to the left: color 9 from 9.5 in to 20 in\n"
                          "pick 2 to the left: color 25 from 0 in to 9.5 in\n"
                          "pick 2 to the left: seam at 9.5 in\n");
    const Outcome csv = Run({"picks", "--from", "2", "--to", "2", "--units", "cm", "--csv"});
    ASSERT_EQ(csv.status, 0) << csv.err;
    EXPECT_EQ(csv.out, "pick,direction,color,from,to\n"
                       "2,left,9,24.13,50.8\n"
                       "2,left,25,0,24.13\n");
    // The last pick, and no more: 36 inches at 4 picks an inch.
    const Outcome last = Run({"picks", "--from", "144", "--csv"});
    EXPECT_EQ(last.out.rfind("pick,direction,color,from,to\n144,", 0), 0u) << last.out;
    // Past the last pick is a mistake said with the rug's count, never an empty "done".
    const Outcome past = Run({"picks", "--from", "145", "--csv"});
    EXPECT_EQ(past.status, 2);
    EXPECT_EQ(past.out, "");
    EXPECT_NE(past.err.find("--from 145 is past the rug's last pick, 144"), std::string::npos)
        << past.err;
    for (const std::vector<std::string>& wrong : {std::vector<std::string>{"picks", "--from", "0"},
                                                  {"picks", "--to", "1.5"},
                                                  {"picks", "--from", "5", "--to", "2"},
                                                  {"picks", "--units", "yd"}})
        EXPECT_EQ(Run(wrong).status, 2) << wrong[1];
}

TEST_F(CliTest, InstructionsWriteABookletWhosePagesReadBackThePicksJoinsStripsAndCheckpoints) {
    UseDesign("shwoosh.txt"); // 144 picks
    const Outcome made =
        Run({"instructions", "--out", "loom.pdf", "--units", "cm", "--every", "50"});
    ASSERT_EQ(made.status, 0) << made.err;
    // The locale here has A4 paper; a page for each stretch of 50 picks at least.
    const Outcome info = RunProgram("pdfinfo", {"loom.pdf"}, m_dir.Path().string());
    EXPECT_NE(info.out.find("(A4)"), std::string::npos) << info.out;
    const Outcome text = RunProgram("pdftotext", {"-raw", "loom.pdf", "-"}, m_dir.Path().string());
    ASSERT_EQ(text.status, 0) << text.err;
    // Lines broken where the page breaks them, a table's cells in the order written: read as
    // one run of words.
    std::string words;
    std::istringstream read(text.out);
    for (std::string word; read >> word;)
        words += (words.empty() ? "" : " ") + word;
    for (const std::string expected :
         {"At the loom: rugdata.txt", "144 picks", "59 strips", "Picks 1 to 50", "Picks 51 to 100",
          "Picks 101 to 144",
          // A 20 in repeat, 10% for take-up and the strip's 1.5 in width for its join sewn on
          // the bias: 23.5 in; the next repeat is an inch longer, 24.6 in.
          "the first cut 59.69 cm long for a 50.8 cm repeat",
          "Strips to have ready: 1 (59.69 cm), 2 (62.48 cm)",
          // A pick a row: its number, its way, its colors and its joins.
          "Pick Way Colors from the left selvedge Joins",
          // The picture's ruler, from the left selvedge in the booklet's units.
          "0 5 10 15 20 25 30 35 40 45 50 cm",
          "1 right color 9 from 0 cm to 25.4 cm; color 25 from 25.4 cm to 50.8 cm seam at "
          "25.4 cm; strip 2 sewn on at 50.8 cm",
          "2 left color 9 from 24.13 cm to 50.8 cm", "144 left color",
          "Checkpoint at 31.75 cm (pick 50):", "Checkpoint at 63.5 cm (pick 100):"})
        EXPECT_NE(words.find(expected), std::string::npos) << expected;
    EXPECT_EQ(words.find("(pick 150)"), std::string::npos);
    EXPECT_EQ(words.find("145 right"), std::string::npos);
    EXPECT_EQ(words.find("strip 145"), std::string::npos);
    const auto pages = std::count(text.out.begin(), text.out.end(), '\f');
    EXPECT_GE(pages, 3);

    const Outcome letter = Run({"instructions", "--out", "letter.pdf", "--paper", "letter"});
    ASSERT_EQ(letter.status, 0) << letter.err;
    EXPECT_NE(RunProgram("pdfinfo", {"letter.pdf"}, m_dir.Path().string()).out.find("(letter)"),
              std::string::npos);
    for (const std::vector<std::string>& wrong :
         {std::vector<std::string>{"instructions"},
          {"instructions", "--out", "x.pdf", "--every", "0"},
          {"instructions", "--out", "x.pdf", "--paper", "a5"}})
        EXPECT_EQ(Run(wrong).status, 2) << wrong.back();
    EXPECT_FALSE(fs::exists(m_dir / "x.pdf"));
}

TEST_F(CliTest, FindRanksDesignsForALookAsCsvAndAPictureAndLeavesTheDesignAlone) {
    UseDesign("shwoosh.txt");
    const std::string before = ReadBytes(m_dir / "rugdata.txt");
    const Outcome csv = Run({"find", "--look", "zigzag", "--vary", "shwoosh,ratio,sizes",
                             "--shwoosh", "0:2", "--top", "4", "--csv", "--out", "found.png"});
    ASSERT_EQ(csv.status, 0) << csv.err;
    std::vector<std::string> lines;
    std::stringstream text(csv.out);
    for (std::string line; std::getline(text, line);)
        lines.push_back(line);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], "rank,score,share,robustness,tolerance,shwoosh,ratio,sizes,ppi");
    EXPECT_EQ(lines[1].rfind("1,", 0), 0u);
    // Sizes joined with ";" in their own column: nine columns a row; the tolerance in percent,
    // one of the drifts tried or none.
    for (std::size_t i = 1; i < lines.size(); ++i) {
        EXPECT_EQ(std::count(lines[i].begin(), lines[i].end(), ','), 8) << lines[i];
        EXPECT_NE(lines[i].find(';'), std::string::npos) << lines[i];
        std::stringstream row(lines[i]);
        std::string field;
        for (int column = 0; column < 5; ++column)
            std::getline(row, field, ',');
        EXPECT_NE(std::string("0 0.5 1 2 3 5 8").find(field), std::string::npos) << lines[i];
    }
    EXPECT_FALSE(QImage(QString::fromStdString((m_dir / "found.png").string())).isNull());
    EXPECT_EQ(ReadBytes(m_dir / "rugdata.txt"), before);

    const Outcome text2 = Run({"find", "--look", "hit-and-miss", "--top", "2"});
    ASSERT_EQ(text2.status, 0) << text2.err;
    EXPECT_NE(text2.out.find("1. hit-and-miss "), std::string::npos) << text2.out;
    EXPECT_NE(text2.out.find("% of the rug, "), std::string::npos) << text2.out;
    // A look no design in the ranges shows is said so, with the nearest.
    WriteBytes(m_dir / "plain.txt",
               "W\n20\nL\n36\nP\n4\nS\n1.5\nR\n1\nN\n2\nZ\n50,50\nC\n9,25\nH\n0\n");
    const Outcome none = Run({"find", "--design", "plain.txt", "--look", "bands", "--vary", "ratio",
                              "--ratio", "1:1.01", "--top", "1"});
    ASSERT_EQ(none.status, 0) << none.err;
    EXPECT_EQ(none.out.rfind("no design in these ranges shows bands; the nearest:\n1. bands 0.00 "
                             "over 0% of the rug, too faint to hold, ",
                             0),
              0u)
        << none.out;

    // clang-format off
    const struct { std::vector<std::string> args; const char* said; } wrong[] = {
        {{"find"}, "--look is stacked, zigzag, bands or hit-and-miss"},
        {{"find", "--look", "diagonal"}, "cannot march one way: lines that lean and turn back are --look zigzag"},
        {{"find", "--look", "bands", "--holds", "9"}, "--holds takes a percent from 0 to 8"},
        {{"find", "--look", "plaid"}, "--look is stacked"},
        {{"find", "--look", "bands", "--vary", "colors"}, "--vary lists shwoosh, ratio, sizes or ppi"},
        {{"find", "--look", "bands", "--ratio", "2:1"}, "--ratio takes two numbers, A:B"},
        {{"find", "--look", "bands", "--top", "0"}, "--top takes a whole number from 1 to 50"},
    };
    // clang-format on
    for (const auto& w : wrong) {
        const Outcome o = Run(w.args);
        EXPECT_EQ(o.status, 2) << w.said;
        EXPECT_NE(o.err.find(w.said), std::string::npos) << o.err;
    }
}

// A write that does not reach its reader is a failure, whatever the command: a full disk stands
// for every such fault (a closed pipe may end the program, as its reader wants).
TEST_F(CliTest, EveryCommandWhoseOutputIsLostFailsAndSaysSo) {
    UseDesign("shwoosh.txt");
    // clang-format off
    const struct { std::string command; std::string err; } cases[] = {
        {"summary",                              "cannot write standard output"},
        {"boxes",                                "cannot write standard output"},
        {"check",                                "cannot write standard output"},
        {"plan --csv",                           "cannot write standard output"},
        {"--help",                               "cannot write standard output"},
        {"render --out - --format png",          "cannot write standard output: cannot write: No space left on device"},
        {"render --out /dev/full --format svg",  "cannot write /dev/full: cannot write: No space left on device"},
        {"variations --out /dev/full --format bmp", "cannot write /dev/full: cannot write: No space left on device"},
    };
    // clang-format on
    for (const auto& c : cases) {
        const Outcome o =
            Run({"-c", "exec \"$0\" " + c.command + " > /dev/full", TAVORIN_CLI}, "/bin/sh");
        EXPECT_EQ(o.status, 1) << c.command;
        EXPECT_EQ(o.err.rfind("tavorin-cli: " + c.err, 0), 0u) << c.command << ": " << o.err;
    }
    EXPECT_TRUE(fs::is_character_file("/dev/full"));
}

TEST_F(CliTest, APictureNamedAfterAPipeGoesIntoThePipe) {
    UseDesign("shwoosh.txt");
    const fs::path pipe = m_dir / "rug.png";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    std::string read;
    std::thread reader([&] { read = ReadBytes(pipe); });
    const Outcome o = Run({"render", "--out", "rug.png", "--view", "rug"});
    reader.join();
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_TRUE(fs::is_fifo(pipe));
    QImage picture;
    ASSERT_TRUE(picture.loadFromData(reinterpret_cast<const uchar*>(read.data()),
                                     static_cast<int>(read.size()), "PNG"));
    ExpectRugPicture(picture);
}

TEST_F(CliTest, NumbersBeyondWhatAPictureOrListingCanHoldAreRefusedBeforeAnythingIsMade) {
    // A rug 360 inches by 36 at 2400 dots per inch would be 11.8 gigabytes of pixels.
    WriteBytes(m_dir / "rugdata.txt",
               "W\n360\nL\n36\nP\n4\nS\n1.5\nR\n1\nN\n2\nZ\n50,50\nC\n9,25\nH\n0\n");
    const Outcome big = Run({"render", "--out", "big.png", "--view", "rug", "--dpi", "2400"});
    EXPECT_EQ(big.status, 1);
    // The limit said as the README states it: 256 megapixels.
    EXPECT_NE(big.err.find("more than the 256 megapixels a picture may hold; at most "),
              std::string::npos)
        << big.err;
    EXPECT_NE(big.err.find(" dots per inch fit"), std::string::npos) << big.err;
    EXPECT_EQ(Files(), std::vector<std::string>{"rugdata.txt"});
    // A vector picture of it is made, its strip in a coarser layer.
    EXPECT_EQ(Run({"render", "--out", "big.pdf", "--view", "rug", "--dpi", "2400"}).status, 0);

    UseDesign("shwoosh.txt");
    // clang-format off
    const struct { std::vector<std::string> args; std::string err; } cases[] = {
        {{"boxes", "--scale", "1e300"},                      "tavorin-cli: --scale and --origin put the rug beyond the numbers a box can hold"},
        {{"boxes", "--scale", "1e999"},                      "tavorin-cli: --scale takes a number"},
        {{"variations", "--out", "v.png", "--shwoosh-step", "1e308"}, "tavorin-cli: --shwoosh-step and --ratio-step make values beyond any number"},
    };
    // clang-format on
    for (const auto& c : cases) {
        const Outcome o = Run(c.args);
        EXPECT_EQ(o.status, 2) << c.err;
        EXPECT_EQ(o.err.rfind(c.err, 0), 0u) << o.err;
        EXPECT_EQ(o.out, "");
    }
}

TEST_F(CliTest, FileNamesAreTakenAsBytesAndShownWithTheirControlBytesEscaped) {
    // A name in Latin-1, which is no UTF-8.
    const std::string latin = "r\xE9g.txt";
    fs::copy_file(kData / "shwoosh.txt", m_dir / latin);
    EXPECT_EQ(Run({"check", "--design", latin}).out, "ok\n");
    const std::string picture = "r\xE9g.png";
    ASSERT_EQ(Run({"render", "--design", latin, "--out", picture}).status, 0);
    ASSERT_EQ(Run({"render", "--design=" + latin, "--out=r\xE9g2.png"}).status, 0);
    EXPECT_TRUE(fs::exists(m_dir / picture));
    EXPECT_TRUE(fs::exists(m_dir / "r\xE9g2.png"));

    // An escape byte in a name never reaches the terminal as it is.
    UseDesign("shwoosh.txt");
    const std::string escaped = "no\x1b[2Jdir/rug.png";
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"render", "--out", escaped},
          {"variations", "--out", escaped},
          {"find", "--look", "bands", "--top", "1", "--out", escaped},
          {"instructions", "--out", "no\x1b[2Jdir/loom.pdf"},
          {"check", "--design", "no\x1b[2J.txt"}}) {
        const Outcome o = Run(args);
        EXPECT_EQ(o.status, 1) << args[0];
        EXPECT_EQ(o.err.find('\x1b'), std::string::npos) << args[0] << ": " << o.err;
        EXPECT_NE(o.err.find("\\x1b[2J"), std::string::npos) << args[0] << ": " << o.err;
    }
}

TEST_F(CliTest, FilesBesideTheDesignAreItsOwnAndNamedForWhatTheyAre) {
    UseDesign("shwoosh.txt");
    WriteBytes(m_dir / "rugdata.txt.fabrics", "9 - blue denim\n");
    // A backup of the design never takes the design's fabrics for its own.
    fs::copy_file(m_dir / "rugdata.txt", m_dir / "rugdata.txt.bak");
    const Outcome plan = Run({"plan", "--design", "rugdata.txt.bak"});
    ASSERT_EQ(plan.status, 0) << plan.err;
    EXPECT_EQ(plan.out.find("blue denim"), std::string::npos);

    // A folder where the loom file goes is said to be no loom file.
    fs::create_directory(m_dir / "rugdata.txt.loom");
    const Outcome woven = Run({"render", "--look", "woven", "--out", "w.png"});
    EXPECT_EQ(woven.status, 1);
    EXPECT_NE(woven.err.find("is a folder, not a loom file"), std::string::npos) << woven.err;
}

TEST_F(CliTest, LongFabricNamesAreNotRepeatedWholeForEveryStrip) {
    UseDesign("shwoosh.txt");
    const std::string name(1000, 'n');
    WriteBytes(m_dir / "rugdata.txt.fabrics", "9 - " + name + "\n25 - " + name + "\n");
    const Outcome plan = Run({"plan"});
    ASSERT_EQ(plan.status, 0) << plan.err;
    // Each name whole where the fabrics are listed (a band and a color each), shortened for
    // every strip.
    std::size_t whole = 0;
    for (std::size_t at = plan.out.find(name); at != std::string::npos;
         at = plan.out.find(name, at + 1))
        ++whole;
    EXPECT_EQ(whole, 4u);
    EXPECT_NE(plan.out.find("(" + std::string(32, 'n') + "...)"), std::string::npos);
}

TEST_F(CliTest, CalibrateSetsTheTakeUpFromASampleAndThePlanCutsForIt) {
    UseDesign("shwoosh.txt"); // 20 in wide, the first repeat 20 in
    WriteBytes(m_dir / "rugdata.txt.loom", "# my loom\nsett 8\n");
    // 40 picks used 900 in of strip: 800 in across, 12.5% more.
    const Outcome o = Run({"calibrate", "--picks", "40", "--used", "900"});
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.out.rfind("take-up 12.5% (it was 10%): each strip is cut 22.5 in for a 20 in "
                          "repeat, before its join.\n",
                          0),
              0u)
        << o.out;
    EXPECT_EQ(ReadBytes(m_dir / "rugdata.txt.loom"), "# my loom\nsett 8\ntake-up 12.5\n");
    const Outcome plan = Run({"plan", "--join", "slit"});
    ASSERT_EQ(plan.status, 0) << plan.err;
    EXPECT_NE(plan.out.find("Each strip: its repeat, 12.5% for take-up and 2 in for its join "
                            "(slit and looped)."),
              std::string::npos)
        << plan.out;
    EXPECT_NE(plan.out.find("\n  1: 24.5 in;"), std::string::npos) << plan.out; // 22.5 + 2
    // In centimetres; a sample that cannot be is refused with the reason, and nothing written.
    EXPECT_EQ(Run({"calibrate", "--picks", "40", "--used", "2286", "--units", "cm"}).status, 0);
    const Outcome wrong = Run({"calibrate", "--picks", "40", "--used", "100"});
    EXPECT_EQ(wrong.status, 2);
    EXPECT_NE(wrong.err.find("100 in is no sample of them"), std::string::npos) << wrong.err;
    const Outcome metric = Run({"calibrate", "--picks", "3", "--used", "10", "--units", "cm"});
    EXPECT_NE(metric.err.find("3 picks across 50.8 cm take from 152.4 cm of strip (no take-up) "
                              "to 228.6 cm (half as much again); 10 cm is no sample of them"),
              std::string::npos)
        << metric.err;
    EXPECT_EQ(ReadBytes(m_dir / "rugdata.txt.loom"), "# my loom\nsett 8\ntake-up 12.5\n");
    EXPECT_EQ(Run({"plan", "--join", "sewn"}).status, 2);
}

TEST_F(CliTest, CalibrateKeepsTheLoomFileAsTheWindowDoes) {
    UseDesign("shwoosh.txt");
    const fs::path loom = m_dir / "rugdata.txt.loom";
    // Its mark and line ends stay; a save killed mid-way is cleared.
    WriteBytes(loom, "\xEF\xBB\xBF# my loom\r\nsett 8\r\n");
    const fs::path stale = m_dir / ".rugdata.txt.loom.saving-999999999-0";
    WriteBytes(stale, "half");
    ASSERT_EQ(Run({"calibrate", "--picks", "40", "--used", "900"}).status, 0);
    EXPECT_EQ(ReadBytes(loom), "\xEF\xBB\xBF# my loom\r\nsett 8\r\ntake-up 12.5\r\n");
    EXPECT_FALSE(fs::exists(stale));
    // A loom file made read-only stays as it is, for root as for anyone.
    fs::permissions(loom, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const Outcome refused = Run({"calibrate", "--picks", "40", "--used", "880"});
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("it is read-only"), std::string::npos) << refused.err;
    EXPECT_EQ(ReadBytes(loom), "\xEF\xBB\xBF# my loom\r\nsett 8\r\ntake-up 12.5\r\n");
}

TEST_F(CliTest, APicturesAverageColorIsDrawnInEveryPictureAndList) {
    UseDesign("shwoosh.txt"); // colors 9 and 25
    QImage solid(8, 8, QImage::Format_RGB32);
    solid.fill(qRgb(0, 160, 0));
    ASSERT_TRUE(solid.save(QString::fromStdString((m_dir / "solid.png").string())));
    WriteBytes(m_dir / "rugdata.txt.fabrics", "9 - {4 in solid.png} green twill\n");
    const Outcome boxes = Run({"boxes"});
    ASSERT_EQ(boxes.status, 0) << boxes.err;
    EXPECT_NE(boxes.out.find(" 40960\n"), std::string::npos); // 0x00A000, the picture's green
    for (const char* command : {"variations", "render"}) {
        ASSERT_EQ(Run({command, "--out", "shown.png"}).status, 0) << command;
        const QImage shown(QString::fromStdString((m_dir / "shown.png").string()));
        int green = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                green += shown.pixel(x, y) == qRgb(0, 160, 0);
        EXPECT_GT(green, 100) << command;
    }
}

TEST_F(CliTest, AnOutputNotWrittenIsSaidOnceAndABookletTooLargeAsSuch) {
    fs::copy_file(fs::path(TAVORIN_BENCH_DESIGNS) / "extreme.txt", m_dir / "rugdata.txt");
    const Outcome booklet = Run({"instructions", "--out", "booklet.pdf"});
    EXPECT_EQ(booklet.status, 1);
    EXPECT_EQ(booklet.err.rfind("tavorin-cli: the booklet would list ", 0), 0u) << booklet.err;
    EXPECT_FALSE(fs::exists(m_dir / "booklet.pdf"));

    UseDesign("shwoosh.txt");
    WriteBytes(m_dir / "rug.png", "mine");
    ::chmod((m_dir / "rug.png").c_str(), 0444);
    const Outcome render = Run({"render", "--out", "rug.png"});
    EXPECT_EQ(render.status, 1);
    EXPECT_EQ(render.err.rfind("tavorin-cli: cannot write rug.png: it is read-only\n", 0), 0u)
        << render.err;
    EXPECT_EQ(render.err.find("cannot write", 20), std::string::npos) << render.err;
    EXPECT_EQ(ReadBytes(m_dir / "rug.png"), "mine");
}

} // namespace
