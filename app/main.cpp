// tavorin: the design window, on the design file named, or on rugdata.txt in the working
// directory.

#include "model/designfile.h"
#include "tavorin/version.h"
#include "ui/fontsahead.h"
#include "ui/mainwindow.h"

#include <QApplication>
#include <cstring>
#include <iostream>

namespace {

// The words of the command line are read in one pass, which either ends the program with an exit
// code or leaves at most one file name. Only then are the application and its window made, and the
// event loop's result becomes the exit code. Since words are taken in order, the first that
// settles the matter wins: "a.txt --version" prints the version, "a.txt b.txt --version" ends with
// 2.
constexpr const char* kHelp =
    "usage: tavorin [FILE]\n"
    "       tavorin --help | --version\n\n"
    "Opens the Tavorin window on the design in FILE, or in rugdata.txt in the working directory.\n"
    "A file that is not there yet gets a starter design, saved there at the first change.\n\n"
    "  -h, --help     this help\n"
    "  -v, --version  the version\n";

} // namespace

int main(int argc, char** argv) {
    // Answered before the window's toolkit starts, so that they need no display.
    const char* file = nullptr;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        // A lone "-" counts as a file name, and so does "-x.txt" once "--" has gone before.
        const bool option = !optionsEnded && argv[i][0] == '-' && argv[i][1] != '\0';
        if (option && !std::strcmp(argv[i], "--")) {
            optionsEnded = true;
        } else if (option && (!std::strcmp(argv[i], "--version") || !std::strcmp(argv[i], "-v"))) {
            std::cout << "tavorin " << kTavorinVersion << '\n';
            return 0;
        } else if (option && (!std::strcmp(argv[i], "--help") || !std::strcmp(argv[i], "-h"))) {
            std::cout << kHelp;
            return 0;
        } else if (option) {
            std::cerr << "tavorin: unknown option " << argv[i] << "\nTry 'tavorin --help'.\n";
            return 2;
        } else if (file) {
            std::cerr << "tavorin: one design file at a time\nTry 'tavorin --help'.\n";
            return 2;
        } else {
            file = argv[i];
        }
    }
    FontsAhead fonts;
    // Qt's own options, such as -style, never get this far: the loop has refused them.
    QApplication application(argc, argv);
    fonts.Wait();
    // A QSettings made without arguments finds its place by these two names, so they are set
    // before the window exists.
    QApplication::setOrganizationName(QStringLiteral("Tavorin"));
    QApplication::setApplicationName(QStringLiteral("Tavorin"));
    QApplication::setApplicationVersion(QString::fromLatin1(kTavorinVersion));
    QApplication::setDesktopFileName(QStringLiteral("org.tavorin.Tavorin"));
    MainWindow window(file ? std::filesystem::path(file) : std::filesystem::path(kDesignFileName));
    window.showMaximized();
    return QApplication::exec();
}
