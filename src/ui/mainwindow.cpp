#include "mainwindow.h"

#include "cuttingplandialog.h"
#include "editors/lifecycle.h"
#include "editors/segmentcounteditor.h"
#include "editors/valueeditors.h"
#include "engine/designview.h"
#include "engine/drawrug.h"
#include "output/bitmapfile.h"
#include "output/paintersurface.h"
#include "output/printing.h"
#include "persistentcanvas.h"
#include "printerchooser.h"
#include "qtservices.h"
#include "twips.h"

#include <QApplication>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QSettings>
#include <QTimer>

namespace {

struct ButtonPlace {
    const char* name;
    int top;
};

// The red buttons, each level with the row of the design view whose value it edits.
constexpr ButtonPlace kButtons[9] = {
    {"Command1", 520},  {"Command2", 820},  {"Command3", 1120},
    {"Command4", 1680}, {"Command5", 2000}, {"Command6", 2280},
    {"Command7", 2600}, {"Command8", 3200}, {"Command9", 4360},
};

constexpr int kButtonLeft = 200;
constexpr int kButtonSize = 285;

} // namespace

MainWindow::MainWindow(std::filesystem::path designFile, WindowServices services) {
    setWindowTitle(QStringLiteral("Tavorin (version of March 24, 2002)"));
    setObjectName(QStringLiteral("Form1"));
    setFont(DesignFont());
    m_canvas = new PersistentCanvas(this);
    m_canvas->setObjectName(QStringLiteral("Form1Canvas"));
    setCentralWidget(m_canvas);
    BuildControls();
    BuildMenus();

    const double dpi = LogicalDpi(*this);
    resize(TwipsToPixels(6975, dpi), TwipsToPixels(9000, dpi) + menuBar()->sizeHint().height());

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
    m_settings = std::make_unique<QSettings>();
    m_label2Service = std::make_unique<LabelMessage>(*m_label2);
    m_picture1Service = std::make_unique<CanvasPictureBox>(*m_picture1);
    m_context.reset(new EditorContext{m_design, std::move(designFile), m_canvas->Surface(),
                                      *services.prompt, *services.alert, *m_label2Service,
                                      *services.notice, *m_picture1Service});
}

MainWindow::~MainWindow() = default;

void MainWindow::BuildControls() {
    const double dpi = LogicalDpi(*this);
    for (int i = 0; i < 9; ++i) {
        auto* button = new QPushButton(QStringLiteral(" "), m_canvas);
        button->setObjectName(QString::fromLatin1(kButtons[i].name));
        button->setGeometry(TwipsRect(kButtonLeft, kButtons[i].top, kButtonSize, kButtonSize, dpi));
        button->setStyleSheet(QStringLiteral(
            "QPushButton { background-color: rgb(255, 0, 0); border: 1px solid rgb(128, 0, 0); }"
            "QPushButton:focus { border: 2px solid black; }"
            "QPushButton:pressed { background-color: rgb(192, 0, 0); }"));
        button->setFocusPolicy(Qt::StrongFocus);
        m_buttons[i] = button;
    }
    for (int i = 1; i < 9; ++i)
        setTabOrder(m_buttons[i - 1], m_buttons[i]);

    const ValueField fields[] = {ValueField::RugWidth, ValueField::RugLength,
                                 ValueField::PicksPerInch, ValueField::StripWidth,
                                 ValueField::RepeatRatio};
    for (int i = 0; i < 5; ++i)
        connect(m_buttons[i], &QPushButton::clicked, this, [this, field = fields[i]] {
            Run([this, field] { EditValue(*m_context, field); });
        });
    connect(m_buttons[5], &QPushButton::clicked, this,
            [this] { Run([this] { EditSegmentCount(*m_context); }); });
    connect(m_buttons[6], &QPushButton::clicked, this,
            [this] { Run([this] { EditValue(*m_context, ValueField::Shwoosh); }); });
    connect(m_buttons[7], &QPushButton::clicked, this,
            [this] { Run([this] { EditSizesAndSave(*m_context); }); });
    connect(m_buttons[8], &QPushButton::clicked, this,
            [this] { Run([this] { EditColorsAndSave(*m_context); }); });

    m_label1 = new QLabel(QStringLiteral("Click a red button to edit"), m_canvas);
    m_label1->setObjectName(QStringLiteral("Label1"));
    m_label1->setGeometry(TwipsRect(2760, 240, 1215, 735, dpi));
    m_label1->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0); background: white;"));
    m_label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_label1->setWordWrap(true);
    // The labels and buttons carry no font of their own: the toolkit's default fits their size.
    m_label1->setFont(QApplication::font());

    m_label2 = new QLabel(QStringLiteral(" "), m_canvas);
    m_label2->setObjectName(QStringLiteral("Label2"));
    m_label2->setGeometry(TwipsRect(5760, 4560, 3495, 735, dpi));
    m_label2->setStyleSheet(QStringLiteral("color: rgb(0, 0, 255); background: rgb(255, 255, 0);"));
    m_label2->setAlignment(Qt::AlignCenter);
    m_label2->setWordWrap(true);
    m_label2->setFont(QApplication::font());
    m_label2->hide();

    m_picture1 = new PersistentCanvas(m_canvas);
    m_picture1->setObjectName(QStringLiteral("Picture1"));
    m_picture1->setGeometry(TwipsRect(720, 0, 3250, 3285, dpi));
    m_picture1->Surface().Clear();
    m_picture1->hide();
}

void MainWindow::BuildMenus() {
    auto item = [this](QMenu* menu, const char* caption, const char* name,
                       void (MainWindow::*command)()) {
        QAction* action = menu->addAction(QString::fromLatin1(caption));
        action->setObjectName(QString::fromLatin1(name));
        connect(action, &QAction::triggered, this,
                [this, command] { Run([this, command] { (this->*command)(); }); });
    };
    QMenu* print = menuBar()->addMenu(QStringLiteral("Print"));
    print->setObjectName(QStringLiteral("Zprint"));
    item(print, "Slow print", "Xprint", &MainWindow::SlowPrintCommand);
    print->addSeparator()->setObjectName(QStringLiteral("sep99"));
    item(print, "Fast print", "Fprint", &MainWindow::FastPrintCommand);

    QMenu* save = menuBar()->addMenu(QStringLiteral("Save"));
    save->setObjectName(QStringLiteral("Xsave"));
    item(save, "Save screen to disk", "Fsave", &MainWindow::SaveScreenCommand);
    item(save, "Save high resolution image (rug only)", "Ssave", &MainWindow::SaveRugImageCommand);

    QAction* plan = menuBar()->addAction(QStringLiteral("Cutting plan"));
    plan->setObjectName(QStringLiteral("CuttingPlan"));
    connect(plan, &QAction::triggered, this, [this] { Run([this] { CuttingPlanCommand(); }); });

    QAction* exit = menuBar()->addAction(QStringLiteral("Exit"));
    exit->setObjectName(QStringLiteral("XExit"));
    connect(exit, &QAction::triggered, this, [this] { Exit(); });
}

template <typename Handler> void MainWindow::Run(Handler handler) {
    handler();
    PresentDrawings();
}

void MainWindow::PresentDrawings() {
    m_canvas->Present();
    m_picture1->Present();
}

void MainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (m_activated)
        return;
    m_activated = true;
    // Start-up runs once the window is on screen, as its activation.
    QTimer::singleShot(0, this, [this] { Run([this] { Activate(); }); });
}

void MainWindow::Activate() {
    StartUp(*m_context);
}

void MainWindow::Exit() {
    if (!ExitDesign(*m_context))
        return;
    close();
    QApplication::quit();
}

void MainWindow::SetControlsVisible(bool visible) {
    if (!visible)
        m_label1->hide();
    for (QPushButton* button : m_buttons)
        button->setVisible(visible);
    if (visible)
        m_label1->show();
}

void MainWindow::SlowPrintCommand() {
    QPrinter printer(QPrinter::HighResolution);
    if (!m_printers->Choose(printer, QStringLiteral("Slow print")))
        return;
    if (auto problem = SlowPrint(m_design, printer, m_context->designFile))
        m_context->notice.Tell("Slow print", *problem);
}

void MainWindow::FastPrintCommand() {
    QPrinter printer(QPrinter::HighResolution);
    if (!m_printers->Choose(printer, QStringLiteral("Fast print")))
        return;
    SetControlsVisible(false);
    m_canvas->Present();
    const QImage shown = m_canvas->grab().toImage();
    SetControlsVisible(true);
    if (auto problem = PrintImage(printer, shown, LogicalDpi(*this)))
        m_context->notice.Tell("Fast print", *problem);
}

std::optional<QString> MainWindow::AskBitmapName(int x, int y) {
    const std::string answer = m_context->prompt.Ask(
        {"SAVE TO DISK FILE", "Type file name (e.g., c:\\rugs\\rug #4)", "", x, y});
    // A cancel, or no name, saves nothing: a file named only ".BMP" is no one's wish.
    if (answer.empty())
        return std::nullopt;
    return QString::fromStdString(answer) + QStringLiteral(".BMP");
}

void MainWindow::SaveWindowImage(const QImage& image, const QString& path) {
    if (auto problem = SaveBitmap(image, path))
        m_context->notice.Tell("Picture not saved",
                               "Could not write " + path.toStdString() + ": " + *problem);
}

void MainWindow::SaveScreenCommand() {
    const auto path = AskBitmapName(5000, 6200);
    if (path)
        SaveWindowImage(m_canvas->Snapshot(m_canvas->size()), *path);
}

void MainWindow::SaveRugImageCommand() {
    DrawingSurface& window = m_canvas->Surface();
    window.Clear();
    m_label2->hide();
    // The rug drawn 10000 twips high from (2000, 200) may reach past the window's edges: the
    // image grows to hold it, so that the picture saved holds the whole rug.
    const QSize rug = m_canvas->CoverTwips(RugFarCorner(m_design, kRugImagePlacement));
    DrawRug(m_design, window, kRugImagePlacement, false);
    SetControlsVisible(false);
    const auto path = AskBitmapName(1, 6200);
    if (path)
        SaveWindowImage(m_canvas->Snapshot(m_canvas->size().expandedTo(rug)), *path);
    SetControlsVisible(true);
    ShowDesign(m_design, window);
}

void MainWindow::CuttingPlanCommand() {
    std::string problem;
    auto plan = MakeCuttingPlan(m_design, PlanOptions{}, problem);
    if (!plan) {
        m_context->notice.Tell("Cutting plan", problem);
        return;
    }
    CuttingPlanDialog dialog(std::move(*plan), *m_settings, *m_printers, m_context->notice, this);
    dialog.exec();
}
