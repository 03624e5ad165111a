#pragma once

#include <QCommandLineParser>
#include <QStringList>
#include <map>
#include <string>
#include <vector>

// The command line of tavorin-cli: a command and its options, read with Qt's parser, so that
// "--opt value" and "--opt=value" both work and every command answers -h and --help.

// A mistake in the command line: said on standard error with a one-line hint, exit code 2.
struct UsageError {
    std::string what;
    std::string command; // the command whose help the hint points to, if any
};

// What a command takes and says of itself.
struct CommandSpec {
    const char* name;
    int (*run)(const QCommandLineParser& parser); // its work; gives the exit code
    const char* synopsis;                         // the options, as the help shows them
    const char* summary;                          // one line
    std::vector<QCommandLineOption> options;
};

// Every command, in the order the help lists them.
const std::vector<CommandSpec>& Commands();

// The options the commands share, and the two kinds of option.
QCommandLineOption Valued(const char* name, const char* description, const char* valueName);
QCommandLineOption Flag(const char* name, const char* description);
QCommandLineOption DesignOption();
QCommandLineOption OutOption();
QCommandLineOption FormatOption();
QCommandLineOption OverlapOption();
// How strips are joined, for the commands that cut them.
QCommandLineOption JoinOption();

// The help of the whole program, with the exit codes.
std::string ProgramHelp();

// The help of one command.
std::string CommandHelp(const CommandSpec& command);

// The options given to `command`; throws UsageError for unknown options, missing values and
// stray words. Gives nothing when help was asked for (and printed).
bool ParseCommand(const CommandSpec& command, const QStringList& arguments,
                  QCommandLineParser& parser);

// The command line's words as the system gave them. Qt's parser holds text, but a file name is
// bytes and need not be UTF-8: a value the parser gives back is turned into the bytes it was
// typed as, so that the file named is the file opened or written.
class ArgumentBytes {
public:
    ArgumentBytes(int argc, char** argv);
    // The words as text, for the parser.
    const QStringList& Texts() const { return m_texts; }
    // The bytes a word or an option's value (after "--opt=") was given as.
    std::string Of(const QString& text) const;

private:
    QStringList m_texts;
    std::map<QString, std::string> m_bytes;
};
