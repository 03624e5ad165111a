/*
 * Answers a table's questions from a shared plan, turning a strip into text only when its cell is
 * asked for. Show swaps plan and units together inside a model reset, so that a view drops what it
 * read from the old ones. The plan given must not be null, as the rows are counted from it
 * unchecked.
 */
#include "planstripsmodel.h"

void PlanStripsModel::Show(std::shared_ptr<const CuttingPlan> plan, PlanUnits units) {
    beginResetModel();
    m_plan = std::move(plan);
    m_units = units;
    endResetModel();
}

int PlanStripsModel::rowCount(const QModelIndex& parent) const {
    // The table is flat: a valid parent is a cell, and cells have no rows below them.
    return parent.isValid() ? 0 : static_cast<int>(m_plan->strips.size());
}

int PlanStripsModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : 3;
}

QVariant PlanStripsModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid())
        return {};
    const PlanStrip& strip = m_plan->strips[static_cast<std::size_t>(index.row())];
    switch (index.column()) {
    case 0:
        return index.row() + 1;
    case 1:
        return QString::fromStdString(PlanLength(strip.length, m_units));
    default: {
        QString starts;
        for (std::size_t b = 0; b < strip.colorStarts.size(); ++b) {
            const auto& [color, start] = strip.colorStarts[b];
            if (b > 0)
                starts += QStringLiteral(", ");
            // Start b belongs to band b of the plan, so bands must be at least as long as
            // colorStarts.
            starts += QString::fromStdString(ColorCalled(color, m_plan->bands[b].fabric) + " at " +
                                             PlanLength(start, m_units));
        }
        return starts;
    }
    }
}

QVariant PlanStripsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
        return {};
    static const char* const kHeaders[] = {"Strip", "Length", "Colors start at"};
    return QString::fromLatin1(kHeaders[section]);
}
