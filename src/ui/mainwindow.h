#pragma once

#include "editors/designhistory.h"
#include "editors/editorcontext.h"
#include "model/rugdesign.h"

#include <QMainWindow>
#include <QTimer>
#include <array>
#include <filesystem>
#include <memory>
#include <optional>

class PersistentCanvas;
class QDockWidget;
class Workbench;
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
// Print, Save and Exit menus; beside them the workbench, a dock with live controls and the rug
// large, shown or hidden from the View menu. It owns the design and saves it in `designFile`:
// at once after an editor's change, once a workbench change has settled, and when it closes.
class MainWindow final : public QMainWindow {
    Q_OBJECT

public:
    explicit MainWindow(std::filesystem::path designFile, WindowServices services = {});
    ~MainWindow() override;

    RugDesign& Design() { return m_design; }
    Workbench& WorkbenchPanel() { return *m_workbench; }

    // Writes a workbench change that has not settled yet; false, and said, when it failed.
    bool SavePendingChange();

    // Edit > Undo and Redo: the design as it was before the last change, or after the change
    // last undone, shown and saved.
    void Undo();
    void Redo();
    bool HasPendingChange() const { return m_saveTimer.isActive() || m_savePending; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void BuildControls();
    void BuildMenus();
    void BuildWorkbench();
    void WorkbenchChanged();
    // Makes the design's values since the last step one step of the history; false when they
    // did not change.
    bool RecordChange();
    void Restore(const DesignValues& values);
    void AdoptVariation(double shwoosh, double ratio);
    void ShowUndoRedo();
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
    Workbench* m_workbench = nullptr;
    QDockWidget* m_dock = nullptr;
    // Runs once a workbench change has settled, to save it.
    QTimer m_saveTimer;
    // A workbench change whose save failed, to be tried again.
    bool m_savePending = false;
    bool m_dockSized = false;
    DesignHistory m_history;
    // The design's values as the last step of the history left them.
    DesignValues m_settled;
    QAction* m_undo = nullptr;
    QAction* m_redo = nullptr;
};
