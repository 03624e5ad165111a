#include "cuttingplandialog.h"

#include "output/planexport.h"
#include "printerchooser.h"
#include "twips.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QSettings>
#include <QVBoxLayout>

namespace {

const QString kUnitsKey = QStringLiteral("cuttingPlan/units");

} // namespace

CuttingPlanDialog::CuttingPlanDialog(CuttingPlan plan, QSettings& settings,
                                     PrinterChooser& printers, Notice& notice, QWidget* parent)
    : QDialog(parent), m_plan(std::move(plan)), m_settings(settings), m_printers(printers),
      m_notice(notice) {
    setWindowTitle(QStringLiteral("Cutting plan"));
    setObjectName(QStringLiteral("CuttingPlan"));

    m_units = new QComboBox(this);
    m_units->setObjectName(QStringLiteral("Units"));
    m_units->addItem(QStringLiteral("Inches"));
    m_units->addItem(QStringLiteral("Centimeters"));
    m_units->setCurrentIndex(m_settings.value(kUnitsKey).toString() == "cm" ? 1 : 0);
    connect(m_units, &QComboBox::currentIndexChanged, this, [this] {
        m_settings.setValue(kUnitsKey, Units() == PlanUnits::Centimeters ? "cm" : "in");
        Redraw();
    });

    m_page = new QLabel(this);
    m_page->setObjectName(QStringLiteral("Page"));
    auto* scroll = new QScrollArea(this);
    scroll->setWidget(m_page);
    scroll->setBackgroundRole(QPalette::Dark);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    auto add = [&](const QString& caption, const char* name, auto action) {
        QPushButton* button = buttons->addButton(caption, QDialogButtonBox::ActionRole);
        button->setObjectName(QString::fromLatin1(name));
        connect(button, &QPushButton::clicked, this, action);
    };
    add(QStringLiteral("Print..."), "Print", [this] { Print(); });
    add(QStringLiteral("Save as PDF..."), "SavePdf",
        [this] { AskAndSave(QStringLiteral("PDF files (*.pdf)"), QStringLiteral(".pdf"), true); });
    add(QStringLiteral("Save as CSV..."), "SaveCsv",
        [this] { AskAndSave(QStringLiteral("CSV files (*.csv)"), QStringLiteral(".csv"), false); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Units:"), this));
    top->addWidget(m_units);
    top->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(scroll, 1);
    layout->addWidget(buttons);
    resize(900, 800);
    Redraw();
}

PlanUnits CuttingPlanDialog::Units() const {
    return m_units->currentIndex() == 1 ? PlanUnits::Centimeters : PlanUnits::Inches;
}

void CuttingPlanDialog::SetUnits(PlanUnits units) {
    m_units->setCurrentIndex(units == PlanUnits::Centimeters ? 1 : 0);
}

void CuttingPlanDialog::Redraw() {
    const QImage page = PlanPageImage(m_plan, Units(), static_cast<int>(LogicalDpi(*this)));
    m_page->setPixmap(QPixmap::fromImage(page));
    m_page->resize(page.size());
}

std::optional<std::string> CuttingPlanDialog::Told(std::optional<std::string> problem,
                                                   const QString& path) {
    if (problem)
        m_notice.Tell("Cutting plan not saved",
                      "Could not write " + path.toStdString() + ": " + *problem);
    return problem;
}

std::optional<std::string> CuttingPlanDialog::SaveAsPdf(const QString& path) {
    return Told(SavePlanPdf(m_plan, Units(), path), path);
}

std::optional<std::string> CuttingPlanDialog::SaveAsCsv(const QString& path) {
    return Told(SavePlanCsv(m_plan, Units(), path), path);
}

void CuttingPlanDialog::AskAndSave(const QString& filter, const QString& suffix, bool pdf) {
    QString path = QFileDialog::getSaveFileName(this, windowTitle(),
                                                QStringLiteral("cutting plan") + suffix, filter);
    if (path.isEmpty())
        return;
    if (!path.endsWith(suffix, Qt::CaseInsensitive))
        path += suffix;
    if (pdf)
        SaveAsPdf(path);
    else
        SaveAsCsv(path);
}

void CuttingPlanDialog::Print() {
    QPrinter printer(QPrinter::HighResolution);
    if (!m_printers.Choose(printer, QStringLiteral("Print the cutting plan")))
        return;
    if (auto problem = PrintPlan(m_plan, Units(), printer))
        m_notice.Tell("Cutting plan", *problem);
}
