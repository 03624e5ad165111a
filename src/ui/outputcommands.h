#pragma once

#include "atloomview.h"
#include "output/fabricpictures.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>

class DesignDocument;
class Notice;
class PersistentCanvas;
class PrinterChooser;
class Prompt;
class QImage;
class QLabel;
class QSettings;
class QWidget;
class StandardDialogs;

// The window's commands that put the design on paper or in a file, or open a view of it to
// weave by: Slow and Fast print, the screen and the rug saved as bitmaps, Export picture, the
// cutting plan, At the loom and its booklet. Each works on the document as it stands; none is a
// step of its history.
class OutputCommands {
public:
    struct Services {
        QSettings& settings;
        PrinterChooser& printers;
        StandardDialogs& dialogs;
        Notice& notice;
        Prompt& prompt;
    };
    // What the commands use of the window's design panel and its View menu.
    struct Panel {
        PersistentCanvas& canvas;
        QLabel& label2;
        std::function<void(bool)> showControls; // the red buttons and Label1
        std::function<bool()> woven;            // whether the views show the rug woven
        std::function<std::shared_ptr<const ClothPictures>()> cloth;
        std::function<void(const QString&)> said; // where a file went, in the status bar
    };

    OutputCommands(QWidget& window, DesignDocument& document, Services services, Panel panel);

    void SlowPrint();
    void FastPrint();
    void SaveScreen();
    void SaveRugImage();
    void ExportPicture();
    void CuttingPlan();
    // At the loom, on the remembered units, cut and paper; its booklet saved where the weaver
    // says, or printed on the printer chosen, with every pick.
    std::unique_ptr<AtLoomView> AtTheLoom(AtLoomView::Laying laying);
    // At the loom as a window of its own beside the main window, which stays in use: the picks
    // laid while it shows.
    void ShowAtTheLoom();
    void SaveBooklet();
    void PrintBooklet();

private:
    // The file name a save prompt's answer gives: the answer with ".BMP" appended, or nothing
    // when the weaver gave no name.
    std::optional<QString> AskBitmapName(int x, int y);
    void SaveWindowImage(const QImage& image, const QString& path);
    // Says where `what` was saved.
    void Said(const QString& what, const QString& path);

    QWidget& m_window;
    DesignDocument& m_document;
    QSettings& m_settings;
    PrinterChooser& m_printers;
    StandardDialogs& m_dialogs;
    Notice& m_notice;
    Prompt& m_prompt;
    PersistentCanvas& m_canvas;
    QLabel& m_label2;
    std::function<void(bool)> m_showControls;
    std::function<bool()> m_woven;
    std::function<std::shared_ptr<const ClothPictures>()> m_cloth;
    std::function<void(const QString&)> m_said;
};
