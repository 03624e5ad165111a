#pragma once

#include "designsession.h"
#include "drawingjob.h"
#include "editors/editorcontext.h"
#include "output/fabricpictures.h"

#include <QMainWindow>
#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class DesignPanel;
class FabricsTable;
class LoomBox;
class PersistentCanvas;
class StandardDialogs;
class QDockWidget;
class Workbench;
class OutputCommands;
class PathLabel;
class WindowMenus;
class PrinterChooser;
class RecentDesignsMenu;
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
// Print, Save and Exit menus; under them the workbench, a dock with live controls, the fabrics
// and the loom, and beside both a dock with the rug large, its variations and the search, each
// (the panel too) shown or hidden from the View menu; and a status bar with the design file's
// path. It turns its widgets' events into the verbs of the design session and shows what the
// session says changed; the rules of saving, settling, watching, undoing and opening are the
// session's and its document's.
class MainWindow final : public QMainWindow {
    Q_OBJECT

public:
    explicit MainWindow(std::filesystem::path designFile, WindowServices services = {});
    ~MainWindow() override;

    const RugDesign& Design() const { return m_session->Document().Design(); }
    DesignSession& Session() { return *m_session; }
    DesignDocument& Document() { return m_session->Document(); }
    Workbench& WorkbenchPanel() { return *m_workbench; }
    FabricsTable& FabricsPanel();
    const std::filesystem::path& DesignFile() const { return m_session->Document().File(); }

    // Whether the design view is drawn on the window's surface; false while its drawing is
    // still on a worker.
    bool DesignViewShown() const { return !m_designViewOnWorker; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void ShowPath();
    void BuildWorkbench();
    // Builds what the window's first frame does not show: the Fabrics and Loom sections under
    // the segments, and the Variations and Find tabs behind the rug. Done once, as the window
    // starts, or sooner when one of them is asked for.
    void Complete();
    LoomBox& LoomPanel();
    void FitDockToItsRows();
    // Gives the panel the room its drawing needs and the docks the rest.
    void FitPanel();
    // A dock of the window's that can be closed, moved and floated.
    QDockWidget* Dock(const QString& title, const QString& name, QWidget* content);
    // Shows what a step of the session changed (a set of SessionChange flags): the one way the
    // window is brought up to date.
    void Show(unsigned what);
    void ShowSaveStatus();
    void ShowWorkbenchValues();
    // The rug's views flat or woven, as the View menu has it, on the document's loom.
    void ShowRugLook();
    // The design view's tooltip and the workbench's note: how many repeats the rug takes, where
    // the summary stops short.
    void ShowSummaryNote();
    void ShowUndoRedo();
    // The change waiting saved and the design view drawn as it is.
    void ShowAsItIs();
    // Runs an editor as one step of the session.
    void Run(const std::function<void()>& handler);
    // Runs a command that prints, saves or shows the design: no step of its history, and no
    // work of its own on a worker is run inside one.
    void RunOutput(const std::function<void()>& command);
    void PresentDrawings();
    // Draws the design view anew after a change from the workbench, the history or the fabrics.
    void ShowDesignView();
    // Draws the design view on the window's thread, stopping a drawing of it on a worker.
    void ShowDesignViewNow();
    void Exit();
    // Reads the fabrics' pictures where they changed, on a worker so that a large scan never
    // holds the window: the woven look lays its strips from them, the flat one shows their
    // average colors; one that cannot be read is told. Every view is drawn again once they come.
    void ReadPictures();
    void TakePictures(FabricPicturesRead read);

    PersistentCanvas* m_canvas = nullptr;
    std::unique_ptr<DesignPanel> m_panel;
    std::unique_ptr<Prompt> m_ownPrompt;
    std::unique_ptr<Alert> m_ownAlert;
    std::unique_ptr<Notice> m_ownNotice;
    KeptFabricPictures m_pictures;
    int m_picturesAsked = 0; // the newest reading of the pictures; an older one is dropped
    std::shared_ptr<const ClothPictures> m_cloth;
    std::unique_ptr<PrinterChooser> m_ownPrinters;
    PrinterChooser* m_printers = nullptr;
    std::unique_ptr<StandardDialogs> m_ownDialogs;
    StandardDialogs* m_dialogs = nullptr;
    std::unique_ptr<QSettings> m_settings;
    std::unique_ptr<MessageLabel> m_label2Service;
    std::unique_ptr<PictureBox> m_picture1Service;
    Notice* m_notice = nullptr;
    std::unique_ptr<DesignSession> m_session;
    std::unique_ptr<EditorContext> m_context;
    std::unique_ptr<OutputCommands> m_output;
    std::unique_ptr<WindowMenus> m_menus;
    bool m_activated = false;
    Workbench* m_workbench = nullptr;
    // The workbench's controls, under the panel.
    QDockWidget* m_dock = nullptr;
    // The rug, large, and its variations, beside the panel and the controls.
    QDockWidget* m_rugDock = nullptr;
    PathLabel* m_path = nullptr;
    // Both none until the window is complete.
    FabricsTable* m_fabricsTable = nullptr;
    LoomBox* m_loomBox = nullptr;
    DrawingJob m_designViewJob{*this};
    bool m_designViewOnWorker = false;
};
