#include "commandline.h"

#include <iostream>

namespace {

QCommandLineOption Valued(const char* name, const char* description, const char* valueName) {
    return QCommandLineOption(QString::fromLatin1(name), QString::fromLatin1(description),
                              QString::fromLatin1(valueName));
}

QCommandLineOption Flag(const char* name, const char* description) {
    return QCommandLineOption(QString::fromLatin1(name), QString::fromLatin1(description));
}

QCommandLineOption DesignOption() {
    return Valued("design", "the design file (rugdata.txt); - reads standard input", "PATH");
}

QCommandLineOption OutOption() {
    return Valued("out", "the picture to write; - writes standard output (give --format)", "PATH");
}

QCommandLineOption FormatOption() {
    return Valued("format", "png, bmp, svg or pdf (else the ending of --out's name)", "KIND");
}

constexpr const char* kExitCodes = "Exit codes: 0 done; 1 the design cannot be read or drawn, or "
                                   "the output cannot be written; 2 a mistake in the command "
                                   "line.\n";

QCommandLineOption OverlapOption() {
    return Valued("overlap", "the overlap of --join overlap, in the units (1 in)", "L");
}

// How strips are joined, for the commands that cut them.
QCommandLineOption JoinOption() {
    return Valued("join",
                  "how strips are joined: bias (sewn on the bias, the default), overlap "
                  "or slit",
                  "HOW");
}

} // namespace

const std::vector<CommandSpec>& Commands() {
    static const std::vector<CommandSpec> commands = {
        {"check",
         "[--design PATH] [--rewrite]",
         "read the design file and say whether it can be drawn; with --rewrite write it back",
         {DesignOption(), Flag("rewrite", "write the design file back as the program writes it")}},
        {"summary", "[--design PATH]", "the summary lines under the rug", {DesignOption()}},
        {"boxes",
         "[--design PATH] [--scale S] [--origin X,Y]",
         "every box of the rug's drawing, in twips",
         {DesignOption(), Valued("scale", "the drawn height of the rug, in twips", "S"),
          Valued("origin", "the rug's top-left corner, in twips", "X,Y")}},
        {"render",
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
         "--out PATH [--format KIND] [--shwoosh-step S] [--ratio-step R] [--design PATH]",
         "the design with its shwoosh in five steps across and its ratio in three down",
         {DesignOption(), OutOption(), FormatOption(),
          Valued("shwoosh-step", "percent between neighbours across (1)", "S"),
          Valued("ratio-step", "between neighbours down (a tenth of the ratio)", "R")}},
        {"find",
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
         "[--from N] [--to M] [--units in|cm] [--csv] [--design PATH]",
         "the rug pick by pick: each stretch of color, measured from the left selvedge",
         {DesignOption(), Valued("from", "the first pick, counted from 1 (1)", "N"),
          Valued("to", "the last pick (the rug's last)", "M"),
          Valued("units", "in (the default) or cm", "UNITS"),
          Flag("csv", "as CSV: the stretches only, one row each")}},
        {"instructions",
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
         "[--csv] [--fabric-width W] [--seam S] [--join bias|overlap|slit] [--overlap L] "
         "[--units in|cm] [--design PATH]",
         "how to piece the banner, and the fabric to buy; strips cut for the loom file's take-up "
         "and their joins",
         {DesignOption(), Flag("csv", "as CSV"),
          Valued("fabric-width", "the fabric's width, in the units (45 in)", "W"),
          Valued("seam", "the seam allowance, in the units (0.25 in)", "S"), JoinOption(),
          OverlapOption(), Valued("units", "in (the default) or cm", "UNITS")}},
        {"calibrate",
         "--picks N --used L [--units in|cm] [--design PATH]",
         "the loom's take-up from a sample: N picks woven used L of strip; kept in the loom file",
         {DesignOption(), Valued("picks", "the picks of the sample", "N"),
          Valued("used", "the strip they used, in the units", "L"),
          Valued("units", "in (the default) or cm", "UNITS")}},
    };
    return commands;
}

std::string ProgramHelp() {
    std::string help = "usage: tavorin-cli COMMAND [options]\n"
                       "       tavorin-cli --version | --help | COMMAND --help\n\n"
                       "The Tavorin rug design engine without a window.\n\nCommands:\n";
    for (const CommandSpec& command : Commands()) {
        std::string name = "  " + std::string(command.name);
        name.resize(14, ' ');
        help += name + command.summary + "\n";
    }
    return help + "\n" + kExitCodes;
}

std::string CommandHelp(const CommandSpec& command) {
    std::string help = "usage: tavorin-cli " + std::string(command.name) + " " + command.synopsis +
                       "\n\n" + command.summary + ".\n\nOptions:\n";
    for (const QCommandLineOption& option : command.options) {
        std::string name = "  --" + option.names().front().toStdString();
        if (!option.valueName().isEmpty())
            name += " " + option.valueName().toStdString();
        if (name.size() < 24)
            name.resize(24, ' ');
        else
            name += "\n" + std::string(24, ' ');
        help += name + option.description().toStdString() + "\n";
    }
    return help + "  -h, --help              this help\n\n" + kExitCodes;
}

bool ParseCommand(const CommandSpec& command, const QStringList& arguments,
                  QCommandLineParser& parser) {
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    for (const QCommandLineOption& option : command.options)
        parser.addOption(option);
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("this help"));
    parser.addOption(help);
    if (!parser.parse(QStringList{QStringLiteral("tavorin-cli")} + arguments))
        throw UsageError{parser.errorText().toStdString(), command.name};
    if (parser.isSet(help)) {
        std::cout << CommandHelp(command);
        return false;
    }
    if (!parser.positionalArguments().isEmpty())
        throw UsageError{"unexpected " + parser.positionalArguments().front().toStdString(),
                         command.name};
    return true;
}

ArgumentBytes::ArgumentBytes(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string bytes = argv[i];
        const QString text = QString::fromLocal8Bit(bytes.c_str());
        m_texts << text;
        m_bytes.emplace(text, bytes);
        // "--opt=value": the value alone, as the parser gives it back.
        const auto equals = bytes.find('=');
        if (bytes.rfind("--", 0) == 0 && equals != std::string::npos)
            m_bytes.emplace(QString::fromLocal8Bit(bytes.substr(equals + 1).c_str()),
                            bytes.substr(equals + 1));
    }
}

std::string ArgumentBytes::Of(const QString& text) const {
    const auto found = m_bytes.find(text);
    return found == m_bytes.end() ? text.toStdString() : found->second;
}
