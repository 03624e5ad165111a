#pragma once

#include "drawingjob.h"
#include "editors/notice.h"
#include "engine/plan/cuttingplan.h"
#include "engine/plan/planreport.h"
#include "planstripsmodel.h"

#include <QDialog>
#include <QImage>
#include <QPageSize>
#include <memory>

class PrinterChooser;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QSettings;

// The window of the cutting plan: the banner drawn to scale with the tables of bands and fabric,
// and the list of strips, in inches or centimeters with yards or meters for what is bought; the
// fabric's width and the seam allowance can be set. Units, width and seam are remembered. Its
// buttons print the plan or save it as PDF or CSV. It fits a small screen: the plan scrolls, the
// buttons stay in view.
class CuttingPlanDialog final : public QDialog {
    Q_OBJECT

public:
    // The plan of `design`, its colors named after `fabrics`, its strips cut for the take-up of
    // `loom`; a design that has none (see MakeCuttingPlan) is not given to it.
    CuttingPlanDialog(const RugDesign& design, const Fabrics& fabrics, QSettings& settings,
                      PrinterChooser& printers, Notice& notice, QWidget* parent = nullptr,
                      const LoomSettings& loom = {});

    // The options the weaver set last (fabric, seam, join), or the defaults, with the loom's
    // take-up.
    static PlanOptions RememberedOptions(QSettings& settings, const LoomSettings& loom = {});
    // The units the weaver chose last: the plan's, which the loom's instructions follow too.
    static PlanUnits RememberedUnits(QSettings& settings);
    // The paper the weaver chose for every page written, or the locale's.
    static QPageSize RememberedPaper(QSettings& settings);

    PlanUnits Units() const;
    void SetUnits(PlanUnits units);
    // The fabric's width and the seam, in the units shown.
    void SetFabric(double width, double seam);
    // The plan for the options shown: one still being worked out is finished first.
    const CuttingPlan& Plan();

    // Each gives nothing when done, or what went wrong (also told to the weaver).
    std::optional<std::string> SaveAsPdf(const QString& path);
    std::optional<std::string> SaveAsCsv(const QString& path);

private:
    struct Planned {
        std::optional<CuttingPlan> plan;
        std::string problem;
        QImage page; // the plan's page, drawn with it
        // The options asked for planned nothing, and the loom's own stand in.
        bool onTheLoomsOwn = false;
    };
    // The plan for `options`, or for the loom's own when `orDefaults` and those plan nothing.
    static Planned PlanFor(const RugDesign& design, const Fabrics& fabrics,
                           const LoomSettings& loom, const PlanOptions& options, bool orDefaults);
    // Plans `options` on the worker, the newest winning.
    void Replan(const PlanOptions& options, bool orDefaults);
    void Take(Planned planned);
    // The plan's page drawn again (for other units or paper), and shown.
    void Redraw();
    void ShowPage(const QImage& page);
    void OptionsChanged();
    void ShowOptions();
    // The plan's options in the fields, quietly.
    void ShowFields();
    void Print();
    void AskAndSave(const QString& filter, const QString& suffix, bool pdf);
    std::optional<std::string> Told(std::optional<std::string> problem, const QString& path);

    // Copies: the plan is made anew from them whenever the fabric is set.
    const RugDesign m_design;
    const Fabrics m_fabrics;
    const LoomSettings m_loom;
    // Shared with the strips' table, which a plan of many thousand strips is not copied into.
    std::shared_ptr<const CuttingPlan> m_plan;
    QSettings& m_settings;
    PrinterChooser& m_printers;
    Notice& m_notice;
    QComboBox* m_units = nullptr;
    QComboBox* m_paper = nullptr;
    QDoubleSpinBox* m_width = nullptr;
    QDoubleSpinBox* m_seam = nullptr;
    QComboBox* m_join = nullptr;
    QLabel* m_problem = nullptr;
    QLabel* m_page = nullptr;
    QLabel* m_said = nullptr;
    PlanStripsModel* m_strips = nullptr;
    // The options asked for while their plan is worked out; the first ask falls back on the
    // loom's own options when the remembered ones plan nothing.
    std::optional<PlanOptions> m_asked;
    bool m_orDefaults = false;
    // Declared last, so that a worker still planning is stopped before the dialog goes.
    DrawingJob m_job{*this};
};
