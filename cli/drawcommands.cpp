// The commands that read a design and draw it: check, summary, boxes, render, variations.

#include "commandrun.h"
#include "commands.h"
#include "engine/trace/drawnreports.h"
#include "engine/trace/drawrug.h"
#include "model/designfile.h"
#include "model/displaytext.h"
#include "model/fabrics.h"
#include "model/loomsettings.h"
#include "output/imageexport.h"
#include "output/variationsexport.h"
#include "renderprogress.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <cmath>
#include <iostream>
#include <optional>
#include <string>

namespace {

// Whether the boxes of the rug so placed have coordinates a listing can write as numbers: a
// scale or origin that large would list "inf" for a box.
bool ListedCoordinatesAreFinite(const RugDesign& design, const DeviceTransform& place) {
    // One extent around the placed rug stands for its boxes, so four edges are tested instead of a
    // walk over each box.
    const auto extent = RugExtent(PrepareRug(design), place);
    // With no extent there is nothing to test. Boxes has already run TryDrawing by this point, so
    // a design that cannot be drawn has been told before.
    if (!extent)
        return true;
    // isfinite refuses NaN as well as both infinities.
    for (const float value : {extent->left, extent->top, extent->right, extent->bottom})
        if (!std::isfinite(value))
            return false;
    return true;
}

} // namespace

// Loads the design, tries to draw it, and only then rewrites it, so a design that cannot be drawn
// leaves its file untouched. "ok" is printed last and therefore also means that an asked-for
// rewrite succeeded.
int Check(const QCommandLineParser& parser) {
    RugDesign design = LoadDesign(parser);
    // The message names the file itself, so it takes the fault's reason, where Boxes and Find take
    // its text.
    if (auto fault = TryDrawing(design))
        throw Failure{ShownPath(Value(parser, "design", kDesignFileName)) +
                      ": reads, but cannot be drawn: " + fault->reason};
    if (parser.isSet(QStringLiteral("rewrite"))) {
        // The same option and fallback that name the file read above, so the design goes back
        // where it came from. Standard input has no file to go back to and is refused.
        const std::string path = Value(parser, "design", kDesignFileName);
        if (path == kStandardStream)
            throw UsageError{"--rewrite needs a design file, not standard input", "check"};
        if (auto error = WriteDesignFile(design, path))
            throw Failure{error->Describe()};
    }
    std::cout << "ok\n";
    return 0;
}

// SummaryLines gives the lines together or none, so a problem is told without half a summary
// before it. A failed write is left for main to find when it flushes.
int Summary(const QCommandLineParser& parser) {
    std::string problem;
    const auto lines = SummaryLines(LoadDesign(parser), problem);
    if (!lines)
        throw Failure{problem};
    for (const std::string& line : *lines)
        std::cout << line << '\n';
    return 0;
}

// The options are read before the design is loaded, so a mistake in the command line is told ahead
// of a problem in a file. --scale and --origin stand apart: giving one keeps the design view's
// default for the other.
int Boxes(const QCommandLineParser& parser) {
    const double scale = NumberOption(parser, "scale", kDesignViewPlacement.Scale, "boxes");
    double x = kDesignViewPlacement.OriginX;
    double y = kDesignViewPlacement.OriginY;
    if (parser.isSet(QStringLiteral("origin"))) {
        const std::string text = Value(parser, "origin");
        // Split at the first comma: "120,-40" has it at 3, which gives "120" and "-40". Without a
        // comma both halves stay empty and end in the same usage error as a half that is no
        // number.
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
    // Needs a design that draws, so it follows TryDrawing; it comes before the listing so that no
    // line is out when it refuses.
    if (!ListedCoordinatesAreFinite(design, DeviceTransform{scale, x, y}))
        throw UsageError{"--scale and --origin put the rug beyond the numbers a box can hold",
                         "boxes"};
    // Lets std::cout buffer by itself, which matters for a long listing. It has to come before the
    // first output, since switching later has no portable effect.
    std::ios::sync_with_stdio(false);
    const BoxesListed listed = ListBoxes(design, DeviceTransform{scale, x, y}, std::cout);
    // Buffered lines may fail only when they are flushed, so the stream is asked after this and
    // not before.
    std::cout.flush();
    if (listed.writeFailed || !std::cout)
        throw Failure{WriteFailure()};
    // A fault met during the listing itself still fails the command, though lines already written
    // stay written.
    if (listed.fault)
        throw Failure{listed.fault->text};
    return 0;
}

// Checks the options and their combinations, then loads, then draws. There is no TryDrawing here:
// a design that cannot be drawn comes back from the drawing and WritePicture throws it.
int Render(const QCommandLineParser& parser) {
    if (!parser.isSet(QStringLiteral("out")))
        throw UsageError{"render needs --out PATH", "render"};
    const QString kind = PictureKind(parser, "render");
    const std::string look = Value(parser, "look", "flat");
    if (look != "flat" && look != "woven")
        throw UsageError{"--look is flat or woven", "render"};
    // The default follows the look: --look woven alone means the rug, while --look woven with
    // --view design is refused below.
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
    // One watch is shared by the progress and the drawing. It is declared first, so it is
    // destroyed after the progress that was given it.
    DrawingStop watch;
    const RenderProgress progress(watch, PrepareRug(design), ShownPath(Value(parser, "out")));
    if (look == "woven") {
        // Read for the woven look only, so a loom file that cannot be read does not stop a flat
        // picture.
        const LoomSettings loom = LoadLoom(parser);
        // The drawing gets a bare pointer from this, so it must live until WritePicture has
        // returned.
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

// The steps start from defaults worked out from the design, which is why it is loaded before the
// step options are read; each option then replaces its own step.
int Variations(const QCommandLineParser& parser) {
    if (!parser.isSet(QStringLiteral("out")))
        throw UsageError{"variations needs --out PATH", "variations"};
    const QString kind = PictureKind(parser, "variations");
    RugDesign design = LoadDrawnDesign(parser);
    VariationSteps steps = DefaultVariationSteps(design);
    steps.shwoosh = NumberOption(parser, "shwoosh-step", steps.shwoosh, "variations");
    steps.ratio = NumberOption(parser, "ratio-step", steps.ratio, "variations");
    // Tested before WritePicture, so steps that are refused leave --out untouched.
    if (!VariationsAreFinite(design, steps))
        throw UsageError{"--shwoosh-step and --ratio-step make values beyond any number",
                         "variations"};
    StartPictureMaking();
    WritePicture(parser, kind, [&](QIODevice& device, const QString& pictureKind) {
        return RenderVariationsToDevice(design, steps, device, pictureKind);
    });
    return 0;
}
