#pragma once

#include "editors/notice.h"
#include "engine/cuttingplan.h"
#include "engine/planreport.h"

#include <QDialog>

class PrinterChooser;
class QComboBox;
class QLabel;
class QSettings;

// The window of the cutting plan: the banner drawn to scale with the tables of bands and
// fabric, in inches or centimeters (the choice is remembered), with buttons to print it or save
// it as PDF or CSV.
class CuttingPlanDialog final : public QDialog {
    Q_OBJECT

public:
    CuttingPlanDialog(CuttingPlan plan, QSettings& settings, PrinterChooser& printers,
                      Notice& notice, QWidget* parent = nullptr);

    PlanUnits Units() const;
    void SetUnits(PlanUnits units);

    // Each gives nothing when done, or what went wrong (also told to the weaver).
    std::optional<std::string> SaveAsPdf(const QString& path);
    std::optional<std::string> SaveAsCsv(const QString& path);

private:
    void Redraw();
    void Print();
    void AskAndSave(const QString& filter, const QString& suffix, bool pdf);
    std::optional<std::string> Told(std::optional<std::string> problem, const QString& path);

    CuttingPlan m_plan;
    QSettings& m_settings;
    PrinterChooser& m_printers;
    Notice& m_notice;
    QComboBox* m_units = nullptr;
    QLabel* m_page = nullptr;
};
