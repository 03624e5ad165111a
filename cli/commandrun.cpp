#include "commandrun.h"

#include "model/designfile.h"
#include "model/displaytext.h"
#include "model/palette.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iostream>

namespace {

// The bytes of the words the program was started with (set once, in main).
const ArgumentBytes* g_arguments = nullptr;

} // namespace

void KeepArgumentBytes(const ArgumentBytes& arguments) {
    g_arguments = &arguments;
}

// Why standard output took nothing more: the system's word, or a plain one when there is none.
std::string WriteFailure() {
    const int error = errno;
    return std::string("cannot write standard output") +
           (error ? std::string(": ") + std::strerror(error) : std::string());
}

std::string Value(const QCommandLineParser& parser, const char* name, const std::string& fallback) {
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
RugDesign LoadDesign(const QCommandLineParser& parser, Fabrics* fabrics) {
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
    const std::string path = Value(parser, "design", kDesignFileName);
    if (path == kStandardStream)
        return {};
    // The loom file alone, by the loader's own rule for it: the design is read by LoadDesign.
    LoomSettings loom;
    if (auto error = ReadLoomFile(loom, LoomFileFor(path)))
        throw Failure{error->Describe()};
    return loom;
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
RugDesign LoadDrawnDesign(const QCommandLineParser& parser, Fabrics* fabrics,
                          FabricPicturesRead* pictures) {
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
