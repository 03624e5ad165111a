/*
 * Turns the command table into help texts and reads a command's options with Qt's parser. One
 * option list in each CommandSpec feeds both CommandHelp and ParseCommand, so an option added
 * there is parsed and explained alike. Mistakes leave ParseCommand as a UsageError, and a request
 * for help as false. ArgumentBytes is built from argv first: its texts go to the parser, and the
 * values that come back go through Of to regain their bytes.
 */
#include "commandline.h"

#include <algorithm>
#include <cstring>
#include <iostream>

namespace {

constexpr const char* kExitCodes = "Exit codes: 0 done; 1 the design cannot be read or drawn, or "
                                   "the output cannot be written; 2 a mistake in the command "
                                   "line.\n";

} // namespace

QCommandLineOption Valued(const char* name, const char* description, const char* valueName) {
    // The value name makes the parser demand a value; an option built without one, as in Flag, is
    // a plain switch.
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

QCommandLineOption OverlapOption() {
    // The default stands in the help text only. The option carries none, so a command that finds
    // it unset has to supply the 1 in itself.
    return Valued("overlap", "the overlap of --join overlap, in the units (1 in)", "L");
}

QCommandLineOption JoinOption() {
    return Valued("join",
                  "how strips are joined: bias (sewn on the bias, the default), overlap "
                  "or slit",
                  "HOW");
}

std::string ProgramHelp() {
    std::string help = "usage: tavorin-cli COMMAND [options]\n"
                       "       tavorin-cli --version | --help | COMMAND --help\n\n"
                       "The Tavorin rug design engine without a window.\n\nCommands:\n";
    // The summaries in one column, two spaces past the longest name.
    std::size_t widest = 0;
    for (const CommandSpec& command : Commands())
        widest = std::max(widest, std::strlen(command.name));
    for (const CommandSpec& command : Commands()) {
        std::string name = "  " + std::string(command.name);
        // Two spaces of indent and two of gap make the 4: with a longest name of 7, every summary
        // starts at column 11.
        name.resize(widest + 4, ' ');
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
        // Descriptions start at column 24. "  --design PATH" has 15 characters and gets 9 spaces;
        // a name of 24 or more keeps its line and the description goes below.
        if (name.size() < 24)
            name.resize(24, ' ');
        else
            name += "\n" + std::string(24, ' ');
        help += name + option.description().toStdString() + "\n";
    }
    // Written by hand because ParseCommand adds this option itself and it is not in
    // command.options.
    std::string self = "  -h, --help";
    self.resize(24, ' ');
    return help + self + "this help\n\n" + kExitCodes;
}

bool ParseCommand(const CommandSpec& command, const QStringList& arguments,
                  QCommandLineParser& parser) {
    // Makes "-design" mean "--design"; by default Qt would read it as the short options d, e, s,
    // i, g and n.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    for (const QCommandLineOption& option : command.options)
        parser.addOption(option);
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("this help"));
    parser.addOption(help);
    // The parser skips the first word as the program's name, so one is put in front. `arguments`
    // must start after the command's name, which would otherwise count as a stray word.
    if (!parser.parse(QStringList{QStringLiteral("tavorin-cli")} + arguments))
        throw UsageError{parser.errorText().toStdString(), command.name};
    // Tested after parsing but before stray words: an unknown option beside --help is still a
    // mistake, a stray word beside it is not.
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
        // emplace keeps the first entry, so if two different byte strings decode to the same text,
        // the earlier one wins.
        m_bytes.emplace(text, bytes);
        // "--opt=value": the value alone, as the parser gives it back.
        const auto equals = bytes.find('=');
        // Split at the first "=" only: "--out=a=b.png" yields "a=b.png".
        if (bytes.rfind("--", 0) == 0 && equals != std::string::npos)
            m_bytes.emplace(QString::fromLocal8Bit(bytes.substr(equals + 1).c_str()),
                            bytes.substr(equals + 1));
    }
}

std::string ArgumentBytes::Of(const QString& text) const {
    const auto found = m_bytes.find(text);
    // Text that was not typed as a word or value has no entry and is given as UTF-8.
    return found == m_bytes.end() ? text.toStdString() : found->second;
}
