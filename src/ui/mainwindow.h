#pragma once

#include "editors/editorcontext.h"
#include "model/rugdesign.h"

#include <QMainWindow>
#include <array>
#include <filesystem>
#include <memory>
#include <optional>

class PersistentCanvas;
class PrinterChooser;
class QLabel;
class QPushButton;
class QAction;
class QSettings;

// The services a window may be given instead of its own (tests give scripted ones).
struct WindowServices {
    Prompt* prompt = nullptr;
    Alert* alert = nullptr;
    Notice* notice = nullptr;
    PrinterChooser* printers = nullptr;
};

// Form1, the one window: the design view on a persistent image, nine red buttons that edit the
// design, the hint Label1, the message Label2, the palette chart's picture box Picture1, and the
// Print, Save and Exit menus. It owns the design and saves it in `designFile`.
class MainWindow final : public QMainWindow {
    Q_OBJECT

public:
    explicit MainWindow(std::filesystem::path designFile, WindowServices services = {});
    ~MainWindow() override;

    RugDesign& Design() { return m_design; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BuildControls();
    void BuildMenus();
    // Runs an editor, then shows what it drew.
    template <typename Handler> void Run(Handler handler);
    void PresentDrawings();
    void Activate();
    void Exit();
    void SlowPrintCommand();
    void FastPrintCommand();
    void SaveScreenCommand();
    void SaveRugImageCommand();
    void CuttingPlanCommand();
    void SetControlsVisible(bool visible);
    // The file name a save prompt's answer gives: the answer with ".BMP" appended, or nothing
    // when the weaver gave no name.
    std::optional<QString> AskBitmapName(int x, int y);
    void SaveWindowImage(const QImage& image, const QString& path);

    RugDesign m_design;
    PersistentCanvas* m_canvas = nullptr;
    PersistentCanvas* m_picture1 = nullptr;
    QLabel* m_label1 = nullptr;
    QLabel* m_label2 = nullptr;
    std::array<QPushButton*, 9> m_buttons{};
    std::unique_ptr<Prompt> m_ownPrompt;
    std::unique_ptr<Alert> m_ownAlert;
    std::unique_ptr<Notice> m_ownNotice;
    std::unique_ptr<PrinterChooser> m_ownPrinters;
    PrinterChooser* m_printers = nullptr;
    std::unique_ptr<QSettings> m_settings;
    std::unique_ptr<MessageLabel> m_label2Service;
    std::unique_ptr<PictureBox> m_picture1Service;
    std::unique_ptr<EditorContext> m_context;
    bool m_activated = false;
};
