/*
 * Drives the main window in tests: file and color dialogs are answered from queues, clicks and
 * waits go through Qt's event loop, and results are read from the design, the canvas or the
 * services' log. Open must come before the helpers that use the window.
 */
#include "windowfixture.h"

#include "model/designfile.h"
#include "ui/persistentcanvas.h"

#include <QPushButton>
#include <QTest>

namespace fs = std::filesystem;

QString ScriptedDialogs::FileToSave(const QString&, const QString& suggested, const QString&) {
    this->suggested = suggested;
    return Next();
}

std::optional<QColor> ScriptedDialogs::Color(const QString&, const QColor&) {
    if (colors.empty())
        return std::nullopt;
    const QColor color = colors.front();
    colors.pop_front();
    return color;
}

QString ScriptedDialogs::Next() {
    if (files.empty())
        return {};
    const QString file = files.front();
    files.pop_front();
    return file;
}

QString Text(const fs::path& path) {
    return QString::fromStdString(path.string());
}

// A failed assertion here leaves only this function, and the calling test goes on.
void WriteDesign(const fs::path& file, int width) {
    RugDesign design;
    ASSERT_EQ(ReadDesignFile(design, fs::path(TAVORIN_TEST_DATA) / "shwoosh.txt"), std::nullopt);
    design.RugWidth = DesignValue::Number(width);
    ASSERT_EQ(WriteDesignFile(design, file), std::nullopt);
}

void WindowFixture::Open(const fs::path& file) {
    // One services object fills three roles, so their events share one log.
    window = std::make_unique<MainWindow>(
        file, WindowServices{&services, &services, &services, &printers, &dialogs});
    window->show();
    // Lets the event loop run so that the window is shown and painted before the test goes on.
    QTest::qWait(50);
}

// Gives -1 when the design's width is not a number.
double WindowFixture::Width() {
    return window->Design().RugWidth.ToNumber().value_or(-1);
}

QAction* WindowFixture::Action(const char* name) {
    return window->findChild<QAction*>(name);
}

QRgb WindowFixture::CanvasAt(double xTwips, double yTwips) {
    const QImage canvas =
        window->findChild<PersistentCanvas*>(QStringLiteral("Form1Canvas"))->Present();
    // A pixel is 15 twips, so 1500 twips is pixel 100; the mask drops alpha, leaving a plain RGB
    // value to compare.
    return canvas.pixel(static_cast<int>(xTwips / 15), static_cast<int>(yTwips / 15)) & 0xFFFFFF;
}

void WindowFixture::EditWidthTo40() {
    // The answer is queued before the click, because a question that finds no answer throws.
    services.Answer({"40"});
    QTest::mouseClick(window->findChild<QPushButton*>("Command1"), Qt::LeftButton);
    QTest::qWait(10);
}

bool WindowFixture::Told(const std::string& start) const {
    for (const std::string& event : services.log)
        if (event.rfind(start, 0) == 0)
            return true;
    return false;
}
