/*
 * Shows a cutting plan as a drawn page and a table of strips, and plans again whenever its options
 * change. A changed field runs OptionsChanged, then Replan, which hands PlanFor to a worker; the
 * result comes back through Take, which stores the plan, remembers the options and shows the page.
 * m_asked holds the options from the asking until Take, so it also tells that a plan is
 * outstanding. Saving, printing and redrawing go through Plan, which finishes an outstanding plan
 * on the calling thread first. The paper is read from the settings, not from its list.
 */
#include "cuttingplandialog.h"

#include "output/paper.h"
#include "output/planexport.h"
#include "printerchooser.h"
#include "twips.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPixmap>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSettings>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <iterator>

namespace {

const QString kUnitsKey = QStringLiteral("cuttingPlan/units");
const QString kWidthKey = QStringLiteral("cuttingPlan/fabricWidthInches");
const QString kSeamKey = QStringLiteral("cuttingPlan/seamInches");
const QString kJoinKey = QStringLiteral("cuttingPlan/join");
// The paper of every page written: the plan's and the booklet's. Nothing for the locale's.
const QString kPaperKey = QStringLiteral("paper");
// In the order of the paper list's items, since the list's index picks the key to keep: index 1
// keeps "a4".
constexpr const char* kPaperKeys[] = {"", "a4", "letter"};

// The join methods in the order the list shows them, with the names the settings keep.
constexpr JoinMethod kJoins[] = {JoinMethod::Bias, JoinMethod::Overlap, JoinMethod::Slit};
// Runs parallel to kJoins: an entry added, removed or moved in one must be so in the other, as the
// loops below use one index for both.
constexpr const char* kJoinKeys[] = {"bias", "overlap", "slit"};

} // namespace

// Starts from the loom's defaults, so a setting that is missing leaves its default standing, and a
// join name that matches no key leaves the default join.
PlanOptions CuttingPlanDialog::RememberedOptions(QSettings& settings, const LoomSettings& loom) {
    PlanOptions options = PlanOptionsOn(loom);
    options.fabricWidth = settings.value(kWidthKey, options.fabricWidth).toDouble();
    options.seam = settings.value(kSeamKey, options.seam).toDouble();
    const QString join = settings.value(kJoinKey).toString();
    for (std::size_t i = 0; i < std::size(kJoins); ++i)
        if (join == QLatin1String(kJoinKeys[i]))
            options.join = kJoins[i];
    return options;
}

QPageSize CuttingPlanDialog::RememberedPaper(QSettings& settings) {
    return PaperNamed(settings.value(kPaperKey).toString().toStdString());
}

// Anything but "cm", a missing setting included, means inches.
PlanUnits CuttingPlanDialog::RememberedUnits(QSettings& settings) {
    return settings.value(kUnitsKey).toString() == "cm" ? PlanUnits::Centimeters
                                                        : PlanUnits::Inches;
}

CuttingPlanDialog::CuttingPlanDialog(const RugDesign& design, const Fabrics& fabrics,
                                     QSettings& settings, PrinterChooser& printers, Notice& notice,
                                     QWidget* parent, const LoomSettings& loom)
    : QDialog(parent), m_design(design), m_fabrics(fabrics), m_loom(loom), m_settings(settings),
      m_printers(printers), m_notice(notice) {
    setWindowTitle(QStringLiteral("Cutting plan"));
    setObjectName(QStringLiteral("CuttingPlan"));
    // The remembered options are shown at once; their plan, which a dense design takes a moment
    // over, comes from a worker.
    auto remembered = std::make_shared<CuttingPlan>();
    remembered->options = RememberedOptions(settings, loom);
    // m_plan is set from here on, as ShowFields reads its options before the first real plan has
    // come.
    m_plan = std::move(remembered);

    m_units = new QComboBox(this);
    m_units->setObjectName(QStringLiteral("Units"));
    m_units->setAccessibleName(QStringLiteral("Units"));
    m_units->addItem(QStringLiteral("Inches and yards"));
    m_units->addItem(QStringLiteral("Centimeters and meters"));
    // Set before the signal is connected: the handler would fill fields that do not exist yet.
    m_units->setCurrentIndex(RememberedUnits(m_settings) == PlanUnits::Centimeters ? 1 : 0);
    connect(m_units, &QComboBox::currentIndexChanged, this, [this] {
        // Units() already gives the new choice here. The fields are filled again before the page
        // is drawn, so both show the same options in the same units.
        m_settings.setValue(kUnitsKey, Units() == PlanUnits::Centimeters ? "cm" : "in");
        ShowOptions();
        Redraw();
    });
    m_paper = new QComboBox(this);
    m_paper->setObjectName(QStringLiteral("Paper"));
    m_paper->setAccessibleName(QStringLiteral("Paper"));
    m_paper->setToolTip(
        QStringLiteral("The paper the plan and the loom booklet are laid on, saved or printed"));
    m_paper->addItem(QStringLiteral("The system's (%1)").arg(LocalePaper().name()));
    m_paper->addItem(QStringLiteral("A4"));
    m_paper->addItem(QStringLiteral("Letter"));
    // A key that matches none of the known ones leaves the list on its first item, the system's
    // paper.
    const QString paper = m_settings.value(kPaperKey).toString();
    for (int i = 0; i < static_cast<int>(std::size(kPaperKeys)); ++i)
        if (paper == QLatin1String(kPaperKeys[i]))
            m_paper->setCurrentIndex(i);
    connect(m_paper, &QComboBox::currentIndexChanged, this, [this](int index) {
        // Kept before the redraw, which takes the paper from the settings.
        m_settings.setValue(kPaperKey, QLatin1String(kPaperKeys[index]));
        Redraw();
    });
    auto spin = [this](const char* name, const char* spoken) {
        auto* box = new QDoubleSpinBox(this);
        box->setObjectName(QString::fromLatin1(name));
        box->setAccessibleName(QString::fromLatin1(spoken));
        box->setToolTip(box->accessibleName());
        box->setDecimals(2);
        box->setRange(0, 100000);
        // With tracking off, a typed number counts once it is finished: typing 45 would otherwise
        // ask for a plan at width 4 on the way.
        box->setKeyboardTracking(false);
        connect(box, &QDoubleSpinBox::valueChanged, this, &CuttingPlanDialog::OptionsChanged);
        return box;
    };
    m_width = spin("FabricWidth", "Width of the fabric bought");
    m_seam = spin("Seam", "Seam allowance on each sewn edge");
    m_seam->setSingleStep(0.125);
    m_join = new QComboBox(this);
    m_join->setObjectName(QStringLiteral("Join"));
    m_join->setAccessibleName(QStringLiteral("How strips are joined"));
    m_join->setToolTip(QStringLiteral("Each join takes its own length of strip, which every strip "
                                      "is cut longer by"));
    // JoinMethodName takes whole options, so the defaults are given with only the join changed.
    // The items follow kJoins, which lets OptionsChanged turn the list's index back into a method.
    for (JoinMethod join : kJoins) {
        PlanOptions shown;
        shown.join = join;
        m_join->addItem(QString::fromStdString(JoinMethodName(shown)));
    }
    // Connected after the items are added, because the first one moves the index from -1 to 0 and
    // would already ask for a plan from fields not yet filled.
    connect(m_join, &QComboBox::currentIndexChanged, this, &CuttingPlanDialog::OptionsChanged);
    m_problem = new QLabel(this);
    m_problem->setStyleSheet(QStringLiteral("color: rgb(192, 0, 0);"));
    m_problem->setWordWrap(true);
    m_problem->hide();

    m_page = new QLabel(this);
    m_page->setObjectName(QStringLiteral("Page"));
    auto* scroll = new QScrollArea(this);
    scroll->setWidget(m_page);
    scroll->setBackgroundRole(QPalette::Dark);

    m_strips = new PlanStripsModel(this);
    auto* strips = new QTableView(this);
    strips->setObjectName(QStringLiteral("Strips"));
    strips->setAccessibleName(QStringLiteral("Strips in weaving order"));
    strips->setModel(m_strips);
    strips->horizontalHeader()->setStretchLastSection(true);
    strips->verticalHeader()->hide();
    strips->setEditTriggers(QAbstractItemView::NoEditTriggers);

    auto* tabs = new QTabWidget(this);
    tabs->addTab(scroll, QStringLiteral("Banner and fabric"));
    tabs->addTab(strips, QStringLiteral("Strips"));

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // Captures by reference, which holds because it is called only within the constructor; the
    // actions given to it outlive that and capture nothing but `this`.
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
    // Close has the reject role, so a click on it arrives as `rejected`.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Where the plan was saved, on a line of its own that is there from the start, so that
    // nothing moves when it is said.
    m_said = new QLabel(QStringLiteral(" "), this);
    m_said->setObjectName(QStringLiteral("Saved"));
    m_said->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Units:"), this));
    top->addWidget(m_units);
    top->addWidget(new QLabel(QStringLiteral("Paper:"), this));
    top->addWidget(m_paper);
    top->addStretch();
    // The fabric's options on a line of their own, so that a small screen holds the window.
    auto* fabric = new QHBoxLayout;
    fabric->addWidget(new QLabel(QStringLiteral("Fabric width:"), this));
    fabric->addWidget(m_width);
    fabric->addWidget(new QLabel(QStringLiteral("Seam:"), this));
    fabric->addWidget(m_seam);
    fabric->addWidget(new QLabel(QStringLiteral("Joins:"), this));
    fabric->addWidget(m_join);
    fabric->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(fabric);
    layout->addWidget(m_problem);
    layout->addWidget(tabs, 1);
    layout->addWidget(m_said);
    layout->addWidget(buttons);

    // As large as the plan wants, but never past the screen's room: the plan scrolls instead.
    QSize size(900, 800);
    // On a screen with 1280 by 720 available, the bound is 1240 by 640 and the window opens at 900
    // by 640.
    if (const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableSize() - QSize(40, 80));
    resize(size);
    // ShowFields sets the fields quietly and so asks for no plan; the first one is asked for by
    // hand. It alone may fall back on the loom's own options, should the remembered ones plan
    // nothing.
    ShowFields();
    Replan(m_plan->options, true);
}

PlanUnits CuttingPlanDialog::Units() const {
    return m_units->currentIndex() == 1 ? PlanUnits::Centimeters : PlanUnits::Inches;
}

void CuttingPlanDialog::SetUnits(PlanUnits units) {
    m_units->setCurrentIndex(units == PlanUnits::Centimeters ? 1 : 0);
}

// The width is set quietly, or it would be planned with the old seam. The seam's own signal comes
// only if its value changes, so OptionsChanged is called in any case; when both happen, the second
// ask replaces the first with the same options.
void CuttingPlanDialog::SetFabric(double width, double seam) {
    {
        const QSignalBlocker quiet(m_width);
        m_width->setValue(width);
    }
    m_seam->setValue(seam);
    OptionsChanged();
}

void CuttingPlanDialog::ShowOptions() {
    // The options asked for last, planned, before the units they are shown in change.
    Plan();
    ShowFields();
}

// Fills the fields from m_plan, the last plan that succeeded. The signals are blocked because each
// value set would otherwise run OptionsChanged and read back fields only half filled. The boxes
// round to two decimals, so a change of units converts the plan's own values rather than the
// numbers shown.
void CuttingPlanDialog::ShowFields() {
    const QSignalBlocker quietWidth(m_width);
    const QSignalBlocker quietSeam(m_seam);
    const QString unit =
        Units() == PlanUnits::Centimeters ? QStringLiteral(" cm") : QStringLiteral(" in");
    m_width->setSuffix(unit);
    m_seam->setSuffix(unit);
    {
        // First, so that a fabric set below is planned with the join shown.
        const QSignalBlocker quiet(m_join);
        for (std::size_t i = 0; i < std::size(kJoins); ++i)
            if (kJoins[i] == m_plan->options.join)
                m_join->setCurrentIndex(static_cast<int>(i));
    }
    m_width->setValue(InUnits(m_plan->options.fabricWidth, Units()));
    m_seam->setValue(InUnits(m_plan->options.seam, Units()));
}

void CuttingPlanDialog::OptionsChanged() {
    // Starts from the loom's options, so that whatever has no field here still follows the loom.
    PlanOptions options = PlanOptionsOn(m_loom);
    options.fabricWidth = FromUnits(m_width->value(), Units());
    options.seam = FromUnits(m_seam->value(), Units());
    // A list with nothing selected gives -1, which is taken as the first join instead of indexing
    // before the array.
    options.join = kJoins[std::max(0, m_join->currentIndex())];
    Replan(options, false);
}

// Static, with everything passed in, because it runs both on the worker and, through Plan, on the
// calling thread: it must not touch the dialog's members or widgets.
CuttingPlanDialog::Planned CuttingPlanDialog::PlanFor(const RugDesign& design,
                                                      const Fabrics& fabrics,
                                                      const LoomSettings& loom,
                                                      const PlanOptions& options, bool orDefaults) {
    Planned planned;
    planned.plan = MakeCuttingPlan(design, options, planned.problem, fabrics);
    if (!planned.plan && orDefaults) {
        planned.plan = MakeCuttingPlan(design, PlanOptionsOn(loom), planned.problem, fabrics);
        // Set even if the loom's own options plan nothing either; Take looks at the plan before
        // this flag.
        planned.onTheLoomsOwn = true;
    }
    return planned;
}

void CuttingPlanDialog::Replan(const PlanOptions& options, bool orDefaults) {
    // Take needs these options to know what was planned, so they are set before the job can
    // deliver.
    m_asked = options;
    m_orDefaults = orDefaults;
    // A dense design takes a moment to plan: on a worker, the newest options winning, so that a
    // spin box stepped through many values never holds the window up. The page is drawn there
    // too.
    m_job.Restart();
    // The captures are evaluated here, before the worker starts: it gets copies of the design,
    // units, resolution and paper, and reads no widget or settings itself.
    m_job.Run(
        [design = m_design, options, orDefaults, fabrics = m_fabrics, loom = m_loom,
         units = Units(), dpi = static_cast<int>(LogicalDpi(*this)),
         paper = RememberedPaper(m_settings)](const DrawingStop& stop) -> std::optional<Planned> {
            if (stop.Requested())
                return std::nullopt;
            Planned planned = PlanFor(design, fabrics, loom, options, orDefaults);
            // Asked again between the two slow steps, so that a job already replaced skips the
            // drawing. A plan without a page is still complete: Take draws the page itself.
            if (planned.plan && !stop.Requested())
                planned.page = PlanPageImage(*planned.plan, units, dpi, paper);
            return planned;
        },
        [this](Planned planned) { Take(std::move(planned)); });
}

// Blocks until the outstanding plan is made. If its options plan nothing, Take reports the problem
// and the plan returned is the previous one. The reference holds only until Take next replaces
// m_plan, so callers should use it at once and not keep it.
const CuttingPlan& CuttingPlanDialog::Plan() {
    if (m_asked) {
        // Stopped first, or the worker's result could reach Take a second time, when m_asked is
        // already empty.
        m_job.Stop();
        Take(PlanFor(m_design, m_fabrics, m_loom, *m_asked, m_orDefaults));
    }
    return *m_plan;
}

// Needs m_asked to be set, and runs once for each ask.
void CuttingPlanDialog::Take(Planned planned) {
    const PlanOptions options = *m_asked;
    // Cleared before anything is drawn: Redraw calls Plan, which with m_asked still set would plan
    // and come back here without end.
    m_asked.reset();
    m_problem->setText(QString::fromStdString(planned.problem));
    m_problem->setVisible(!planned.plan);
    // The last good plan stays on show beneath the problem, and the options that failed are not
    // remembered.
    if (!planned.plan)
        return;
    // A new object rather than a change to the old one, since the strips' table may still hold the
    // old one through its shared pointer.
    m_plan = std::make_shared<const CuttingPlan>(std::move(*planned.plan));
    if (planned.onTheLoomsOwn) {
        // The remembered options planned nothing and the loom's own stand in: they are shown,
        // and the weaver's are kept for a design they fit.
        ShowFields();
    } else {
        m_settings.setValue(kWidthKey, options.fabricWidth);
        m_settings.setValue(kSeamKey, options.seam);
        for (std::size_t i = 0; i < std::size(kJoins); ++i)
            if (kJoins[i] == options.join)
                m_settings.setValue(kJoinKey, QLatin1String(kJoinKeys[i]));
    }
    // No page comes with a plan made by Plan, nor with one whose drawing was skipped on the
    // worker.
    if (planned.page.isNull())
        Redraw();
    else
        ShowPage(planned.page);
}

void CuttingPlanDialog::Redraw() {
    // A plan still being worked out would bring a page on the paper or in the units before.
    Plan();
    ShowPage(PlanPageImage(*m_plan, Units(), static_cast<int>(LogicalDpi(*this)),
                           RememberedPaper(m_settings)));
}

// The page and the strips' table change together here, so they show the same plan in the same
// units.
void CuttingPlanDialog::ShowPage(const QImage& page) {
    m_page->setPixmap(QPixmap::fromImage(page));
    // The scroll area leaves its widget's size alone, so the label is fitted to the page by hand;
    // otherwise a larger page would be cut off.
    m_page->resize(page.size());
    m_strips->Show(m_plan, Units());
}

// Tells the outcome and hands the problem back unchanged, so that SaveAsPdf and SaveAsCsv can
// return it. A failure goes to the notice, a success to the line above the buttons, with a
// relative path made absolute.
std::optional<std::string> CuttingPlanDialog::Told(std::optional<std::string> problem,
                                                   const QString& path) {
    if (problem)
        m_notice.Tell("Cutting plan not saved",
                      "Could not write " + path.toStdString() + ": " + *problem);
    else
        m_said->setText(
            QStringLiteral("The plan is saved as %1").arg(QFileInfo(path).absoluteFilePath()));
    return problem;
}

std::optional<std::string> CuttingPlanDialog::SaveAsPdf(const QString& path) {
    return Told(SavePlanPdf(Plan(), Units(), path, RememberedPaper(m_settings)), path);
}

std::optional<std::string> CuttingPlanDialog::SaveAsCsv(const QString& path) {
    return Told(SavePlanCsv(Plan(), Units(), path), path);
}

void CuttingPlanDialog::AskAndSave(const QString& filter, const QString& suffix, bool pdf) {
    QString path = QFileDialog::getSaveFileName(this, windowTitle(),
                                                QStringLiteral("cutting plan") + suffix, filter);
    // Empty when the weaver cancels.
    if (path.isEmpty())
        return;
    // A name typed as "rug" becomes "rug.pdf", while "rug.PDF" is kept as it is.
    if (!path.endsWith(suffix, Qt::CaseInsensitive))
        path += suffix;
    if (pdf)
        SaveAsPdf(path);
    else
        SaveAsCsv(path);
}

void CuttingPlanDialog::Print() {
    QPrinter printer(QPrinter::HighResolution);
    // Set before the chooser, so that it is handed a printer already on the remembered paper; the
    // plan is then printed with the printer as the chooser left it.
    printer.setPageSize(RememberedPaper(m_settings));
    if (!m_printers.Choose(printer, QStringLiteral("Print the cutting plan")))
        return;
    if (auto problem = PrintPlan(Plan(), Units(), printer))
        m_notice.Tell("Cutting plan", *problem);
}
