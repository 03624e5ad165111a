// The commands of the loom: the pick list, the booklet, the cutting plan and the take-up.

#include "commandrun.h"
#include "commands.h"
#include "engine/loom/bookletwords.h"
#include "engine/loom/picklist.h"
#include "engine/loom/picksreport.h"
#include "engine/loom/weavinginstructions.h"
#include "engine/plan/cuttingplan.h"
#include "engine/plan/planreport.h"
#include "engine/trace/drawrug.h"
#include "engine/trace/preparedrug.h"
#include "model/designfile.h"
#include "model/displaytext.h"
#include "model/fabrics.h"
#include "model/loomsettings.h"
#include "model/sidefile.h"
#include "output/loombooklet.h"
#include "output/paper.h"

#include <QFileInfo>
#include <cmath>
#include <iostream>
#include <limits>
#include <optional>
#include <string>

namespace {

// Reads the option as a double and tests it before making it a long. The fallback goes through the
// same tests, so it must itself be whole and at least 1. `what` only words the error, for options
// that count picks instead of naming one.
long PickOption(const QCommandLineParser& parser, const char* name, long fallback,
                const char* command, const char* what = "a pick's number") {
    const double number = NumberOption(parser, name, static_cast<double>(fallback), command);
    // 12.5 differs from its floor, 12, and is refused. Up to 1e12 a double holds whole numbers
    // exactly, and a 64-bit long has room for them.
    if (number != std::floor(number) || number < 1 || number > 1e12)
        throw UsageError{"--" + std::string(name) + " takes " + what + ", a whole number from 1",
                         command};
    return static_cast<long>(number);
}

// --units: inches unless centimeters are asked for.
PlanUnits UnitsOption(const QCommandLineParser& parser, const char* command) {
    // Matched exactly, so "CM" or "inch" is a mistake in the command line.
    const std::string name = Value(parser, "units", "in");
    if (name != "in" && name != "cm")
        throw UsageError{"--units is in or cm", command};
    return name == "cm" ? PlanUnits::Centimeters : PlanUnits::Inches;
}

// How strips are cut: the loom file's take-up, and --join (with --overlap) as given.
PlanOptions CutOptions(const QCommandLineParser& parser, PlanUnits units, const char* command) {
    // Begins with the loom's settings, so the take-up comes from the loom file, and a loom file
    // that cannot be read fails here. The join is then always set from the command line, bias when
    // none is given.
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
    // Without the option, the overlap from PlanOptionsOn stays. When given it is checked whichever
    // join is chosen.
    if (parser.isSet(QStringLiteral("overlap"))) {
        const double overlap = FromUnits(NumberOption(parser, "overlap", 0, command), units);
        // Compared after the change to inches: 30 cm is about 11.8 in and passes, 31 cm is about
        // 12.2 in and does not. Written as a negated range so that NaN is refused too.
        if (!(overlap >= 0 && overlap <= 12))
            throw UsageError{"--overlap takes a length from 0 to 12 in", command};
        options.overlap = overlap;
    }
    return options;
}

} // namespace

// Settles the range, proves the design draws, then streams the list. Whether anything fell in the
// range is known only after the list has run, so a --from past the end is told last.
int Picks(const QCommandLineParser& parser) {
    const PlanUnits units = UnitsOption(parser, "picks");
    const long first = PickOption(parser, "from", 1, "picks");
    // Without --to, to the rug's last pick.
    const long last = parser.isSet(QStringLiteral("to")) ? PickOption(parser, "to", 1, "picks")
                                                         : std::numeric_limits<long>::max();
    // Equal ends pass and list that one pick.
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
    // `first` and `last` bound what is listed, and `listed` tells afterwards how many picks were.
    // The callback gets the text piece by piece and writes it at once.
    const auto fault = WritePickList(
        design, first, last, units, fabrics, csv,
        [&](const std::string& text) {
            // A stream that has failed stays failed, so the test after the listing sees it too.
            // Asking for the stop keeps a long rug from being worked through for a reader that has
            // gone.
            std::cout << text;
            if (!std::cout)
                stop.Request();
        },
        listed, &stop);
    std::cout.flush();
    // Told ahead of the fault: a failed write is what asks for the stop, so it is the reason to
    // give, whatever the stopped listing returned.
    if (!std::cout)
        throw Failure{WriteFailure()};
    if (fault)
        throw Failure{*fault};
    // The design draws and the range is not reversed, so an empty list means --from lies past the
    // end. For a rug of 300 picks, --from 400 is answered with 300.
    if (listed == 0) {
        // Said with the rug's own count of picks, so the weaver knows where it ends.
        long picks = 0;
        // Walks the whole rug a second time just to count, a cost paid only on the way to this
        // error.
        ListPicks(
            design, 1, std::numeric_limits<long>::max(), [&picks](PickLine&&) { ++picks; },
            nullptr);
        throw UsageError{"--from " + std::to_string(first) + " is past the rug's last pick, " +
                             std::to_string(picks),
                         "picks"};
    }
    return 0;
}

// Gathers the options, makes the instructions, and opens the output only once they are known to
// fit a booklet.
int Instructions(const QCommandLineParser& parser) {
    if (!parser.isSet(QStringLiteral("out")))
        throw UsageError{"--out names the booklet to write", "instructions"};
    BookletOptions options;
    options.units = UnitsOption(parser, "instructions");
    options.every =
        PickOption(parser, "every", kCheckpointPicks, "instructions", "a count of picks");
    // Empty means not given; it passes this test and goes to PaperNamed as it is.
    const std::string paper = Value(parser, "paper");
    if (!paper.empty() && paper != "a4" && paper != "letter")
        throw UsageError{"--paper is a4 or letter", "instructions"};
    // The fabrics go straight into the options, which carry them to the booklet.
    RugDesign design = LoadDrawnDesign(parser, &options.fabrics);
    std::string fault;
    // CutOptions runs as part of this call, so a wrong --join or --overlap is told only after the
    // design has loaded.
    const auto instructions = MakeWeavingInstructions(
        design, options.every, fault, nullptr, CutOptions(parser, options.units, "instructions"));
    if (!instructions)
        throw Failure{fault};
    // A booklet too large to make is said as such, before anything is written.
    if (auto refused = RefusedBooklet(*instructions))
        throw Failure{*refused};
    // The title is the file's name without its folders: "rugs/blue.txt" gives "blue.txt".
    const std::string path = Value(parser, "design", kDesignFileName);
    options.title = path == kStandardStream
                        ? "standard input"
                        : QFileInfo(QString::fromStdString(path)).fileName().toStdString();
    StartPictureMaking();
    options.paper = PaperNamed(paper);
    // The kind is fixed, as this command has no --format, so the drawing ignores the one it is
    // handed.
    WritePicture(parser, QStringLiteral("pdf"), [&](QIODevice& device, const QString&) {
        return WriteLoomBooklet(device, *instructions, options);
    });
    return 0;
}

// Lays the command line over the loom's cutting options and hands everything to PlanReport, which
// returns the whole text or a problem. Nothing is printed when there is a problem.
int Plan(const QCommandLineParser& parser) {
    const PlanUnits units = UnitsOption(parser, "plan");
    PlanOptions options = CutOptions(parser, units, "plan");
    // The default is turned into the chosen units and back with whatever was typed, so one
    // conversion serves both: 45 in is offered as 114.3 cm and returns as 45 in.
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

// Works out the take-up from a woven sample, replaces that one value in the loom file, then tells
// what it means for strips already cut. The report comes only after the file is saved.
int Calibrate(const QCommandLineParser& parser) {
    const PlanUnits units = UnitsOption(parser, "calibrate");
    // Both are required, so the fallbacks given to the two reads below are not used.
    if (!parser.isSet(QStringLiteral("picks")) || !parser.isSet(QStringLiteral("used")))
        throw UsageError{"calibrate needs --picks N and --used L", "calibrate"};
    const long picks = PickOption(parser, "picks", 1, "calibrate", "a count of picks");
    const double used = FromUnits(NumberOption(parser, "used", 0, "calibrate"), units);
    // The design's path is what locates the loom file, so standard input leaves nowhere to keep
    // the result.
    const std::string path = Value(parser, "design", kDesignFileName);
    if (path == kStandardStream)
        throw UsageError{"calibrate keeps the take-up in the loom file beside a design file",
                         "calibrate"};
    // The design is needed for its width, and later for its repeat and look. PrepareRug reports
    // its own fault, which must be tested before the rug's numbers are used.
    RugDesign design = LoadDesign(parser);
    const PreparedRug rug = PrepareRug(design);
    if (rug.fault)
        throw Failure{rug.fault->text};
    std::string problem;
    // A sample that gives no take-up is a mistake in the command line, exit code 2, and not a
    // failure. The last argument tells whether the units are centimeters.
    const auto takeUp =
        TakeUpOfSample(picks, used, rug.numbers.RugWidth, problem, units == PlanUnits::Centimeters);
    if (!takeUp)
        throw UsageError{problem, "calibrate"};
    // Kept as the window keeps it: stale saves cleared, its mark and line ends kept, and a
    // change another program makes meanwhile (the window's own) never replaced unseen.
    SideFile file(LoomFileFor(path), "loom file");
    LoomSettings loom;
    // The settings are parsed inside the read, and an error stops the command before the file is
    // written.
    if (auto error = file.Read(
            [&](std::string_view bytes) { return ParseLoomFileText(bytes, loom, file.Path()); }))
        throw Failure{error->Describe()};
    // Saved before it is overwritten, for the report and the comparison below.
    const double before = loom.takeUp;
    loom.takeUp = *takeUp;
    // Only the take-up differs from what was read; the other settings go back as they were. The
    // text is laid over the one last seen, or over an empty one when there is none.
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
    // A take-up is a fraction and is shown as a percent. With 0.08, a 50 in repeat is cut at 50 *
    // 1.08 = 54 in.
    std::cout << "take-up " << Amount(loom.takeUp * 100, 1) << "% (it was "
              << Amount(before * 100, 1) << "%): each strip is cut "
              << PlanLength(rug.schedule.FirstRepeat * (1 + loom.takeUp), units) << " for a "
              << PlanLength(rug.schedule.FirstRepeat, units) << " repeat, before its join.\n";
    // A design without a tolerance skips this part. Going from 0.10 to 0.12 makes the change 1.12
    // / 1.10 - 1, about 0.018: old strips come out 1.8% short, and a negative change makes them
    // long.
    if (const auto tolerance = ToleranceOf(design)) {
        // The size of the change counts, not its direction, and a change equal to the tolerance
        // still holds.
        const bool breaks = std::abs(change) > tolerance->drift;
        std::cout << "Strips cut for the old take-up would come out "
                  << Amount(std::abs(change) * 100, 1) << "% " << (change > 0 ? "short" : "long")
                  << "; the " << LookName(tolerance->look) << " look holds within "
                  << Amount(tolerance->drift * 100, 1) << "%"
                  << (breaks ? ": cut them again from the new plan.\n" : ": they will do.\n");
    }
    return 0;
}
