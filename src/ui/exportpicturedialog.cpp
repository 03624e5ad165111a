/*
 * Gathers what to draw, where to write it and how finely, then draws the picture on a worker and
 * reports the outcome. The setters fill the same fields the weaver uses and Export reads them
 * back, so a preset and a hand-made choice take one path. The file's ending decides the kind of
 * picture, and File() is the one place where a missing ending is supplied, so the resolution box
 * and the export judge the same name. An empty result from Export means success and closes the
 * dialog when its button was pressed.
 */
#include "exportpicturedialog.h"

#include "engine/trace/repeatschedule.h"
#include "longwork.h"
#include "standarddialogs.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

namespace {

// The endings here, those named in Export's refusal and the raster kinds below have to agree when
// a kind is added.
const QString kPictureFilters = QStringLiteral(
    "PNG picture (*.png);;SVG drawing (*.svg);;PDF document (*.pdf);;BMP picture (*.bmp)");

bool IsRasterKind(const QString& kind) {
    return kind == QStringLiteral("png") || kind == QStringLiteral("bmp");
}

} // namespace

ExportPictureDialog::ExportPictureDialog(RugDesign& design, StandardDialogs& dialogs,
                                         Notice& notice, const QString& suggested, QWidget* parent)
    : QDialog(parent), m_design(design), m_dialogs(dialogs), m_notice(notice) {
    setWindowTitle(QStringLiteral("Export picture"));
    setObjectName(QStringLiteral("ExportPicture"));

    // The order of these entries is a contract: SetView, SetLoom and Export work with the index, 0
    // for the design view, 1 for the flat rug, 2 for the woven face and 3 for face and back.
    m_view = new QComboBox(this);
    m_view->setObjectName(QStringLiteral("PictureOf"));
    m_view->addItem(QStringLiteral("The design view"));
    m_view->addItem(QStringLiteral("The rug alone"));
    m_view->addItem(QStringLiteral("The rug alone, woven (PNG or BMP)"));
    m_view->addItem(QStringLiteral("The rug woven, face and back (PNG or BMP)"));
    m_view->setAccessibleName(QStringLiteral("Picture of"));

    m_file = new QLineEdit(suggested, this);
    m_file->setObjectName(QStringLiteral("PictureFile"));
    m_file->setAccessibleName(QStringLiteral("Picture file"));
    m_file->setMinimumWidth(320);
    auto* choose = new QPushButton(QStringLiteral("Choose..."), this);
    choose->setObjectName(QStringLiteral("ChoosePictureFile"));
    choose->setAccessibleName(QStringLiteral("Choose the picture file"));
    connect(choose, &QPushButton::clicked, this, &ExportPictureDialog::ChooseFile);
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(m_file, 1);
    fileRow->addWidget(choose);

    m_dpi = new QSpinBox(this);
    m_dpi->setObjectName(QStringLiteral("Resolution"));
    m_dpi->setAccessibleName(QStringLiteral("Resolution in dots per inch"));
    m_dpi->setRange(24, 1200);
    m_dpi->setValue(300);
    m_dpi->setSuffix(QStringLiteral(" dpi"));
    // Connected after the field got its suggested name, so that name sends no signal; the call at
    // the constructor's end sets the resolution box for it.
    connect(m_file, &QLineEdit::textChanged, this, &ExportPictureDialog::ShowResolutionUse);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Picture of:"), m_view);
    form->addRow(QStringLiteral("File:"), fileRow);
    form->addRow(QStringLiteral("Resolution:"), m_dpi);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    buttons->addButton(QStringLiteral("Export"), QDialogButtonBox::AcceptRole)
        ->setObjectName(QStringLiteral("Export"));
    // Any reason given back, "kept" included, leaves the dialog open with its fields as they were.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        if (!Export())
            accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    ShowResolutionUse();
}

// Without `woven` the picture chosen so far stays. SetView sets index 0 or 1, so calling it after
// this takes back a woven choice.
void ExportPictureDialog::SetLoom(const LoomSettings& loom, bool woven,
                                  std::shared_ptr<const ClothPictures> pictures) {
    m_loom = loom;
    m_pictures = std::move(pictures);
    if (woven)
        m_view->setCurrentIndex(2);
}

void ExportPictureDialog::SetFile(const QString& file) {
    m_file->setText(file);
}

void ExportPictureDialog::SetView(RenderView view) {
    m_view->setCurrentIndex(view == RenderView::Rug ? 1 : 0);
}

void ExportPictureDialog::SetResolution(int dpi) {
    m_dpi->setValue(dpi);
}

// The dialog starts from the completed name, "rug.png" for a typed "rug". An empty answer means it
// was cancelled, and the field keeps its text.
void ExportPictureDialog::ChooseFile() {
    const QString file = m_dialogs.FileToSave(windowTitle(), File(), kPictureFilters);
    if (!file.isEmpty())
        m_file->setText(file);
}

// "rug" becomes "rug.png", while "rug.v2" has the ending "v2" and stays as it is for Export to
// judge. An empty field stays empty, so that Export can say no file is named instead of writing to
// ".png".
QString ExportPictureDialog::File() const {
    const QString file = m_file->text().trimmed();
    if (!file.isEmpty() && QFileInfo(file).suffix().isEmpty())
        return file + QStringLiteral(".png");
    return file;
}

// The ending is compared in lower case, so "RUG.PNG" counts as a raster picture. A name without an
// ending counts as PNG through File(), and an empty one leaves the box disabled.
void ExportPictureDialog::ShowResolutionUse() {
    // Drawings and documents scale without loss: a resolution means nothing to them.
    m_dpi->setEnabled(IsRasterKind(QFileInfo(File()).suffix().toLower()));
}

// The checks run from the name to the disk, so the weaver is asked about replacing a file only
// when its name could be used. A file kept returns at once, past the message for failures, since
// the weaver has just decided it.
std::optional<std::string> ExportPictureDialog::Export() {
    const QString file = File();
    std::optional<std::string> problem;
    if (file.isEmpty())
        problem = "No file is named.";
    else if (!IsPictureKind(QFileInfo(file).suffix().toLower()))
        problem = "The file's name must end in .png, .svg, .pdf or .bmp.";
    else if (QFileInfo(file).isFile() &&
             !m_notice.Confirm("Replace picture?",
                               file.toStdString() + " is there already.\n\nReplace it with this "
                                                    "picture?",
                               "Replace it", "Keep it"))
        // The dialog stays open for another name.
        return std::string("kept");
    else {
        // A copy is drawn on a worker, so that the weaver can stop a large picture.
        const int of = m_view->currentIndex();
        // Entries 2 and 3 also give Rug here, but the woven branch does not use `view`; it tells
        // them apart by `of == 3`, which asks for the back as well.
        const RenderView view = of == 0 ? RenderView::Design : RenderView::Rug;
        // The pick count gives RunLongWork the size of the whole job.
        const double picks = PickCount(ReadRugNumbers(m_design));
        // The worker gets its own copy of the design, the loom and the field values, and a share
        // in the fabrics' pictures, so it reads neither widgets nor the dialog's members from its
        // thread. `stop` is handed on to the drawing so it can end early.
        problem =
            RunLongWork(this, QStringLiteral("Exporting the picture"), picks,
                        [design = m_design, view, file, dpi = m_dpi->value(), of, loom = m_loom,
                         pictures = m_pictures](const DrawingStop& stop) mutable {
                            if (of >= 2)
                                return RenderWovenRugToFile(design, loom, file, dpi, &stop,
                                                            pictures.get(), of == 3);
                            return RenderDesignToFile(design, view, file, dpi, &stop);
                        });
    }
    if (problem) {
        m_notice.Tell("Picture not saved", file.toStdString() + ": " + *problem);
        return problem;
    }
    m_notice.Inform("Picture saved", "The picture was written to " +
                                         QFileInfo(file).absoluteFilePath().toStdString() + ".");
    return std::nullopt;
}
