#pragma once

#include "engine/plan/cuttingplan.h"
#include "engine/plan/planreport.h"

#include <QAbstractTableModel>
#include <memory>

// The cutting plan's strips in weaving order, for a table: each strip's number, length and where
// its colors start. Rows are written when the table shows them, so that a plan of thousands of
// strips is shown at once.
class PlanStripsModel final : public QAbstractTableModel {
    Q_OBJECT

public:
    using QAbstractTableModel::QAbstractTableModel;

    void Show(std::shared_ptr<const CuttingPlan> plan, PlanUnits units);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    std::shared_ptr<const CuttingPlan> m_plan = std::make_shared<const CuttingPlan>();
    PlanUnits m_units = PlanUnits::Inches;
};
