#include "mainwindow.h"

#include "atloomview.h"
#include "designpanel.h"
#include "editors/lifecycle.h"
#include "engine/pages/designview.h"
#include "fabricstable.h"
#include "helppage.h"
#include "loombox.h"
#include "model/displaytext.h"
#include "output/paintersurface.h"
#include "outputcommands.h"
#include "persistentcanvas.h"
#include "printerchooser.h"
#include "qtservices.h"
#include "recentdesignsmenu.h"
#include "rugview.h"
#include "standarddialogs.h"
#include "twips.h"
#include "workbench.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDockWidget>
#include <QFile>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSettings>
#include <QShortcut>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>

namespace {

// The width, in twips, that the design view needs beside the workbench.
constexpr int kDesignViewTwips = 9900;

constexpr const char* kWorkbenchShownKey = "view/workbench";
constexpr const char* kRugShownKey = "view/rug";
constexpr const char* kPanelShownKey = "view/panel";
constexpr const char* kWovenKey = "view/woven";

// The height, in twips, that the panel's values, rug and summary take.
constexpr int kPanelTwips = 6600;

const QString kDesignFilter = QStringLiteral("Design files (*.txt);;All files (*)");

QString PathText(const std::filesystem::path& path) {
    return QFile::decodeName(QByteArray::fromStdString(path.string()));
}

std::filesystem::path FromPathText(const QString& text) {
    return std::filesystem::path(QFile::encodeName(text).toStdString());
}

} // namespace

MainWindow::MainWindow(std::filesystem::path designFile, WindowServices services) {
    setWindowTitle(QStringLiteral("Tavorin (version of March 24, 2002)"));
    setObjectName(QStringLiteral("Form1"));
    setFont(DesignFont());
    setWindowIcon(QIcon(QStringLiteral(":/org.tavorin.Tavorin.svg")));
    m_canvas = new PersistentCanvas(this);
    m_canvas->setObjectName(QStringLiteral("Form1Canvas"));
    m_canvas->setAccessibleName(QStringLiteral("Design panel"));
    setCentralWidget(m_canvas);
    if (!services.dialogs)
        services.dialogs = (m_ownDialogs = std::make_unique<PlatformDialogs>(this)).get();
    m_dialogs = services.dialogs;
    if (!services.prompt)
        services.prompt = (m_ownPrompt = std::make_unique<InputPrompt>(this, [this] {
                               PresentDrawings();
                           })).get();
    if (!services.alert)
        services.alert = (m_ownAlert = std::make_unique<BeepAlert>()).get();
    if (!services.notice)
        services.notice = (m_ownNotice = std::make_unique<MessageBoxNotice>(this)).get();
    if (!services.printers)
        services.printers = (m_ownPrinters = std::make_unique<PrintDialogChooser>(this)).get();
    m_printers = services.printers;
    m_notice = services.notice;
    m_settings = std::make_unique<QSettings>();
    m_session = std::make_unique<DesignSession>(std::move(designFile), *m_notice, *m_settings);
    connect(m_session.get(), &DesignSession::changed, this, &MainWindow::Show);

    m_panel =
        std::make_unique<DesignPanel>(*m_canvas, [this](std::function<void(EditorContext&)> edit) {
            Run([this, edit = std::move(edit)] { edit(*m_context); });
        });
    BuildWorkbench();
    BuildMenus();
    m_path = new QLabel(this);
    m_path->setObjectName(QStringLiteral("DesignPath"));
    m_path->setAccessibleName(QStringLiteral("Design file"));
    m_path->setTextInteractionFlags(Qt::TextSelectableByMouse);
    statusBar()->addWidget(m_path, 1);
    // Named before the window shows, so that the status bar has its height from the start.
    ShowPath();

    const double dpi = LogicalDpi(*this);
    // The workbench never squeezes the design view: the window grows by the workbench instead,
    // and the controls under the panel scroll.
    m_canvas->setMinimumSize(TwipsToPixels(kDesignViewTwips, dpi), TwipsToPixels(kPanelTwips, dpi));
    resize(TwipsToPixels(6975, dpi), TwipsToPixels(9000, dpi) + menuBar()->sizeHint().height() +
                                         statusBar()->sizeHint().height());

    m_dock->setVisible(m_settings->value(kWorkbenchShownKey, true).toBool());
    m_rugDock->setVisible(m_settings->value(kRugShownKey, true).toBool());
    m_canvas->setVisible(m_settings->value(kPanelShownKey, true).toBool());
    m_label2Service = std::make_unique<LabelMessage>(m_panel->Label2());
    m_picture1Service = std::make_unique<CanvasPictureBox>(m_panel->Picture1());
    m_context.reset(new EditorContext{Document(), m_canvas->Surface(), *services.prompt,
                                      *services.alert, *m_label2Service, *m_notice,
                                      *m_picture1Service});

    m_output = std::make_unique<OutputCommands>(
        *this, Document(),
        OutputCommands::Services{*m_settings, *m_printers, *m_dialogs, *m_notice, *services.prompt},
        OutputCommands::Panel{*m_canvas, m_panel->Label2(),
                              [this](bool visible) { m_panel->SetControlsVisible(visible); },
                              [this] { return m_woven->isChecked(); }, [this] { return m_cloth; }});

    m_fabricsTable = new FabricsTable(Document(), *m_dialogs, this);
    m_fabricsTable->setObjectName(QStringLiteral("FabricsTable"));
    m_workbench->AddSection(QStringLiteral("Fabrics"), m_fabricsTable);
    m_loomBox = new LoomBox(Document(), *m_dialogs, this);
    m_workbench->AddSection(QStringLiteral("Loom (the woven look)"), m_loomBox);
    connect(m_loomBox, &LoomBox::loomChanged, m_session.get(), &DesignSession::LoomChanged);
    // The column is never narrower than its widest row: it scrolls up and down, not across.
    m_dock->widget()->setMinimumWidth(
        m_workbench->minimumSizeHint().width() +
        m_dock->widget()->style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    connect(m_fabricsTable, &FabricsTable::fabricsChanged, m_session.get(),
            &DesignSession::FabricsChanged);
}

MainWindow::~MainWindow() = default;

void MainWindow::BuildMenus() {
    auto item = [this](QMenu* menu, const char* caption, const char* name,
                       void (OutputCommands::*command)()) {
        QAction* action = menu->addAction(QString::fromLatin1(caption));
        action->setObjectName(QString::fromLatin1(name));
        connect(action, &QAction::triggered, this,
                [this, command] { RunOutput([this, command] { (m_output.get()->*command)(); }); });
        return action;
    };
    QMenu* print = menuBar()->addMenu(QStringLiteral("Print"));
    print->setObjectName(QStringLiteral("Zprint"));
    item(print, "Slow print", "Xprint", &OutputCommands::SlowPrint);
    print->addSeparator()->setObjectName(QStringLiteral("sep99"));
    item(print, "Fast print", "Fprint", &OutputCommands::FastPrint);
    print->addSeparator();
    item(print, "Loom booklet...", "PrintBooklet", &OutputCommands::PrintBooklet);

    QMenu* save = menuBar()->addMenu(QStringLiteral("Save"));
    save->setObjectName(QStringLiteral("Xsave"));
    item(save, "Save screen to disk", "Fsave", &OutputCommands::SaveScreen);
    item(save, "Save high resolution image (rug only)", "Ssave", &OutputCommands::SaveRugImage);
    save->addSeparator();
    item(save, "Export picture...", "ExportPicture", &OutputCommands::ExportPicture)
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    item(save, "Loom booklet...", "SaveBooklet", &OutputCommands::SaveBooklet);

    BuildDesignMenu();

    QMenu* view = menuBar()->addMenu(QStringLiteral("View"));
    view->setObjectName(QStringLiteral("ViewMenu"));
    QAction* panel = view->addAction(QStringLiteral("Design panel"));
    panel->setObjectName(QStringLiteral("ShowPanel"));
    panel->setCheckable(true);
    panel->setChecked(m_settings->value(kPanelShownKey, true).toBool());
    panel->setToolTip(QStringLiteral("Hide the panel of values to give the workbench the window"));
    connect(panel, &QAction::toggled, this, [this](bool shown) {
        m_canvas->setVisible(shown);
        // Once the window has laid the panel out again.
        QTimer::singleShot(0, this, [this] { FitPanel(); });
    });
    QAction* shown = m_dock->toggleViewAction();
    shown->setText(QStringLiteral("Workbench"));
    shown->setObjectName(QStringLiteral("ShowWorkbench"));
    view->addAction(shown);
    m_woven = view->addAction(QStringLiteral("Woven look"));
    m_woven->setObjectName(QStringLiteral("WovenLook"));
    m_woven->setCheckable(true);
    m_woven->setChecked(m_settings->value(kWovenKey, false).toBool());
    m_woven->setToolTip(QStringLiteral("Show the rug as cloth: the picks folded, the warp between "
                                       "them, the turns at the selvedges"));
    connect(m_woven, &QAction::toggled, this, [this](bool woven) {
        m_settings->setValue(kWovenKey, woven);
        ShowRugLook();
    });
    QAction* large = m_rugDock->toggleViewAction();
    large->setText(QStringLiteral("Rug and variations"));
    large->setObjectName(QStringLiteral("ShowRug"));
    view->addAction(large);
    view->addSeparator();
    RugView& rug = m_workbench->View();
    auto zoom = [this, view](const char* caption, const char* name, QList<QKeySequence> keys,
                             auto command) {
        QAction* action = view->addAction(QString::fromLatin1(caption));
        action->setObjectName(QString::fromLatin1(name));
        action->setShortcuts(keys);
        action->setShortcutContext(Qt::WindowShortcut);
        connect(action, &QAction::triggered, this, command);
    };
    zoom("Zoom in", "ZoomIn", {QKeySequence(Qt::CTRL | Qt::Key_Equal), QKeySequence::ZoomIn},
         [&rug] { rug.ZoomIn(); });
    zoom("Zoom out", "ZoomOut", {QKeySequence(Qt::CTRL | Qt::Key_Minus)},
         [&rug] { rug.ZoomOut(); });
    zoom("Fit rug to view", "ZoomFit", {QKeySequence(Qt::CTRL | Qt::Key_0)}, [&rug] { rug.Fit(); });

    // The cutting plan is a view of the design too; in its menu it leaves the menu bar as short as
    // a keyboard walk from Print to Exit expects it.
    view->addSeparator();
    QAction* loom = view->addAction(QStringLiteral("At the loom..."));
    loom->setObjectName(QStringLiteral("AtTheLoom"));
    loom->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
    connect(loom, &QAction::triggered, this,
            [this] { m_output->AtTheLoom(AtLoomView::Laying::OnAWorker)->exec(); });
    QAction* plan = view->addAction(QStringLiteral("Cutting plan"));
    plan->setObjectName(QStringLiteral("CuttingPlan"));
    plan->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
    connect(plan, &QAction::triggered, this,
            [this] { RunOutput([this] { m_output->CuttingPlan(); }); });

    QMenu* help = menuBar()->addMenu(QStringLiteral("Help"));
    help->setObjectName(QStringLiteral("HelpMenu"));
    QAction* how = help->addAction(QStringLiteral("How Tavorin works"));
    how->setObjectName(QStringLiteral("HelpHowItWorks"));
    how->setShortcut(QKeySequence::HelpContents);
    connect(how, &QAction::triggered, this, [this] {
        auto* page = findChild<HelpPage*>();
        if (!page)
            page = new HelpPage(this);
        page->show();
        page->raise();
    });
    QAction* about = help->addAction(QStringLiteral("About Tavorin"));
    about->setObjectName(QStringLiteral("HelpAbout"));
    connect(about, &QAction::triggered, this,
            [this] { m_notice->Inform("About Tavorin", AboutText().toStdString()); });

    QAction* exit = menuBar()->addAction(QStringLiteral("Exit"));
    exit->setObjectName(QStringLiteral("XExit"));
    connect(exit, &QAction::triggered, this, [this] { Exit(); });
    OpenMenusFromTheKeyboard();
}

void MainWindow::OpenMenusFromTheKeyboard() {
    // The menu bar's captions stay as they have always read, with no letter marked: Alt and a
    // caption's first letter opens its menu all the same (Exit is only highlighted, for Return
    // to choose), and F10 opens the first. Alt alone is the style's: it goes to the menu bar.
    const auto open = [this](QAction* action, QKeySequence keys) {
        auto* shortcut = new QShortcut(keys, this);
        connect(shortcut, &QShortcut::activated, this, [this, action] {
            menuBar()->setFocus(Qt::ShortcutFocusReason);
            menuBar()->setActiveAction(action);
        });
    };
    const QList<QAction*> bar = menuBar()->actions();
    for (QAction* action : bar)
        open(action, QKeySequence(Qt::ALT | Qt::Key(action->text().at(0).toUpper().unicode())));
    open(bar.front(), QKeySequence(Qt::Key_F10));
}

void MainWindow::BuildDesignMenu() {
    // The design's files and its history in one menu: the menu bar stays as short as a keyboard
    // walk from Print to Exit expects it.
    QMenu* design = menuBar()->addMenu(QStringLiteral("Design"));
    design->setObjectName(QStringLiteral("DesignMenu"));
    auto item = [this, design](const char* caption, const char* name, QKeySequence keys,
                               auto command) {
        QAction* action = design->addAction(QString::fromLatin1(caption));
        action->setObjectName(QString::fromLatin1(name));
        action->setShortcut(keys);
        connect(action, &QAction::triggered, this, command);
        return action;
    };
    item("New...", "NewDesign", QKeySequence::New, [this] {
        if (auto file = AskDesignFileToWrite(QStringLiteral("New design")))
            m_session->New(*file);
    });
    item("Open...", "OpenDesign", QKeySequence::Open, [this] {
        const QString file = m_dialogs->FileToOpen(QStringLiteral("Open design"), kDesignFilter);
        if (!file.isEmpty())
            m_session->Open(FromPathText(file));
    });
    design->addMenu(new RecentDesignsMenu(
        m_session->Recent(),
        [this](const std::filesystem::path& file) { return m_session->Open(file); }, design));
    item("Save As...", "SaveDesignAs", QKeySequence::SaveAs, [this] {
        if (auto file = AskDesignFileToWrite(QStringLiteral("Save design as")))
            m_session->SaveAs(*file);
    });
    item("Back to the design as opened", "BackToOpened", QKeySequence(),
         [this] { m_session->BackToOpened(); });
    item("Read the file again", "RevertDesign", QKeySequence(), [this] { m_session->Revert(); });
    design->addSeparator();
    m_undo = item("Undo", "Undo", QKeySequence::Undo, [this] { m_session->Undo(); });
    m_redo = item("Redo", "Redo", QKeySequence(), [this] { m_session->Redo(); });
    m_redo->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    ShowUndoRedo();
}

void MainWindow::ShowAsItIs() {
    // An editor or a command draws over, prints or saves what the window shows: the view of the
    // design as it is, even when its drawing on a worker has not come back yet.
    if (m_session->HasPendingChange())
        m_session->SettlePending();
    if (m_designViewOnWorker)
        ShowDesignViewNow();
}

void MainWindow::Run(const std::function<void()>& handler) {
    ShowAsItIs();
    m_session->Run(handler);
}

void MainWindow::RunOutput(const std::function<void()>& command) {
    ShowAsItIs();
    command();
    PresentDrawings();
}

void MainWindow::Show(unsigned what) {
    const bool design = (what & kDesignChanged) != 0;
    const bool fabrics = (what & kFabricsChanged) != 0;
    if (what & kFileChanged) {
        ShowPath();
        m_workbench->FollowNewDesign();
    }
    if (what & (kFileChanged | kFileRead))
        m_fabricsTable->ShowSaveStatus();
    if (design && !(what & kEditedInPlace))
        m_panel->Label2().hide();
    if (design || fabrics)
        ReadPictures();
    // An editor has drawn the design view itself.
    if ((design && !(what & kEditedInPlace)) || fabrics)
        ShowDesignView();
    PresentDrawings();
    if ((design && !(what & kNudged)) || fabrics)
        ShowWorkbenchValues();
    else if (what & kLoomChanged)
        ShowRugLook();
    if (what & kNudged) {
        ShowSummaryNote();
        m_fabricsTable->FollowColorsUsed();
    }
    if (what & kHistoryChanged)
        ShowUndoRedo();
    if (what & kSaveStateChanged)
        ShowSaveStatus();
}

void MainWindow::ShowRugLook() {
    m_workbench->SetStyle(m_woven->isChecked() ? RugStyle::Woven : RugStyle::Flat,
                          Document().Loom(), m_cloth);
}

void MainWindow::ReadPictures() {
    if (m_pictures.Follow(Document().FabricsOf(), Document().File())) {
        for (const std::string& fault : m_pictures.Read().faults)
            m_notice->Tell("Fabric picture not read", fault);
        Document().SetPictureColors(m_pictures.Read().averages);
    }
    m_cloth = PicturesByDrawnColor(m_pictures.Read(), Design());
}

void MainWindow::ShowWorkbenchValues() {
    ShowRugLook();
    m_loomBox->Show();
    m_workbench->ShowDesignValues();
    m_fabricsTable->Show();
    ShowSummaryNote();
}

void MainWindow::ShowSummaryNote() {
    // The summary states at most 10000 repeats: its tooltip, and the workbench, say how many the
    // rug takes.
    const auto rug = Document().Prepared();
    const auto note =
        rug->fault ? std::nullopt : RepeatsPastTheSummary(rug->numbers, rug->schedule);
    const QString text = note ? QString::fromStdString(*note) : QString();
    m_canvas->setToolTip(text);
    m_workbench->ShowRepeatNote(text);
}

void MainWindow::ShowPath() {
    m_path->setText(PathText(Document().File()));
    // A screen reader says the path, not only that there is one.
    m_path->setAccessibleDescription(m_path->text());
}

void MainWindow::ShowUndoRedo() {
    const DesignHistory& history = Document().History();
    m_undo->setEnabled(history.CanUndo());
    m_undo->setText(history.CanUndo()
                        ? QStringLiteral("Undo ") + QString::fromStdString(history.UndoText())
                        : QStringLiteral("Undo"));
    m_redo->setEnabled(history.CanRedo());
    m_redo->setText(history.CanRedo()
                        ? QStringLiteral("Redo ") + QString::fromStdString(history.RedoText())
                        : QStringLiteral("Redo"));
}

void MainWindow::ShowSaveStatus() {
    const auto& fault = Document().SaveFault();
    m_workbench->SetSaveStatus(fault
                                   ? QStringLiteral("Not saved: ") + QString::fromStdString(*fault)
                                   : QStringLiteral("Saved"));
}

std::optional<std::filesystem::path> MainWindow::AskDesignFileToWrite(const QString& title) {
    const QString chosen = m_dialogs->FileToSave(
        title, PathText(Document().File().parent_path() / "new rug.txt"), kDesignFilter);
    if (chosen.isEmpty())
        return std::nullopt;
    return FromPathText(chosen);
}

QDockWidget* MainWindow::Dock(const QString& title, const QString& name, QWidget* content) {
    auto* dock = new QDockWidget(title, this);
    dock->setObjectName(name);
    dock->setWidget(content);
    dock->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable |
                      QDockWidget::DockWidgetFloatable);
    return dock;
}

void MainWindow::BuildWorkbench() {
    m_workbench = new Workbench(Document(), this);
    // The controls lie under the panel, one column that scrolls up and down only; the rug takes
    // the whole height beside them, the largest thing in the window on a laptop's screen too.
    auto* scroll = new QScrollArea;
    scroll->setWidget(m_workbench);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setAccessibleName(QStringLiteral("Workbench controls"));
    m_dock = Dock(QStringLiteral("Workbench"), QStringLiteral("WorkbenchDock"), scroll);
    m_rugDock = Dock(QStringLiteral("Rug and variations"), QStringLiteral("RugDock"),
                     &m_workbench->Pictures());
    setCorner(Qt::TopRightCorner, Qt::RightDockWidgetArea);
    setCorner(Qt::BottomRightCorner, Qt::RightDockWidgetArea);
    addDockWidget(Qt::BottomDockWidgetArea, m_dock);
    addDockWidget(Qt::RightDockWidgetArea, m_rugDock);
    connect(m_workbench, &Workbench::designChanged, m_session.get(), &DesignSession::Nudged);
    connect(m_workbench, &Workbench::variationChosen, m_session.get(),
            &DesignSession::AdoptVariation);
    connect(m_workbench, &Workbench::foundChosen, m_session.get(), &DesignSession::AdoptFound);
}

void MainWindow::closeEvent(QCloseEvent* event) {
    m_settings->setValue(kWorkbenchShownKey, m_dock->isVisibleTo(this));
    m_settings->setValue(kRugShownKey, m_rugDock->isVisibleTo(this));
    m_settings->setValue(kPanelShownKey, m_canvas->isVisibleTo(this));
    const bool ready = m_session->ReadyToClose();
    m_fabricsTable->ShowSaveStatus();
    if (!ready) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

void MainWindow::ShowDesignViewNow() {
    m_designViewJob.Stop();
    m_designViewOnWorker = false;
    ShowDesign(Document().Editing(), *Document().Prepared(), m_canvas->Surface());
}

void MainWindow::ShowDesignView() {
    // A design of many pieces is drawn on a worker, so that a nudge never holds the window up;
    // the view shows the design before it until then. A small one is drawn at once.
    constexpr double kMostPiecesAtOnce = 100000;
    const auto rug = Document().Prepared();
    if (rug->estimatedPieces <= kMostPiecesAtOnce) {
        ShowDesignViewNow();
        return;
    }
    m_designViewJob.Restart();
    m_designViewOnWorker = true;
    m_designViewJob.Run(
        [design = Design(), rug, blank = m_canvas->BlankImageMaker()](
            const DrawingStop& stop) mutable -> std::optional<QImage> {
            QImage picture = blank();
            PainterSurface surface(picture);
            ShowDesign(design, *rug, surface, &stop);
            if (!surface.Finish())
                return std::nullopt;
            return picture;
        },
        [this](const QImage& picture) {
            m_designViewOnWorker = false;
            m_canvas->Adopt(picture);
        });
}

void MainWindow::PresentDrawings() {
    m_canvas->Present();
    m_panel->Picture1().Present();
}

void MainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (m_activated)
        return;
    m_activated = true;
    // Start-up runs once the window is on screen, as its activation.
    QTimer::singleShot(0, this, [this] {
        m_session->Start([this] { StartUp(*m_context); });
        PresentDrawings();
        ShowWorkbenchValues();
    });
}

void MainWindow::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    if (event->size() != event->oldSize())
        FitPanel();
}

void MainWindow::FitPanel() {
    // The panel keeps the room its drawing needs, whatever the window's size; the rug takes the
    // rest of the width, the controls the rest of the height.
    if (!isVisible() || !m_canvas->isVisible())
        return;
    const double dpi = LogicalDpi(*this);
    const int across =
        m_rugDock->width() + m_canvas->width() - TwipsToPixels(kDesignViewTwips, dpi);
    const int down = m_dock->height() + m_canvas->height() - TwipsToPixels(kPanelTwips, dpi);
    if (m_rugDock->isVisible() && !m_rugDock->isFloating() && across > 0)
        resizeDocks({m_rugDock}, {across}, Qt::Horizontal);
    if (m_dock->isVisible() && !m_dock->isFloating() && down > 0)
        resizeDocks({m_dock}, {down}, Qt::Vertical);
}

void MainWindow::Exit() {
    if (m_session->Exit() && close())
        QApplication::quit();
}
