#pragma once

#include "drawingjob.h"
#include "engine/looks/variations.h"
#include "engine/trace/drawrug.h"
#include "output/wovenimage.h"

#include <QThread>
#include <QWidget>
#include <array>
#include <memory>
#include <optional>
#include <vector>

class NumberBox;
class QToolButton;

// Pooling variations around the design: fifteen small rugs, the shwoosh in five steps across and
// the ratio in three down, each labelled with its values and with its summary in its tooltip; one
// that cannot be drawn says why. The steps can be changed. The rugs are drawn on a worker, and a
// newer design stops the drawing of the older. Clicking a rug asks for it with adopted().
class VariationsGrid final : public QWidget {
    Q_OBJECT

public:
    explicit VariationsGrid(QWidget* parent = nullptr);
    ~VariationsGrid() override;

    // Draws the variations of the design (a copy of it).
    void Show(const RugDesign& design);

    bool IsDrawing() const { return m_pending > 0; }

    // Another design is open: the steps follow it afresh, and the grid stands around it.
    void FollowNewDesign();

    // Draws the variations flat or as cloth woven on `loom`.
    void SetStyle(RugStyle style, const LoomSettings& loom);

    // Stands the grid around a shwoosh and ratio, while the design stays as it is.
    void CentreOn(double shwoosh, double ratio);

    // The variations shown, row by row.
    const std::vector<Variation>& Shown() const { return m_variations; }

signals:
    void adopted(double shwoosh, double ratio);
    void drawn();

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Labels the cells for the design, and draws their rugs when the grid is shown.
    void Redraw();
    void DrawCells();

    static constexpr int kCount = kVariationColumns * kVariationRows;
    RugDesign m_design;
    RugStyle m_style = RugStyle::Flat;
    LoomSettings m_loom;
    NumberBox* m_shwooshStep = nullptr;
    NumberBox* m_ratioStep = nullptr;
    std::array<QToolButton*, kCount> m_cells{};
    std::vector<Variation> m_variations;
    int m_pending = 0;
    // The cells' rugs are not yet drawn for the variations labelled.
    bool m_stale = false;
    VariationsCentre m_centre;
    // Where the grid stood when a variation was adopted, and the values adopted: it stays there
    // while the design has them.
    std::optional<VariationsCentre> m_stillAt;
    VariationsCentre m_adopted;
    bool m_stepsSet = false;
    // The variations are independent: drawn on every core.
    DrawingJob m_job{*this, QThread::idealThreadCount()};
};
