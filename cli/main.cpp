// tavorin-cli: the design file checked, and the rug's drawing listed or rendered, without a
// window.

#include "commandline.h"
#include "engine/looks/finder.h"
#include "engine/looks/findreport.h"
#include "engine/loom/picklist.h"
#include "engine/loom/picksreport.h"
#include "engine/loom/weavinginstructions.h"
#include "engine/plan/cuttingplan.h"
#include "engine/plan/planreport.h"
#include "engine/trace/drawnreports.h"
#include "engine/trace/drawrug.h"
#include "model/designfile.h"
#include "model/displaytext.h"
#include "model/fabrics.h"
#include "model/keptdesign.h"
#include "model/loomsettings.h"
#include "model/palette.h"
#include "model/sidefile.h"
#include "output/fabricpictures.h"
#include "output/imageexport.h"
#include "output/loombooklet.h"
#include "output/paper.h"
#include "output/variationsexport.h"
#include "output/wholefile.h"
#include "pageserver.h"
#include "renderprogress.h"
#include "sharelink.h"
#include "tavorin/version.h"
#include "terminalqr.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QNetworkInterface>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>

namespace {

// A failure at run time: said on standard error, exit code 1.
struct Failure {
    std::string what;
};

constexpr const char* kStandardStream = "-";

// The bytes of the words the program was started with (set once, in main).
const ArgumentBytes* g_arguments = nullptr;

// Why standard output took nothing more: the system's word, or a plain one when there is none.
std::string WriteFailure() {
    const int error = errno;
    return std::string("cannot write standard output") +
           (error ? std::string(": ") + std::strerror(error) : std::string());
}

std::string Value(const QCommandLineParser& parser, const char* name,
                  const std::string& fallback = {}) {
    const QString option = QString::fromLatin1(name);
    if (!parser.isSet(option))
        return fallback;
    return g_arguments ? g_arguments->Of(parser.value(option)) : parser.value(option).toStdString();
}

double NumberOption(const QCommandLineParser& parser, const char* name, double fallback,
                    const char* command) {
    if (!parser.isSet(QString::fromLatin1(name)))
        return fallback;
    const auto number = ParseDecimalNumber(Value(parser, name));
    if (!number || !std::isfinite(*number))
        throw UsageError{"--" + std::string(name) + " takes a number", command};
    return *number;
}

// The design named by --design (rugdata.txt by default; - is standard input) with the files
// beside it, read as the window and the page read them.
KeptDesign LoadKept(const QCommandLineParser& parser) {
    const std::string path = Value(parser, "design", kDesignFileName);
    KeptDesign kept;
    if (path == kStandardStream) {
        std::string bytes;
        char buffer[65536];
        std::size_t got = 0;
        while ((got = std::fread(buffer, 1, sizeof buffer, stdin)) > 0) {
            bytes.append(buffer, got);
            if (bytes.size() > kLargestDesignFile)
                throw Failure{"standard input: is too large to be a design file"};
        }
        if (auto error = ReadKeptDesign(bytes, "standard input", {}, kept))
            throw Failure{error->Describe()};
        return kept;
    }
    if (auto error = LoadKeptDesign(path, kept))
        throw Failure{error->Describe()};
    return kept;
}

// The design ready to draw: palette and messages set as at start-up, and the own colors of the
// fabric file beside it, when there is one, put in (`fabrics`, when given, gets its names too). A
// fabric file that cannot be read is a failure, as a design file is: the picture would not show
// the fabrics asked for.
RugDesign LoadDesign(const QCommandLineParser& parser, Fabrics* fabrics = nullptr) {
    KeptDesign kept = LoadKept(parser);
    if (kept.fabricsFault)
        throw Failure{kept.fabricsFault->Describe()};
    if (fabrics)
        *fabrics = std::move(kept.fabrics);
    return std::move(kept.design);
}

// The loom of the design named by --design: its loom file, or the default loom without one (or
// for standard input). A loom file that cannot be read is a failure, as a design file is.
LoomSettings LoadLoom(const QCommandLineParser& parser) {
    if (Value(parser, "design", kDesignFileName) == kStandardStream)
        return {};
    KeptDesign kept = LoadKept(parser);
    if (kept.loomFault)
        throw Failure{kept.loomFault->Describe()};
    return kept.loom;
}

// Drawing text needs a platform for fonts, never a display. The platform's notes about the
// session (no runtime folder and the like) are no concern of a picture. Made once and never torn
// down: the program ends right after its picture, and taking Qt apart would only delay that.
void StartPictureMaking() {
    static QGuiApplication* application = nullptr;
    if (application)
        return;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
        if (type == QtCriticalMsg || type == QtFatalMsg)
            std::cerr << "tavorin-cli: " << message.toStdString() << '\n';
    });
    static int argc = 1;
    static char name[] = "tavorin-cli";
    static char* argv[] = {name, nullptr};
    application = new QGuiApplication(argc, argv);
}

// The design as it is drawn: its fabrics' colors and, where a fabric has none of its own, its
// picture's average, as the window shows it. A picture that cannot be read is said, and its
// fabric drawn in the palette's color.
RugDesign LoadDrawnDesign(const QCommandLineParser& parser, Fabrics* fabrics = nullptr,
                          FabricPicturesRead* pictures = nullptr) {
    Fabrics read;
    RugDesign design = LoadDesign(parser, &read);
    FabricPicturesRead seen;
    const bool pictured = std::any_of(read.begin(), read.end(), [](const auto& fabric) {
        return fabric.second.picture.has_value();
    });
    if (pictured) {
        StartPictureMaking();
        seen = ReadFabricPictures(read, Value(parser, "design", kDesignFileName));
    }
    for (const std::string& fault : seen.faults)
        std::cerr << "tavorin-cli: " << fault << "\n";
    ApplyFabricColors(design, read, seen.averages);
    if (fabrics)
        *fabrics = std::move(read);
    if (pictures)
        *pictures = std::move(seen);
    return design;
}

// The kind of picture: --format, or the ending of --out's name.
QString PictureKind(const QCommandLineParser& parser, const char* command) {
    const std::string out = Value(parser, "out");
    const QString kind = parser.isSet(QStringLiteral("format"))
                             ? parser.value(QStringLiteral("format")).toLower()
                             : QFileInfo(QString::fromStdString(out)).suffix().toLower();
    if (out == kStandardStream && !parser.isSet(QStringLiteral("format")))
        throw UsageError{"--out - needs --format png, bmp, svg or pdf", command};
    if (!IsPictureKind(kind))
        throw UsageError{parser.isSet(QStringLiteral("format"))
                             ? "--format is png, bmp, svg or pdf"
                             : "cannot tell the kind of picture from the name " + ShownPath(out) +
                                   "; end it in .png, .bmp, .svg or .pdf, or give --format",
                         command};
    return kind;
}

// What a picture's drawing gave as a problem: a design that cannot be drawn, or anything else.
std::optional<PictureProblem> AsPictureProblem(std::optional<PictureProblem> problem) {
    return problem;
}
std::optional<PictureProblem> AsPictureProblem(const std::optional<std::string>& problem) {
    if (problem)
        return PictureProblem{*problem};
    return std::nullopt;
}

// Writes a picture to --out, whole or not at all, or to standard output. A design that cannot be
// drawn is told as it stands; anything else after where it was written.
template <typename Draw>
void WritePicture(const QCommandLineParser& parser, const QString& kind, Draw draw) {
    const std::string out = Value(parser, "out");
    std::optional<PictureProblem> drawn;
    const auto write = [&](QIODevice& device) -> std::optional<std::string> {
        drawn = AsPictureProblem(draw(device, kind));
        if (drawn)
            return drawn->text;
        return std::nullopt;
    };
    const bool toStandardOutput = out == kStandardStream;
    const auto problem = toStandardOutput ? WriteWholeStream(STDOUT_FILENO, write)
                                          : WriteWholeFile(std::filesystem::path(out), write);
    if (!problem)
        return;
    if (drawn && drawn->cannotDraw)
        throw Failure{drawn->text};
    throw Failure{NotWrittenText(toStandardOutput ? "standard output" : ShownPath(out), *problem)};
}

int Check(const QCommandLineParser& parser) {
    RugDesign design = LoadDesign(parser);
    if (auto fault = TryDrawing(design))
        throw Failure{ShownPath(Value(parser, "design", kDesignFileName)) +
                      ": reads, but cannot be drawn: " + fault->reason};
    if (parser.isSet(QStringLiteral("rewrite"))) {
        const std::string path = Value(parser, "design", kDesignFileName);
        if (path == kStandardStream)
            throw UsageError{"--rewrite needs a design file, not standard input", "check"};
        if (auto error = WriteDesignFile(design, path))
            throw Failure{error->Describe()};
    }
    std::cout << "ok\n";
    return 0;
}

int Summary(const QCommandLineParser& parser) {
    std::string problem;
    const auto lines = SummaryLines(LoadDesign(parser), problem);
    if (!lines)
        throw Failure{problem};
    for (const std::string& line : *lines)
        std::cout << line << '\n';
    return 0;
}

// Whether the boxes of the rug so placed have coordinates a listing can write as numbers: a
// scale or origin that large would list "inf" for a box.
bool ListedCoordinatesAreFinite(const RugDesign& design, const DeviceTransform& place) {
    const auto extent = RugExtent(PrepareRug(design), place);
    if (!extent)
        return true;
    for (const float value : {extent->left, extent->top, extent->right, extent->bottom})
        if (!std::isfinite(value))
            return false;
    return true;
}

int Boxes(const QCommandLineParser& parser) {
    const double scale = NumberOption(parser, "scale", kDesignViewPlacement.Scale, "boxes");
    double x = kDesignViewPlacement.OriginX;
    double y = kDesignViewPlacement.OriginY;
    if (parser.isSet(QStringLiteral("origin"))) {
        const std::string text = Value(parser, "origin");
        const std::size_t comma = text.find(',');
        const auto ox =
            comma == std::string::npos ? std::nullopt : ParseDecimalNumber(text.substr(0, comma));
        const auto oy =
            comma == std::string::npos ? std::nullopt : ParseDecimalNumber(text.substr(comma + 1));
        if (!ox || !oy)
            throw UsageError{"--origin takes two numbers, X,Y", "boxes"};
        x = *ox;
        y = *oy;
    }
    RugDesign design = LoadDrawnDesign(parser);
    // Found before a line is printed, so that a design that cannot be drawn lists nothing.
    if (auto fault = TryDrawing(design))
        throw Failure{fault->text};
    if (!ListedCoordinatesAreFinite(design, DeviceTransform{scale, x, y}))
        throw UsageError{"--scale and --origin put the rug beyond the numbers a box can hold",
                         "boxes"};
    std::ios::sync_with_stdio(false);
    const BoxesListed listed = ListBoxes(design, DeviceTransform{scale, x, y}, std::cout);
    std::cout.flush();
    if (listed.writeFailed || !std::cout)
        throw Failure{WriteFailure()};
    if (listed.fault)
        throw Failure{listed.fault->text};
    return 0;
}

int Render(const QCommandLineParser& parser) {
    if (!parser.isSet(QStringLiteral("out")))
        throw UsageError{"render needs --out PATH", "render"};
    const QString kind = PictureKind(parser, "render");
    const std::string look = Value(parser, "look", "flat");
    if (look != "flat" && look != "woven")
        throw UsageError{"--look is flat or woven", "render"};
    const std::string view = Value(parser, "view", look == "woven" ? "rug" : "design");
    if (view != "design" && view != "rug")
        throw UsageError{"--view is design or rug", "render"};
    if (look == "woven" && view != "rug")
        throw UsageError{"--look woven draws the rug alone: give --view rug", "render"};
    const std::string sides = Value(parser, "sides", "face");
    if (sides != "face" && sides != "both")
        throw UsageError{"--sides is face or both", "render"};
    if (sides == "both" && look != "woven")
        throw UsageError{"--sides both shows the cloth's back: give --look woven", "render"};
    const double dpi = NumberOption(parser, "dpi", 96, "render");
    if (dpi != static_cast<int>(dpi) || dpi < 1 || dpi > 2400)
        throw UsageError{"--dpi takes a whole number from 1 to 2400", "render"};
    Fabrics fabrics;
    // The fabrics' pictures: the woven look lays its strips from them, the flat one takes their
    // average colors.
    FabricPicturesRead pictures;
    RugDesign design = LoadDrawnDesign(parser, &fabrics, &pictures);
    StartPictureMaking();
    DrawingStop watch;
    const RenderProgress progress(watch, PrepareRug(design), ShownPath(Value(parser, "out")));
    if (look == "woven") {
        const LoomSettings loom = LoadLoom(parser);
        const auto cloth = PicturesByDrawnColor(pictures, design);
        WritePicture(parser, kind, [&](QIODevice& device, const QString& pictureKind) {
            return RenderWovenRugToDevice(design, loom, device, pictureKind, static_cast<int>(dpi),
                                          &watch, cloth.get(), sides == "both");
        });
        return 0;
    }
    WritePicture(parser, kind, [&](QIODevice& device, const QString& pictureKind) {
        return RenderDesignToDevice(design, view == "rug" ? RenderView::Rug : RenderView::Design,
                                    device, pictureKind, static_cast<int>(dpi), &watch);
    });
    return 0;
}

int Variations(const QCommandLineParser& parser) {
    if (!parser.isSet(QStringLiteral("out")))
        throw UsageError{"variations needs --out PATH", "variations"};
    const QString kind = PictureKind(parser, "variations");
    RugDesign design = LoadDrawnDesign(parser);
    VariationSteps steps = DefaultVariationSteps(design);
    steps.shwoosh = NumberOption(parser, "shwoosh-step", steps.shwoosh, "variations");
    steps.ratio = NumberOption(parser, "ratio-step", steps.ratio, "variations");
    if (!VariationsAreFinite(design, steps))
        throw UsageError{"--shwoosh-step and --ratio-step make values beyond any number",
                         "variations"};
    StartPictureMaking();
    WritePicture(parser, kind, [&](QIODevice& device, const QString& pictureKind) {
        return RenderVariationsToDevice(design, steps, device, pictureKind);
    });
    return 0;
}

// A range typed "A:B", A not above B.
FindRange RangeOption(const QCommandLineParser& parser, const char* name, FindRange fallback) {
    if (!parser.isSet(QString::fromLatin1(name)))
        return fallback;
    const std::string text = Value(parser, name);
    const std::size_t colon = text.find(':');
    const auto from =
        colon == std::string::npos ? std::nullopt : ParseDecimalNumber(text.substr(0, colon));
    const auto to =
        colon == std::string::npos ? std::nullopt : ParseDecimalNumber(text.substr(colon + 1));
    if (!from || !to || !std::isfinite(*from) || !std::isfinite(*to) || *from > *to)
        throw UsageError{"--" + std::string(name) + " takes two numbers, A:B, A not above B",
                         "find"};
    return {*from, *to};
}

FindQuestion FindQuestionOf(const QCommandLineParser& parser, const RugDesign& design) {
    const auto look = LookNamed(Value(parser, "look"));
    if (Value(parser, "look") == "diagonal")
        throw UsageError{"a strip laid back and forth mirrors every pick, so its colors cannot "
                         "march one way: lines that lean and turn back are --look zigzag",
                         "find"};
    if (!look)
        throw UsageError{"--look is stacked, zigzag, bands or hit-and-miss", "find"};
    FindQuestion question = QuestionAround(design, *look);
    if (parser.isSet(QStringLiteral("vary"))) {
        question.varyShwoosh = question.varyRatio = false;
        std::stringstream list(Value(parser, "vary"));
        std::string part;
        while (std::getline(list, part, ',')) {
            if (part == "shwoosh")
                question.varyShwoosh = true;
            else if (part == "ratio")
                question.varyRatio = true;
            else if (part == "sizes")
                question.varySizes = true;
            else if (part == "ppi")
                question.varyPpi = true;
            else
                throw UsageError{"--vary lists shwoosh, ratio, sizes or ppi, joined by commas",
                                 "find"};
        }
    } else if (parser.isSet(QStringLiteral("ppi"))) {
        // A range of picks per inch given is a range to try.
        question.varyPpi = true;
    }
    question.shwoosh = RangeOption(parser, "shwoosh", question.shwoosh);
    question.ratio = RangeOption(parser, "ratio", question.ratio);
    question.ppi = RangeOption(parser, "ppi", question.ppi);
    const double top = NumberOption(parser, "top", question.top, "find");
    if (top != std::floor(top) || top < 1 || top > 50)
        throw UsageError{"--top takes a whole number from 1 to 50", "find"};
    question.top = static_cast<int>(top);
    const double holds = NumberOption(parser, "holds", 0, "find");
    if (holds < 0 || holds > kDriftsTried.back() * 100)
        throw UsageError{"--holds takes a percent from 0 to 8", "find"};
    question.holdsWithin = holds / 100;
    return question;
}

int Find(const QCommandLineParser& parser) {
    RugDesign design = LoadDesign(parser);
    if (auto fault = TryDrawing(design))
        throw Failure{fault->text};
    const FindQuestion question = FindQuestionOf(parser, design);
    const QString kind =
        parser.isSet(QStringLiteral("out")) ? PictureKind(parser, "find") : QString();
    const std::vector<FoundDesign> found = FindLook(design, question);
    const double width = PrepareRug(design).numbers.RugWidth;
    std::cout << (parser.isSet(QStringLiteral("csv")) ? FoundCsv(found)
                                                      : FoundText(found, question.look, width));
    if (!std::cout)
        throw Failure{WriteFailure()};
    if (kind.isEmpty())
        return 0;
    constexpr int kColumns = 3;
    std::vector<RugCell> cells;
    for (std::size_t i = 0; i < found.size(); ++i)
        cells.push_back({WithValues(design, found[i].values), static_cast<int>(i % kColumns),
                         static_cast<int>(i / kColumns),
                         FoundCaption(found[i], i + 1, question.look), false});
    const int rows = static_cast<int>((found.size() + kColumns - 1) / kColumns);
    StartPictureMaking();
    WritePicture(parser, kind, [&](QIODevice& device, const QString& pictureKind) {
        return RenderRugCellsToDevice(cells, kColumns, rows, QStringLiteral("Found designs"),
                                      device, pictureKind);
    });
    return 0;
}

// A whole number from 1: a pick's number, or a count of picks.
long PickOption(const QCommandLineParser& parser, const char* name, long fallback,
                const char* command, const char* what = "a pick's number") {
    const double number = NumberOption(parser, name, static_cast<double>(fallback), command);
    if (number != std::floor(number) || number < 1 || number > 1e12)
        throw UsageError{"--" + std::string(name) + " takes " + what + ", a whole number from 1",
                         command};
    return static_cast<long>(number);
}

// --units: inches unless centimeters are asked for.
PlanUnits UnitsOption(const QCommandLineParser& parser, const char* command) {
    const std::string name = Value(parser, "units", "in");
    if (name != "in" && name != "cm")
        throw UsageError{"--units is in or cm", command};
    return name == "cm" ? PlanUnits::Centimeters : PlanUnits::Inches;
}

int Picks(const QCommandLineParser& parser) {
    const PlanUnits units = UnitsOption(parser, "picks");
    const long first = PickOption(parser, "from", 1, "picks");
    // Without --to, to the rug's last pick.
    const long last = parser.isSet(QStringLiteral("to")) ? PickOption(parser, "to", 1, "picks")
                                                         : std::numeric_limits<long>::max();
    if (last < first)
        throw UsageError{"--to comes before --from", "picks"};
    Fabrics fabrics;
    RugDesign design = LoadDesign(parser, &fabrics);
    // Found before a line is written, so that a design that cannot be drawn lists nothing.
    if (auto fault = TryDrawing(design))
        throw Failure{fault->text};
    // Written pick by pick as they are laid: a rug of millions of picks is listed in the memory
    // of one.
    const bool csv = parser.isSet(QStringLiteral("csv"));
    std::ios::sync_with_stdio(false);
    long listed = 0;
    DrawingStop stop;
    const auto fault = WritePickList(
        design, first, last, units, fabrics, csv,
        [&](const std::string& text) {
            std::cout << text;
            if (!std::cout)
                stop.Request();
        },
        listed, &stop);
    std::cout.flush();
    if (!std::cout)
        throw Failure{WriteFailure()};
    if (fault)
        throw Failure{*fault};
    if (listed == 0) {
        // Said with the rug's own count of picks, so the weaver knows where it ends.
        long picks = 0;
        ListPicks(
            design, 1, std::numeric_limits<long>::max(), [&picks](PickLine&&) { ++picks; },
            nullptr);
        throw UsageError{"--from " + std::to_string(first) + " is past the rug's last pick, " +
                             std::to_string(picks),
                         "picks"};
    }
    return 0;
}

// How strips are cut: the loom file's take-up, and --join (with --overlap) as given.
PlanOptions CutOptions(const QCommandLineParser& parser, PlanUnits units, const char* command) {
    PlanOptions options = PlanOptionsOn(LoadLoom(parser));
    const std::string join = Value(parser, "join", "bias");
    if (join == "bias")
        options.join = JoinMethod::Bias;
    else if (join == "overlap")
        options.join = JoinMethod::Overlap;
    else if (join == "slit")
        options.join = JoinMethod::Slit;
    else
        throw UsageError{"--join is bias, overlap or slit", command};
    if (parser.isSet(QStringLiteral("overlap"))) {
        const double overlap = FromUnits(NumberOption(parser, "overlap", 0, command), units);
        if (!(overlap >= 0 && overlap <= 12))
            throw UsageError{"--overlap takes a length from 0 to 12 in", command};
        options.overlap = overlap;
    }
    return options;
}

int Instructions(const QCommandLineParser& parser) {
    if (!parser.isSet(QStringLiteral("out")))
        throw UsageError{"--out names the booklet to write", "instructions"};
    BookletOptions options;
    options.units = UnitsOption(parser, "instructions");
    options.every =
        PickOption(parser, "every", kCheckpointPicks, "instructions", "a count of picks");
    const std::string paper = Value(parser, "paper");
    if (!paper.empty() && paper != "a4" && paper != "letter")
        throw UsageError{"--paper is a4 or letter", "instructions"};
    RugDesign design = LoadDrawnDesign(parser, &options.fabrics);
    std::string fault;
    const auto instructions = MakeWeavingInstructions(
        design, options.every, fault, nullptr, CutOptions(parser, options.units, "instructions"));
    if (!instructions)
        throw Failure{fault};
    // A booklet too large to make is said as such, before anything is written.
    if (auto refused = RefusedBooklet(*instructions))
        throw Failure{*refused};
    const std::string path = Value(parser, "design", kDesignFileName);
    options.title = path == kStandardStream
                        ? "standard input"
                        : QFileInfo(QString::fromStdString(path)).fileName().toStdString();
    StartPictureMaking();
    options.paper = PaperNamed(paper);
    WritePicture(parser, QStringLiteral("pdf"), [&](QIODevice& device, const QString&) {
        return WriteLoomBooklet(device, *instructions, options);
    });
    return 0;
}

int Plan(const QCommandLineParser& parser) {
    const PlanUnits units = UnitsOption(parser, "plan");
    PlanOptions options = CutOptions(parser, units, "plan");
    options.fabricWidth = FromUnits(
        NumberOption(parser, "fabric-width", InUnits(options.fabricWidth, units), "plan"), units);
    options.seam =
        FromUnits(NumberOption(parser, "seam", InUnits(options.seam, units), "plan"), units);
    Fabrics fabrics;
    RugDesign design = LoadDesign(parser, &fabrics);
    std::string problem;
    const auto report =
        PlanReport(design, options, fabrics, units, parser.isSet(QStringLiteral("csv")), problem);
    if (!report)
        throw Failure{problem};
    std::cout << *report;
    return 0;
}

int Calibrate(const QCommandLineParser& parser) {
    const PlanUnits units = UnitsOption(parser, "calibrate");
    if (!parser.isSet(QStringLiteral("picks")) || !parser.isSet(QStringLiteral("used")))
        throw UsageError{"calibrate needs --picks N and --used L", "calibrate"};
    const long picks = PickOption(parser, "picks", 1, "calibrate", "a count of picks");
    const double used = FromUnits(NumberOption(parser, "used", 0, "calibrate"), units);
    const std::string path = Value(parser, "design", kDesignFileName);
    if (path == kStandardStream)
        throw UsageError{"calibrate keeps the take-up in the loom file beside a design file",
                         "calibrate"};
    RugDesign design = LoadDesign(parser);
    const PreparedRug rug = PrepareRug(design);
    if (rug.fault)
        throw Failure{rug.fault->text};
    std::string problem;
    const auto takeUp =
        TakeUpOfSample(picks, used, rug.numbers.RugWidth, problem, units == PlanUnits::Centimeters);
    if (!takeUp)
        throw UsageError{problem, "calibrate"};
    // Kept as the window keeps it: stale saves cleared, its mark and line ends kept, and a
    // change another program makes meanwhile (the window's own) never replaced unseen.
    SideFile file(LoomFileFor(path), "loom file");
    LoomSettings loom;
    if (auto error = file.Read(
            [&](std::string_view bytes) { return ParseLoomFileText(bytes, loom, file.Path()); }))
        throw Failure{error->Describe()};
    const double before = loom.takeUp;
    loom.takeUp = *takeUp;
    const auto outcome =
        file.Write([&] { return LoomFileTextOver(file.Seen().value_or(""), loom); }, {});
    if (outcome == SideFile::Outcome::Kept)
        throw Failure{ShownPath(file.Path()) +
                      ": another program changed it while the take-up was worked out, so it is "
                      "left as that program wrote it; run calibrate again"};
    if (outcome == SideFile::Outcome::Refused)
        throw Failure{ShownPath(file.Path()) + ": " + file.Problem().value_or("not saved")};
    // What it changes, beside how much the look lets strips drift.
    const double change = (1 + loom.takeUp) / (1 + before) - 1;
    std::cout << "take-up " << Amount(loom.takeUp * 100, 1) << "% (it was "
              << Amount(before * 100, 1) << "%): each strip is cut "
              << PlanLength(rug.schedule.FirstRepeat * (1 + loom.takeUp), units) << " for a "
              << PlanLength(rug.schedule.FirstRepeat, units) << " repeat, before its join.\n";
    if (const auto tolerance = ToleranceOf(design)) {
        const bool breaks = std::abs(change) > tolerance->drift;
        std::cout << "Strips cut for the old take-up would come out "
                  << Amount(std::abs(change) * 100, 1) << "% " << (change > 0 ? "short" : "long")
                  << "; the " << LookName(tolerance->look) << " look holds within "
                  << Amount(tolerance->drift * 100, 1) << "%"
                  << (breaks ? ": cut them again from the new plan.\n" : ": they will do.\n");
    }
    return 0;
}

// The port the page is served on unless another is asked for.
constexpr int kServedPort = 8750;

// An address of this computer that a phone on the same network reaches: its first IPv4 address
// that is up and not the loopback; the loopback when it has none.
QString NetworkAddress() {
    for (const QNetworkInterface& interface : QNetworkInterface::allInterfaces()) {
        if (!(interface.flags() & QNetworkInterface::IsUp) ||
            (interface.flags() & QNetworkInterface::IsLoopBack))
            continue;
        for (const QNetworkAddressEntry& entry : interface.addressEntries())
            if (entry.ip().protocol() == QAbstractSocket::IPv4Protocol)
                return entry.ip().toString();
    }
    return QStringLiteral("127.0.0.1");
}

// A link that carries the design at `path` and the fabric and loom files beside it, after `base`
// (the address of a page): nothing is uploaded, the link itself holds them.
std::string ShareLink(const std::string& base, const std::filesystem::path& path) {
    const auto read = [](const std::filesystem::path& file) -> std::optional<std::string> {
        std::error_code error;
        if (!std::filesystem::exists(std::filesystem::symlink_status(file, error)))
            return std::nullopt;
        std::string problem;
        bool tooLarge = false;
        auto bytes = ReadRegularFile(file, kLargestDesignFile, problem, tooLarge, "file");
        if (!bytes)
            throw Failure{ShownPath(file) + ": " +
                          (tooLarge ? std::string("is too large to be beside a design") : problem)};
        return bytes;
    };
    // Read as the page reads it, so that a design the page cannot open is said here.
    KeptDesign kept;
    if (auto error = LoadKeptDesign(path, kept))
        throw Failure{error->Describe()};
    const auto design = read(path);
    if (!design)
        throw Failure{ShownPath(path) + ": cannot open: No such file or directory"};
    const std::string fragment =
        ShareFragment(path.filename().string(), *design,
                      {read(FabricFileToRead(path)), read(LoomFileFor(path)), {}});
    return base + "#" + fragment;
}

int Share(const QCommandLineParser& parser) {
    const std::string path = Value(parser, "design", kDesignFileName);
    if (path == kStandardStream)
        throw UsageError{"share carries a design file and the files beside it: give a file",
                         "share"};
    std::cout << ShareLink(Value(parser, "base", "http://127.0.0.1:8750/"), path) << "\n";
    return 0;
}

int Serve(const QCommandLineParser& parser) {
    const double port = NumberOption(parser, "port", kServedPort, "serve");
    if (port != std::floor(port) || port < 0 || port > 65535)
        throw UsageError{"--port takes a whole number from 0 to 65535", "serve"};
    std::optional<std::filesystem::path> design;
    if (parser.isSet(QStringLiteral("design"))) {
        const std::string path = Value(parser, "design");
        if (path == kStandardStream)
            throw UsageError{"serve reads the design afresh for each request: give a file",
                             "serve"};
        // Read once now, so that a design that cannot be read is said before anyone asks.
        RugDesign read;
        if (auto error = ReadDesignFile(read, path))
            throw Failure{error->Describe()};
        design = std::filesystem::absolute(path);
    }
    static int argc = 1;
    static char name[] = "tavorin-cli";
    static char* argv[] = {name, nullptr};
    const QCoreApplication application(argc, argv);
    const auto site = FindSite();
    if (!site)
        throw Failure{"the web page is not built here: build it with ./run --web"};
    PageServer server(*site, design);
    const bool lan = parser.isSet(QStringLiteral("lan"));
    if (auto problem = server.Listen(lan ? QHostAddress(QHostAddress::AnyIPv4)
                                         : QHostAddress(QHostAddress::LocalHost),
                                     static_cast<quint16>(port)))
        throw Failure{"cannot serve on port " + std::to_string(static_cast<int>(port)) + ": " +
                      *problem};
    const std::string address =
        "http://" + (lan ? NetworkAddress() : QStringLiteral("127.0.0.1")).toStdString() + ":" +
        std::to_string(server.Port()) + "/";
    std::cout << "Serving Tavorin at " << address
              << (design ? " with the design " + ShownPath(*design) + ", to read" : "") << "\n";
    if (lan) {
        if (const auto code = TerminalQrCode(address))
            std::cout << *code;
        std::cout << "Open it on a phone or tablet on the same network.\n";
        if (design)
            std::cout << "Or open this link, which carries the design itself, on any copy of the "
                         "page:\n"
                      << ShareLink(address, *design) << "\n";
    }
    std::cout << "Press Ctrl+C to stop.\n" << std::flush;
    return QCoreApplication::exec();
}

} // namespace

// Every command with its work beside its options, in the order the help lists them.
const std::vector<CommandSpec>& Commands() {
    static const std::vector<CommandSpec> commands = {
        {"check",
         &Check,
         "[--design PATH] [--rewrite]",
         "read the design file and say whether it can be drawn; with --rewrite write it back",
         {DesignOption(), Flag("rewrite", "write the design file back as the program writes it")}},
        {"summary",
         &Summary,
         "[--design PATH]",
         "the summary lines under the rug",
         {DesignOption()}},
        {"boxes",
         &Boxes,
         "[--design PATH] [--scale S] [--origin X,Y]",
         "every box of the rug's drawing, in twips",
         {DesignOption(), Valued("scale", "the drawn height of the rug, in twips", "S"),
          Valued("origin", "the rug's top-left corner, in twips", "X,Y")}},
        {"render",
         &Render,
         "--out PATH [--format KIND] [--view design|rug] [--look flat|woven] [--sides face|both] "
         "[--dpi N] [--design PATH]",
         "the design view or the rug alone as a picture",
         {DesignOption(), OutOption(), FormatOption(),
          Valued("view", "design (the window's view, the default) or rug", "VIEW"),
          Valued("look",
                 "flat (the default) or woven: the rug alone as cloth, png or bmp, on the loom "
                 "file beside the design",
                 "LOOK"),
          Valued("sides", "face (the default) or both: with --look woven, the back beside the face",
                 "SIDES"),
          Valued("dpi",
                 "dots per inch of a raster picture, 1 to 2400 (96); with --look woven, of the "
                 "rug itself, drawn at its true size",
                 "N")}},
        {"variations",
         &Variations,
         "--out PATH [--format KIND] [--shwoosh-step S] [--ratio-step R] [--design PATH]",
         "the design with its shwoosh in five steps across and its ratio in three down",
         {DesignOption(), OutOption(), FormatOption(),
          Valued("shwoosh-step", "percent between neighbours across (1)", "S"),
          Valued("ratio-step", "between neighbours down (a tenth of the ratio)", "R")}},
        {"find",
         &Find,
         "--look LOOK [--vary LIST] [--shwoosh A:B] [--ratio A:B] [--ppi A:B] [--top N] "
         "[--holds P] [--csv] [--out PATH] [--format KIND] [--design PATH]",
         "search designs like this one for a look, best first; the design file is left alone",
         {DesignOption(), Valued("look", "stacked, zigzag, bands or hit-and-miss", "LOOK"),
          Valued("vary", "what may change, of shwoosh,ratio,sizes,ppi (shwoosh,ratio)", "LIST"),
          Valued("shwoosh", "the shwooshes tried, A to B percent (3 either side)", "A:B"),
          Valued("ratio", "the ratios tried, A to B (a tenth either side)", "A:B"),
          Valued("ppi", "the picks per inch tried, A to B (2 either side)", "A:B"),
          Valued("top", "how many results, 1 to 50 (6)", "N"),
          Valued("holds", "only looks that hold while strips drift P percent, 0 to 8 (0: all)",
                 "P"),
          Flag("csv", "as CSV"),
          Valued("out", "a picture of the results; - writes standard output", "PATH"),
          FormatOption()}},
        {"picks",
         &Picks,
         "[--from N] [--to M] [--units in|cm] [--csv] [--design PATH]",
         "the rug pick by pick: each stretch of color, measured from the left selvedge",
         {DesignOption(), Valued("from", "the first pick, counted from 1 (1)", "N"),
          Valued("to", "the last pick (the rug's last)", "M"),
          Valued("units", "in (the default) or cm", "UNITS"),
          Flag("csv", "as CSV: the stretches only, one row each")}},
        {"instructions",
         &Instructions,
         "--out PATH [--units in|cm] [--every N] [--paper a4|letter] [--join bias|overlap|slit] "
         "[--overlap L] [--design PATH]",
         "a booklet in large type to follow at the loom, as a PDF: the picks a page at a time "
         "with a picture of them, their measures, joins and strips, and a checkpoint every N "
         "picks",
         {DesignOption(), Valued("out", "the booklet to write; - writes standard output", "PATH"),
          Valued("units", "in (the default) or cm", "UNITS"),
          Valued("every", "picks from one checkpoint to the next (12)", "N"),
          Valued("paper", "a4 or letter (the locale's paper)", "PAPER"), JoinOption(),
          OverlapOption()}},
        {"plan",
         &Plan,
         "[--csv] [--fabric-width W] [--seam S] [--join bias|overlap|slit] [--overlap L] "
         "[--units in|cm] [--design PATH]",
         "how to piece the banner, and the fabric to buy; strips cut for the loom file's take-up "
         "and their joins",
         {DesignOption(), Flag("csv", "as CSV"),
          Valued("fabric-width", "the fabric's width, in the units (45 in)", "W"),
          Valued("seam", "the seam allowance, in the units (0.25 in)", "S"), JoinOption(),
          OverlapOption(), Valued("units", "in (the default) or cm", "UNITS")}},
        {"calibrate",
         &Calibrate,
         "--picks N --used L [--units in|cm] [--design PATH]",
         "the loom's take-up from a sample: N picks woven used L of strip; kept in the loom file",
         {DesignOption(), Valued("picks", "the picks of the sample", "N"),
          Valued("used", "the strip they used, in the units", "L"),
          Valued("units", "in (the default) or cm", "UNITS")}},
        {"share",
         &Share,
         "[--design PATH] [--base URL]",
         "print a link that carries the design and its fabric and loom files, for the web page to "
         "open anywhere; nothing is uploaded",
         {DesignOption(), Valued("base", "the page's address (http://127.0.0.1:8750/)", "URL")}},
        {"serve",
         &Serve,
         "[--design PATH] [--port N] [--lan]",
         "serve the web page, and the design to read, for a browser on this computer or, with "
         "--lan, on a phone or tablet at the loom; nothing served writes anything",
         {Valued("design", "the design the page opens, read afresh for each request", "PATH"),
          Valued("port", "the port, 0 for any free one (8750)", "N"),
          Flag("lan", "serve the local network too, not only this computer, with a QR code")}},
    };
    return commands;
}

namespace {

int Run(const QStringList& arguments) {
    if (arguments.isEmpty())
        throw UsageError{"no command given", ""};
    const QString first = arguments.front();
    if (first == "-h" || first == "--help" || first == "help") {
        std::cout << ProgramHelp();
        return 0;
    }
    if (first == "--version" || first == "-V") {
        std::cout << "tavorin-cli " << kTavorinVersion << '\n';
        return 0;
    }
    const auto& commands = Commands();
    const auto command = std::find_if(commands.begin(), commands.end(), [&](const auto& c) {
        return first == QString::fromLatin1(c.name);
    });
    if (command == commands.end())
        throw UsageError{"unknown command " + first.toStdString(), ""};
    QCommandLineParser parser;
    if (!ParseCommand(*command, arguments.mid(1), parser))
        return 0;
    return command->run(parser);
}

} // namespace

int main(int argc, char** argv) {
    const ArgumentBytes arguments(argc, argv);
    g_arguments = &arguments;
    try {
        const int code = Run(arguments.Texts());
        // Whatever a command printed must have reached its reader: a full disk or a closed
        // pipe is a failure, never "done".
        errno = 0;
        std::cout.flush();
        if (!std::cout || std::fflush(stdout) != 0 || std::ferror(stdout))
            throw Failure{WriteFailure()};
        return code;
    } catch (const UsageError& error) {
        std::cerr << "tavorin-cli: " << error.what << "\nTry 'tavorin-cli "
                  << (error.command.empty() ? std::string() : error.command + " ") << "--help'.\n";
        return 2;
    } catch (const Failure& failure) {
        std::cout.flush();
        std::cerr << "tavorin-cli: " << failure.what << '\n';
        return 1;
    }
}
