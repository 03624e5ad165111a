#pragma once

#include "commandline.h"
#include "model/displaytext.h"
#include "model/keptdesign.h"
#include "output/fabricpictures.h"
#include "output/imageexport.h"
#include "output/wholefile.h"

#include <QCommandLineParser>
#include <QIODevice>
#include <filesystem>
#include <optional>
#include <string>
#include <unistd.h>

// What every command of tavorin-cli stands on: its options read, the design and the files
// beside it loaded as the window and the page load them, and a picture written whole.

// A failure at run time: said on standard error, exit code 1.
struct Failure {
    std::string what;
};

// --design - and --out -: standard input and output.
inline constexpr const char* kStandardStream = "-";

// The bytes the program's words were given as, for Value to give file names back as bytes.
void KeepArgumentBytes(const ArgumentBytes& arguments);

// Why standard output took nothing more: the system's word, or a plain one when there is none.
std::string WriteFailure();

// An option's value as the bytes it was typed as; `fallback` when it is not given.
std::string Value(const QCommandLineParser& parser, const char* name,
                  const std::string& fallback = {});
// A number option; a mistake in the command line when it is no number.
double NumberOption(const QCommandLineParser& parser, const char* name, double fallback,
                    const char* command);

// The design named by --design (rugdata.txt by default; - is standard input) with the files
// beside it, read as the window and the page read them.
KeptDesign LoadKept(const QCommandLineParser& parser);
// The design ready to draw, the fabric file's own colors in (`fabrics` gets the fabrics); a
// fabric file that cannot be read is a failure, as a design file is.
RugDesign LoadDesign(const QCommandLineParser& parser, Fabrics* fabrics = nullptr);
// The loom of the design: its loom file, or the default loom without one (or for standard
// input); a loom file that cannot be read is a failure.
LoomSettings LoadLoom(const QCommandLineParser& parser);
// The design as it is drawn: its pictures' average colors in where a fabric has no own color.
RugDesign LoadDrawnDesign(const QCommandLineParser& parser, Fabrics* fabrics = nullptr,
                          FabricPicturesRead* pictures = nullptr);

// Drawing text needs a platform for fonts, never a display: made once, on first need.
void StartPictureMaking();

// The kind of picture: --format, or the ending of --out's name.
QString PictureKind(const QCommandLineParser& parser, const char* command);

// What a picture's drawing gave as a problem: a design that cannot be drawn, or anything else.
inline std::optional<PictureProblem> AsPictureProblem(std::optional<PictureProblem> problem) {
    return problem;
}
inline std::optional<PictureProblem> AsPictureProblem(const std::optional<std::string>& problem) {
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
