// The least a Qt widgets program does to show a window: what Tavorin's first window is measured
// against (first-window.sh).
#include <QApplication>
#include <QLabel>
#include <QMainWindow>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QMainWindow window;
    window.setCentralWidget(new QLabel(QStringLiteral("Rug")));
    window.show();
    return QApplication::exec();
}
