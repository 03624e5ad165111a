#pragma once

#include "drawingjob.h"
#include "editors/designhistory.h"
#include "editors/editorcontext.h"
#include "model/rugdesign.h"

#include <QFileSystemWatcher>
#include <QMainWindow>
#include <QTimer>
#include <array>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class FabricsTable;
class PersistentCanvas;
class StandardDialogs;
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
    StandardDialogs* dialogs = nullptr;
};

// Form1, the one window: the design view on a persistent image, nine red buttons that edit the
// design, the hint Label1, the message Label2, the palette chart's picture box Picture1, and the
// Print, Save and Exit menus; beside them the workbench, a dock with live controls, the fabrics
// and the rug large, shown or hidden from the View menu, and a status bar with the design file's
// path. It owns the design and saves it in its design file: at once after an editor's change,
// once a workbench change has settled, and when it closes. The Design menu opens other design
// files; another program's change to the open one is noticed, and never overwritten unasked.
class MainWindow final : public QMainWindow {
    Q_OBJECT

public:
    explicit MainWindow(std::filesystem::path designFile, WindowServices services = {});
    ~MainWindow() override;

    RugDesign& Design() { return m_design; }
    Workbench& WorkbenchPanel() { return *m_workbench; }
    FabricsTable& FabricsPanel() { return *m_fabricsTable; }
    const std::filesystem::path& DesignFile() const;

    // Design > Open... and Recent designs: reads `file` and goes on with it, one step of the
    // history; false, and told, when it cannot be read (the design in the window stays open).
    bool OpenDesign(const std::filesystem::path& file);
    // Design > New...: the starter design, written to `file` and open; false, and told, when
    // it could not be written.
    bool NewDesign(const std::filesystem::path& file);
    // Design > Save As...: the design and its fabrics copied to `file`, which stays open.
    bool SaveDesignAs(const std::filesystem::path& file);
    // Design > Revert: the design file read again, one step of the history.
    bool RevertDesign();
    // The designs opened last, the newest first, eight at most.
    std::vector<std::filesystem::path> RecentDesigns() const;
    // Looks whether another program has changed the design file, and offers to read it again.
    void CheckDiskChange();

    // Writes a workbench change that has not settled yet; false, and said, when it failed.
    bool SavePendingChange();

    // Edit > Undo and Redo: the design as it was before the last change, or after the change
    // last undone, shown and saved.
    void Undo();
    void Redo();
    bool HasPendingChange() const { return m_saveTimer.isActive() || m_savePending; }
    // Whether the design view is drawn on the window's surface; false while its drawing is
    // still on a worker.
    bool DesignViewShown() const { return !m_designViewOnWorker; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void BuildControls();
    void BuildMenus();
    void BuildDesignMenu();
    void BuildWorkbench();
    // Asks for a file to write a design to; nothing for a cancel, or for a file that is there
    // but is no design (it is never replaced: the weaver is told).
    std::optional<std::filesystem::path> AskDesignFileToWrite(const QString& title);
    // Makes `state` the window's design. `fromDisk`: its file was just read, and is not written
    // again; otherwise the file is written when it holds other values.
    void Apply(const DesignState& state, bool fromDisk);
    DesignState State() const;
    // Reads a design file as a step named `what`, the window's design saved first when it goes.
    bool ReadAsStep(const std::filesystem::path& file, const std::string& what);
    // Reads a design file into the window as a step named `what`, whatever the window held.
    bool ReadInPlace(const std::filesystem::path& file, const std::string& what);
    void RememberRecent(const std::filesystem::path& file);
    void SetRecentDesigns(const std::vector<std::filesystem::path>& recent);
    // Saves the design when its file holds something else, as Exit would; false, and told, when
    // it could not be: then no other design may take the window's place.
    bool SettledForAnotherDesign();
    void FillRecentMenu();
    void WatchDesignFile();
    void ReadFabrics();
    // Shows the fabrics just read, or the fault of a fabric file that could not be read.
    void ShowFabricsRead(const std::optional<DesignFileError>& fault);
    void FabricsChanged();
    void ShowWorkbenchValues();
    // The design view's tooltip and the workbench's note: how many repeats the rug takes, where
    // the summary stops short.
    void ShowSummaryNote();
    void ExportPictureCommand();
    void WorkbenchChanged();
    // Makes the design's values since the last step one step of the history; false when they
    // did not change.
    bool RecordChange();
    void Restore(const DesignState& state);
    void AdoptVariation(double shwoosh, double ratio);
    void ShowUndoRedo();
    // Runs an editor, then shows what it drew.
    template <typename Handler> void Run(Handler handler);
    void PresentDrawings();
    // Draws the design view anew after a change from the workbench, the history or the fabrics.
    void ShowDesignView();
    // Draws the design view on the window's thread, stopping a drawing of it on a worker.
    void ShowDesignViewNow();
    void Activate();
    void Exit();
    // Writes what the window holds that its files do not; true when nothing is left unsaved, or
    // the weaver agrees to lose it.
    bool ReadyToClose();
    // Writes the fabrics when their last save failed; false when it fails again.
    bool SaveFabricsWhenUnsaved();
    // Whether the state's file holds exactly its design.
    bool InItsFile(const DesignState& state) const;
    // Keeps the window's design as the change put aside when it is on no disk: reading the
    // file again leaves it only in the history.
    void PutAsideUnsavedChange();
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
    std::unique_ptr<StandardDialogs> m_ownDialogs;
    StandardDialogs* m_dialogs = nullptr;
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
    QMenu* m_recent = nullptr;
    QLabel* m_path = nullptr;
    FabricsTable* m_fabricsTable = nullptr;
    // What Tavorin last saw of the design files it had open before, for going back to them.
    std::map<std::filesystem::path, SeenFile> m_seenBefore;
    // The fabric file as Tavorin last read or wrote it.
    SeenFile m_fabricsSeen;
    // The fabrics in the window could not be saved, for this reason.
    bool m_fabricsUnsaved = false;
    std::string m_fabricsFault;
    // A change put aside, unsaved, when the design file was read again.
    std::optional<DesignState> m_putAside;
    QFileSystemWatcher m_watcher;
    DrawingJob m_designViewJob{*this};
    bool m_designViewOnWorker = false;
    // Looks at the design file a moment after the system says it changed.
    QTimer m_diskCheck;
};
