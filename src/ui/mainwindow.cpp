#include "mainwindow.h"

#include "atloomview.h"
#include "designpanel.h"
#include "editors/lifecycle.h"
#include "engine/pages/designview.h"
#include "fabricstable.h"
#include "loombox.h"
#include "model/displaytext.h"
#include "output/paintersurface.h"
#include "outputcommands.h"
#include "pathlabel.h"
#include "persistentcanvas.h"
#include "printerchooser.h"
#include "qtservices.h"
#include "standarddialogs.h"
#include "taborder.h"
#include "twips.h"
#include "windowmenus.h"
#include "workbench.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDockWidget>
#include <QFile>
#include <QFutureWatcher>
#include <QLabel>
#include <QMenuBar>
#include <QScrollArea>
#include <QSettings>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

namespace {

// The width, in twips, that the design view needs beside the workbench.
constexpr int kDesignViewTwips = 9900;

constexpr const char* kWorkbenchShownKey = "view/workbench";
constexpr const char* kRugShownKey = "view/rug";

// The height, in twips, that the panel's values, rug and summary take.
constexpr int kPanelTwips = 6600;
// How long the status bar says where a file was saved.
constexpr int kSaidForMs = 15000;

QString PathText(const std::filesystem::path& path) {
    return QFile::decodeName(QByteArray::fromStdString(path.string()));
}

} // namespace

MainWindow::MainWindow(std::filesystem::path designFile, WindowServices services) {
    setWindowTitle(QStringLiteral("Tavorin (version of March 24, 2002)"));
    setObjectName(QStringLiteral("Form1"));
    setFont(DesignFont());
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
    m_output = std::make_unique<OutputCommands>(
        *this, Document(),
        OutputCommands::Services{*m_settings, *m_printers, *m_dialogs, *m_notice, *services.prompt},
        OutputCommands::Panel{
            *m_canvas, m_panel->Label2(),
            [this](bool visible) { m_panel->SetControlsVisible(visible); },
            [this] { return m_menus->woven->isChecked(); }, [this] { return m_cloth; },
            [this](const QString& text) { statusBar()->showMessage(text, kSaidForMs); }});
    m_menus = std::make_unique<WindowMenus>(WindowMenus::Parts{
        *this, *m_session, *m_output, *m_dialogs, *m_notice, *m_settings, m_workbench->View(),
        *m_canvas, *m_dock, *m_rugDock, [this](const auto& command) { RunOutput(command); },
        [this] { FitPanel(); }, [this] { ShowRugLook(); }, [this] { Exit(); }});
    ShowUndoRedo();
    m_path = new PathLabel(this);
    m_path->setObjectName(QStringLiteral("DesignPath"));
    m_path->setAccessibleName(QStringLiteral("Design file"));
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
    // The editors draw on the canvas as it is laid out: made once the window has its size.
    m_label2Service = std::make_unique<LabelMessage>(m_panel->Label2());
    m_picture1Service = std::make_unique<CanvasPictureBox>(m_panel->Picture1());
    m_context.reset(new EditorContext{Document(), m_canvas->Surface(), *services.prompt,
                                      *services.alert, *m_label2Service, *m_notice,
                                      *m_picture1Service});
    FitDockToItsRows();
}

void MainWindow::FitDockToItsRows() {
    // The column is never narrower than its widest row: it scrolls up and down, not across.
    m_dock->widget()->setMinimumWidth(
        m_workbench->minimumSizeHint().width() +
        m_dock->widget()->style()->pixelMetric(QStyle::PM_ScrollBarExtent));
}

void MainWindow::Complete() {
    if (m_fabricsTable)
        return;
    m_fabricsTable = new FabricsTable(Document(), *m_dialogs, this);
    m_fabricsTable->setObjectName(QStringLiteral("FabricsTable"));
    m_workbench->AddSection(QStringLiteral("Fabrics"), m_fabricsTable);
    m_loomBox = new LoomBox(Document(), *m_dialogs, this);
    m_workbench->AddSection(QStringLiteral("Loom (the woven look)"), m_loomBox);
    connect(m_loomBox, &LoomBox::loomChanged, m_session.get(), &DesignSession::LoomChanged);
    connect(m_fabricsTable, &FabricsTable::fabricsChanged, m_session.get(),
            &DesignSession::FabricsChanged);
    m_workbench->CompleteTabs();
    FitDockToItsRows();
}

FabricsTable& MainWindow::FabricsPanel() {
    Complete();
    return *m_fabricsTable;
}

LoomBox& MainWindow::LoomPanel() {
    Complete();
    return *m_loomBox;
}

MainWindow::~MainWindow() = default;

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
        FabricsPanel().ShowSaveStatus();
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
    if (what & kLoomReadAgain)
        LoomPanel().Show();
    if (what & kNudged) {
        ShowSummaryNote();
        FabricsPanel().FollowColorsUsed();
    }
    if (what & kHistoryChanged)
        ShowUndoRedo();
    if (what & kSaveStateChanged)
        ShowSaveStatus();
}

void MainWindow::ShowRugLook() {
    m_workbench->SetStyle(m_menus->woven->isChecked() ? RugStyle::Woven : RugStyle::Flat,
                          Document().Loom(), m_cloth);
}

void MainWindow::ReadPictures() {
    if (m_pictures.Ask(Document().FabricsOf(), Document().File())) {
        const int reading = ++m_picturesAsked;
        if (!m_pictures.NamesAny()) {
            TakePictures({});
        } else {
            auto* watcher = new QFutureWatcher<FabricPicturesRead>(this);
            connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, reading] {
                watcher->deleteLater();
                if (reading != m_picturesAsked)
                    return;
                TakePictures(watcher->result());
                m_cloth = PicturesByDrawnColor(m_pictures.Read(), Design());
                ShowDesignView();
                ShowWorkbenchValues();
                PresentDrawings();
            });
            watcher->setFuture(
                QtConcurrent::run(ReadFabricPictures, Document().FabricsOf(), Document().File()));
        }
    }
    m_cloth = PicturesByDrawnColor(m_pictures.Read(), Design());
}

void MainWindow::TakePictures(FabricPicturesRead read) {
    for (const std::string& fault : read.faults)
        m_notice->Tell("Fabric picture not read", fault);
    Document().SetPictureColors(read.averages);
    m_pictures.Keep(std::move(read));
}

void MainWindow::ShowWorkbenchValues() {
    ShowRugLook();
    LoomPanel().Show();
    m_workbench->ShowDesignValues();
    FabricsPanel().Show();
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
    std::error_code ec;
    const std::filesystem::path whole = std::filesystem::absolute(Document().File(), ec);
    m_path->SetPath(PathText(ec ? Document().File() : whole));
}

void MainWindow::ShowUndoRedo() {
    const DesignHistory& history = Document().History();
    m_menus->undo->setEnabled(history.CanUndo());
    m_menus->undo->setText(history.CanUndo() ? QStringLiteral("Undo ") +
                                                   QString::fromStdString(history.UndoText())
                                             : QStringLiteral("Undo"));
    m_menus->redo->setEnabled(history.CanRedo());
    m_menus->redo->setText(history.CanRedo() ? QStringLiteral("Redo ") +
                                                   QString::fromStdString(history.RedoText())
                                             : QStringLiteral("Redo"));
}

void MainWindow::ShowSaveStatus() {
    const auto& fault = Document().SaveFault();
    m_workbench->SetSaveStatus(fault
                                   ? QStringLiteral("Not saved: ") + QString::fromStdString(*fault)
                                   : QStringLiteral("Saved"));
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
    KeepTabOrderAsShown(*scroll);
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
    // The pick under way at the loom is the weaver's work as much as the design is.
    auto* loom = findChild<AtLoomView*>(QStringLiteral("AtTheLoom"));
    if (loom && !loom->ReadyToClose()) {
        event->ignore();
        return;
    }
    const bool ready = m_session->ReadyToClose();
    FabricsPanel().ShowSaveStatus();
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
    // Start-up runs once the window is on screen, as its activation, and what the window had
    // no need of to show itself is built first.
    QTimer::singleShot(0, this, [this] {
        Complete();
        // Drawn from its SVG by a plugin loaded for it: after the first frame, not before.
        setWindowIcon(QIcon(QStringLiteral(":/org.tavorin.Tavorin.svg")));
        m_session->Start([this] { StartUp(*m_context); });
        // The design's fabric pictures from the start, not from its first change.
        ReadPictures();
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
