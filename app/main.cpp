// tavorin: the design window. The design is kept in rugdata.txt in the working directory.

#include "model/designfile.h"
#include "tavorin/version.h"
#include "ui/mainwindow.h"

#include <QApplication>
#include <cstring>
#include <iostream>

namespace {

constexpr const char* kHelp =
    "usage: tavorin [--help | --version]\n\n"
    "Opens the Tavorin window on the design in rugdata.txt in the working directory.\n\n"
    "  -h, --help     this help\n"
    "  -v, --version  the version\n";

} // namespace

int main(int argc, char** argv) {
    // Answered before the window's toolkit starts, so that they need no display.
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--version") || !std::strcmp(argv[i], "-v")) {
            std::cout << "tavorin " << kTavorinVersion << '\n';
            return 0;
        }
        if (!std::strcmp(argv[i], "--help") || !std::strcmp(argv[i], "-h")) {
            std::cout << kHelp;
            return 0;
        }
    }
    QApplication application(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Tavorin"));
    QApplication::setApplicationName(QStringLiteral("Tavorin"));
    QApplication::setApplicationVersion(QString::fromLatin1(kTavorinVersion));
    QApplication::setDesktopFileName(QStringLiteral("org.tavorin.Tavorin"));
    MainWindow window(kDesignFileName);
    window.showMaximized();
    return QApplication::exec();
}
