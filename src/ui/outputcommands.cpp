#include "outputcommands.h"

#include "atloomview.h"
#include "cuttingplandialog.h"
#include "editors/designdocument.h"
#include "editors/prompt.h"
#include "engine/pages/designview.h"
#include "engine/trace/drawrug.h"
#include "engine/trace/repeatschedule.h"
#include "exportpicturedialog.h"
#include "filewatch.h"
#include "longwork.h"
#include "output/bitmapfile.h"
#include "output/printing.h"
#include "persistentcanvas.h"
#include "printerchooser.h"
#include "standarddialogs.h"
#include "twips.h"

#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPrinter>

namespace {} // namespace

OutputCommands::OutputCommands(QWidget& window, DesignDocument& document, Services services,
                               Panel panel)
    : m_window(window), m_document(document), m_settings(services.settings),
      m_printers(services.printers), m_dialogs(services.dialogs), m_notice(services.notice),
      m_prompt(services.prompt), m_canvas(panel.canvas), m_label2(panel.label2),
      m_showControls(std::move(panel.showControls)), m_woven(std::move(panel.woven)),
      m_cloth(std::move(panel.cloth)), m_said(std::move(panel.said)) {}

void OutputCommands::SlowPrint() {
    QPrinter printer(QPrinter::HighResolution);
    if (!m_printers.Choose(printer, QStringLiteral("Slow print")))
        return;
    // The page is drawn on a worker, with its progress shown and a way to stop it; the design
    // is saved on the window's thread, where the document lives, as the page is sent.
    const auto save = [this]() -> std::optional<std::string> {
        std::optional<std::string> problem;
        QMetaObject::invokeMethod(
            &m_window,
            [this, &problem] {
                if (auto error = m_document.Write())
                    problem = error->Describe();
            },
            Qt::BlockingQueuedConnection);
        return problem;
    };
    RugDesign design = m_document.Editing();
    const Fabrics fabrics = m_document.FabricsOf();
    const double picks = PickCount(m_document.Prepared()->numbers);
    if (auto problem =
            RunLongWork(&m_window, QStringLiteral("Printing"), picks, [&](const DrawingStop& stop) {
                return ::SlowPrint(design, fabrics, printer, save, &stop);
            }))
        m_notice.Tell("Slow print", *problem);
}

std::unique_ptr<AtLoomView> OutputCommands::AtTheLoom(AtLoomView::Laying laying) {
    auto view = std::make_unique<AtLoomView>(
        m_document.Design(), m_document.File(), m_document.FabricsOf(),
        CuttingPlanDialog::RememberedUnits(m_settings), &m_notice, &m_window,
        CuttingPlanDialog::RememberedOptions(m_settings, m_document.Loom()), laying);
    view->SetPaper(CuttingPlanDialog::RememberedPaper(m_settings));
    return view;
}

void OutputCommands::ShowAtTheLoom() {
    // One view at the loom: one open already is of the design as it was, and gives way to one of
    // the design as it is, which finds the pick under way kept beside the design.
    // One whose pick could not be saved stays, when the weaver keeps it open.
    if (auto* open = m_window.findChild<AtLoomView*>(QStringLiteral("AtTheLoom"));
        open && !open->close()) {
        open->raise();
        return;
    }
    AtLoomView* view = AtTheLoom(AtLoomView::Laying::OnAWorker).release();
    view->setAttribute(Qt::WA_DeleteOnClose);
    view->show();
    view->raise();
    view->activateWindow();
}

void OutputCommands::SaveBooklet() {
    std::filesystem::path suggested = m_document.File();
    suggested.replace_filename(suggested.stem().string() + " at the loom.pdf");
    QString path = m_dialogs.FileToSave(QStringLiteral("Save the loom booklet"),
                                        PathText(suggested), QStringLiteral("PDF files (*.pdf)"));
    if (path.isEmpty())
        return;
    if (!path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        path += QStringLiteral(".pdf");
    if (auto problem = AtTheLoom(AtLoomView::Laying::Now)->SaveBooklet(path); !problem)
        Said(QStringLiteral("The loom booklet"), path);
    else if (*problem != "stopped")
        m_notice.Tell("Loom booklet not saved", *problem);
}

void OutputCommands::PrintBooklet() {
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(CuttingPlanDialog::RememberedPaper(m_settings));
    if (!m_printers.Choose(printer, QStringLiteral("Print the loom booklet")))
        return;
    if (auto problem = AtTheLoom(AtLoomView::Laying::Now)->PrintBooklet(printer);
        problem && *problem != "stopped")
        m_notice.Tell("Loom booklet not printed", *problem);
}

void OutputCommands::FastPrint() {
    QPrinter printer(QPrinter::HighResolution);
    if (!m_printers.Choose(printer, QStringLiteral("Fast print")))
        return;
    m_showControls(false);
    m_canvas.Present();
    const QImage shown = m_canvas.grab().toImage();
    m_showControls(true);
    if (auto problem = PrintImage(printer, shown, LogicalDpi(m_window)))
        m_notice.Tell("Fast print", *problem);
}

std::optional<QString> OutputCommands::AskBitmapName(int x, int y) {
    const std::string answer =
        m_prompt.Ask({"SAVE TO DISK FILE", "Type file name (e.g., c:\\rugs\\rug #4)", "", x, y});
    // A cancel, or no name, saves nothing: a file named only ".BMP" is no one's wish.
    if (answer.empty())
        return std::nullopt;
    return QString::fromStdString(answer) + QStringLiteral(".BMP");
}

void OutputCommands::SaveWindowImage(const QImage& image, const QString& path) {
    if (auto problem = SaveBitmap(image, path))
        m_notice.Tell("Picture not saved",
                      "Could not write " + path.toStdString() + ": " + *problem);
    else
        Said(QStringLiteral("The picture"), path);
}

void OutputCommands::Said(const QString& what, const QString& path) {
    if (m_said)
        m_said(QStringLiteral("%1 is saved as %2").arg(what, QFileInfo(path).absoluteFilePath()));
}

void OutputCommands::SaveScreen() {
    const auto path = AskBitmapName(5000, 6200);
    if (path)
        SaveWindowImage(m_canvas.Snapshot(m_canvas.size()), *path);
}

void OutputCommands::SaveRugImage() {
    DrawingSurface& window = m_canvas.Surface();
    window.Clear();
    m_label2.hide();
    // The rug drawn 10000 twips high from (2000, 200) may reach past the window's edges: the
    // image grows to hold it, so that the picture saved holds the whole rug.
    RugDesign& design = m_document.Editing();
    const QSize rug = m_canvas.CoverTwips(RugFarCorner(design, kRugImagePlacement));
    DrawRug(design, window, kRugImagePlacement, false);
    m_showControls(false);
    const auto path = AskBitmapName(1, 6200);
    if (path)
        SaveWindowImage(m_canvas.Snapshot(m_canvas.size().expandedTo(rug)), *path);
    m_showControls(true);
    ShowDesign(design, window);
}

void OutputCommands::ExportPicture() {
    std::filesystem::path suggested = m_document.File();
    suggested.replace_extension(".png");
    ExportPictureDialog dialog(m_document.Editing(), m_dialogs, m_notice, PathText(suggested),
                               &m_window);
    // The picture is offered in the look the views show.
    dialog.SetLoom(m_document.Loom(), m_woven(), m_cloth());
    dialog.exec();
}

void OutputCommands::CuttingPlan() {
    // A design that cannot be drawn has no plan. Anything else is planned by the dialog on its
    // worker, the standard fabric tried where the remembered one is too narrow, and what keeps
    // it from a plan said there, for the fabric to be set.
    RugDesign design = m_document.Design();
    if (auto fault = TryDrawing(design)) {
        m_notice.Tell("Cutting plan", fault->text);
        return;
    }
    CuttingPlanDialog dialog(m_document.Design(), m_document.FabricsOf(), m_settings, m_printers,
                             m_notice, &m_window, m_document.Loom());
    dialog.exec();
}
