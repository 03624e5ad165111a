#pragma once

#include "support/scriptedservices.h"
#include "support/tempdir.h"
#include "ui/mainwindow.h"
#include "ui/printerchooser.h"
#include "ui/standarddialogs.h"

#include <QAction>
#include <QColor>
#include <QString>
#include <deque>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

// The real window on the offscreen platform over design files in a fresh folder, with the
// weaver's answers scripted: the services' questions, the standard dialogs' files and colors,
// and no printer.

// The standard dialogs answered by the test: files and colors in turn.
class ScriptedDialogs final : public StandardDialogs {
public:
    QString FileToOpen(const QString&, const QString&) override { return Next(); }
    QString FileToSave(const QString&, const QString& suggested, const QString&) override;
    std::optional<QColor> Color(const QString&, const QColor&) override;

    std::deque<QString> files;
    std::deque<QColor> colors;
    QString suggested;

private:
    QString Next();
};

class NoPrinter final : public PrinterChooser {
public:
    bool Choose(QPrinter&, const QString&) override { return false; }
};

QString Text(const std::filesystem::path& path);

// A design file like shwoosh.txt, with the rug `width` inches wide.
void WriteDesign(const std::filesystem::path& file, int width);

class WindowFixture : public testing::Test {
protected:
    // Opens the window on `file` and shows it, as at start-up.
    void Open(const std::filesystem::path& file);

    double Width();
    QAction* Action(const char* name);
    // The color of the design view at a point, in twips.
    QRgb CanvasAt(double xTwips, double yTwips);
    // The weaver's answer "40" to the rug width's red button.
    void EditWidthTo40();
    // Whether an event of the services' log starts with `start`.
    bool Told(const std::string& start) const;

    TempDir dir;
    ScriptedServices services;
    ScriptedDialogs dialogs;
    NoPrinter printers;
    std::unique_ptr<MainWindow> window;
};
