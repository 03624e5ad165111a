// find: designs like this one ranked for a look.

#include "commandrun.h"
#include "commands.h"
#include "engine/looks/finder.h"
#include "engine/looks/findreport.h"
#include "engine/trace/drawrug.h"
#include "model/designfile.h"
#include "model/displaytext.h"
#include "model/fabrics.h"
#include "model/loomsettings.h"
#include "output/variationsexport.h"

#include <cmath>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>

namespace {

// A range typed "A:B", A not above B.
FindRange RangeOption(const QCommandLineParser& parser, const char* name, FindRange fallback) {
    // The fallback is returned as it is, without the tests below.
    if (!parser.isSet(QString::fromLatin1(name)))
        return fallback;
    const std::string text = Value(parser, name);
    const std::size_t colon = text.find(':');
    // "2:4.5" has its colon at 1 and gives "2" and "4.5". Without a colon both ends stay empty and
    // are refused below.
    const auto from =
        colon == std::string::npos ? std::nullopt : ParseDecimalNumber(text.substr(0, colon));
    const auto to =
        colon == std::string::npos ? std::nullopt : ParseDecimalNumber(text.substr(colon + 1));
    // The empty ends are tested first because the later tests read the numbers. Equal ends pass:
    // "3:3" is a range of one value.
    if (!from || !to || !std::isfinite(*from) || !std::isfinite(*to) || *from > *to)
        throw UsageError{"--" + std::string(name) + " takes two numbers, A:B, A not above B",
                         "find"};
    return {*from, *to};
}

// Starts from the question QuestionAround makes for the design and lays the given options over it,
// so what is not given keeps that default. Mistakes are thrown as usage errors of find.
FindQuestion FindQuestionOf(const QCommandLineParser& parser, const RugDesign& design) {
    const auto look = LookNamed(Value(parser, "look"));
    // Asked ahead of the general test so that this word gets its own explanation and not just the
    // list of looks.
    if (Value(parser, "look") == "diagonal")
        throw UsageError{"a strip laid back and forth mirrors every pick, so its colors cannot "
                         "march one way: lines that lean and turn back are --look zigzag",
                         "find"};
    if (!look)
        throw UsageError{"--look is stacked, zigzag, bands or hit-and-miss", "find"};
    FindQuestion question = QuestionAround(design, *look);
    // A given list replaces the default pair, so "--vary ratio" leaves shwoosh fixed. Sizes and
    // ppi are only turned on here, never off.
    if (parser.isSet(QStringLiteral("vary"))) {
        question.varyShwoosh = question.varyRatio = false;
        std::stringstream list(Value(parser, "vary"));
        std::string part;
        // Parts must match exactly: "ratio, ppi" fails on the space and "ratio,,ppi" on the empty
        // part, while a comma at the end adds no part.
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
    // The ranges are read whatever --vary says. With a --vary that leaves out ppi, --ppi sets its
    // range without turning on its trying.
    question.shwoosh = RangeOption(parser, "shwoosh", question.shwoosh);
    question.ratio = RangeOption(parser, "ratio", question.ratio);
    question.ppi = RangeOption(parser, "ppi", question.ppi);
    const double top = NumberOption(parser, "top", question.top, "find");
    // The range is tested before the cast below, so the int holds the number exactly.
    if (top != std::floor(top) || top < 1 || top > 50)
        throw UsageError{"--top takes a whole number from 1 to 50", "find"};
    question.top = static_cast<int>(top);
    const double holds = NumberOption(parser, "holds", 0, "find");
    // kDriftsTried holds fractions and the option is a percent, hence the 100. The message spells
    // the limit out as 8 and has to change with the last entry of that table.
    if (holds < 0 || holds > kDriftsTried.back() * 100)
        throw UsageError{"--holds takes a percent from 0 to 8", "find"};
    // Back to a fraction: 5 percent becomes 0.05.
    question.holdsWithin = holds / 100;
    return question;
}

} // namespace

// Proves the design draws, reads the options, searches, prints the results, and draws them only
// when --out is given.
int Find(const QCommandLineParser& parser) {
    RugDesign design = LoadDesign(parser);
    if (auto fault = TryDrawing(design))
        throw Failure{fault->text};
    const FindQuestion question = FindQuestionOf(parser, design);
    // Found before the search, so a wrong --format is told before the work and before anything is
    // printed. An empty kind stands for no picture further down.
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
    // Cells fill row by row: index 4 goes to column 1, row 1. Captions count from 1, so that cell
    // is result 5.
    constexpr int kColumns = 3;
    std::vector<RugCell> cells;
    for (std::size_t i = 0; i < found.size(); ++i)
        cells.push_back({WithValues(design, found[i].values), static_cast<int>(i % kColumns),
                         static_cast<int>(i / kColumns),
                         FoundCaption(found[i], i + 1, question.look), false});
    // Rounds up to whole rows: 6 results give 8 / 3 = 2, and 7 give 9 / 3 = 3. No results give 0.
    const int rows = static_cast<int>((found.size() + kColumns - 1) / kColumns);
    StartPictureMaking();
    WritePicture(parser, kind, [&](QIODevice& device, const QString& pictureKind) {
        return RenderRugCellsToDevice(cells, kColumns, rows, QStringLiteral("Found designs"),
                                      device, pictureKind);
    });
    return 0;
}

// A whole number from 1: a pick's number, or a count of picks.
