// tavorin: the design window. The design is kept in rugdata.txt in the working directory.

#include "model/designfile.h"
#include "ui/mainwindow.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Tavorin"));
    QApplication::setApplicationName(QStringLiteral("Tavorin"));
    MainWindow window(kDesignFileName);
    window.showMaximized();
    return QApplication::exec();
}
