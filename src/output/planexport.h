#pragma once

#include "engine/plan/cuttingplan.h"
#include "engine/plan/planreport.h"

#include <QImage>
#include <QPageSize>
#include <QPrinter>
#include <QString>
#include <optional>
#include <string>

// The cutting plan's page on `paper` as an image at `dpi`, for the window to show. The page is
// laid out to fit Letter and A4 alike.
QImage PlanPageImage(const CuttingPlan& plan, PlanUnits units, int dpi, const QPageSize& paper);

// The plan's page written as a PDF file on `paper`, whole or not at all. Gives why it could not be
// written.
std::optional<std::string> SavePlanPdf(const CuttingPlan& plan, PlanUnits units,
                                       const QString& path, const QPageSize& paper);

// The plan's page sent to a printer. Gives what went wrong, if anything.
std::optional<std::string> PrintPlan(const CuttingPlan& plan, PlanUnits units, QPrinter& printer);

// The plan as CSV, written whole or not at all. Gives why it could not be written.
std::optional<std::string> SavePlanCsv(const CuttingPlan& plan, PlanUnits units,
                                       const QString& path);
