/*
 * Shows variations of a design as buttons in a grid, under two boxes that set the steps between
 * them. Redraw works out the centre and the variations and labels the buttons at once; DrawCells
 * draws their pictures through m_job, and Redraw calls it only while the grid is visible. A click
 * emits adopted with the variation's values, and if Show then gets a design with those values the
 * grid keeps its centre. A design with other values lets the centre go, and it is worked out anew.
 */
#include "variationsgrid.h"

#include "numberbox.h"
#include "output/rugviewimage.h"
#include "twips.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr QSize kThumbnail(96, 120); // logical pixels
// How much wider than its picture a cell's label may be.
constexpr int kLabelRoom = 24;

// A variation's picture as its worker drew it, with its summary or why it cannot be drawn.
struct CellDrawn {
    QImage picture;
    QString tip;
    bool canBeDrawn = true;
};

} // namespace

VariationsGrid::VariationsGrid(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    auto* steps = new QHBoxLayout;
    steps->addWidget(new QLabel(QStringLiteral("Variations: shwoosh step"), this));
    m_shwooshStep = new NumberBox(0, 1e6, 0.5, this);
    m_shwooshStep->setAccessibleName(QStringLiteral("Edit shwoosh step of the variations"));
    m_shwooshStep->setToolTip(QStringLiteral(
        "How far apart the variations' shwooshes are, in percent; click a variation to take it"));
    steps->addWidget(m_shwooshStep);
    steps->addWidget(new QLabel(QStringLiteral("ratio step"), this));
    m_ratioStep = new NumberBox(0, 1e6, 0.01, this);
    m_ratioStep->setAccessibleName(QStringLiteral("Edit ratio step of the variations"));
    m_ratioStep->setToolTip(QStringLiteral(
        "How far apart the variations' repeat ratios are; click a variation to take it"));
    steps->addWidget(m_ratioStep);
    steps->addStretch(1);
    layout->addLayout(steps);

    auto* grid = new QGridLayout;
    for (int i = 0; i < kCount; ++i) {
        auto* cell = new QToolButton(this);
        cell->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        cell->setIconSize(kThumbnail);
        cell->setAutoRaise(true);
        cell->setFocusPolicy(Qt::StrongFocus);
        connect(cell, &QToolButton::clicked, this, [this, i] {
            // The buttons are made once, while m_variations is made anew by each Redraw; a button
            // past its end does nothing.
            if (static_cast<std::size_t>(i) >= m_variations.size())
                return;
            // The grid stays where it is while the weaver tries its cells: none moves under
            // the pointer.
            const Variation& v = m_variations[i];
            // Noted before the signal goes out: a slot that answers by calling Show needs both in
            // place, or the grid would move.
            m_stillAt = m_centre;
            m_adopted = {v.shwoosh, v.ratio};
            emit adopted(v.shwoosh, v.ratio);
        });
        grid->addWidget(cell, i / kVariationColumns, i % kVariationColumns);
        m_cells[i] = cell;
    }
    layout->addLayout(grid);
    layout->addStretch(1);
    for (NumberBox* step : {m_shwooshStep, m_ratioStep})
        connect(step, &QDoubleSpinBox::valueChanged, this, [this] { Redraw(); });
}

VariationsGrid::~VariationsGrid() = default;

void VariationsGrid::Show(const RugDesign& design) {
    m_design = design;
    if (!m_stepsSet) {
        // The steps start where they follow the design; then they are the weaver's.
        const VariationSteps steps = DefaultVariationSteps(design);
        // Without the blockers each setValue could run Redraw through valueChanged, before the
        // centre is settled below. They last to the end of this block.
        const QSignalBlocker quietShwoosh(m_shwooshStep);
        const QSignalBlocker quietRatio(m_ratioStep);
        m_shwooshStep->setValue(steps.shwoosh);
        m_ratioStep->setValue(steps.ratio);
        m_stepsSet = true;
    }
    // Both values must match those noted by the click or by CentreOn. After a click on a shwoosh
    // of 12 the centre holds; an edit to 13 then releases it.
    const bool adopted = m_stillAt && design.Shwoosh == DesignValue::Number(m_adopted.shwoosh) &&
                         design.RepeatRatio == DesignValue::Number(m_adopted.ratio);
    if (!adopted)
        m_stillAt.reset();
    Redraw();
}

void VariationsGrid::SetStyle(RugStyle style, const LoomSettings& loom) {
    if (style == m_style && loom == m_loom)
        return;
    m_style = style;
    m_loom = loom;
    Redraw();
}

void VariationsGrid::CentreOn(double shwoosh, double ratio) {
    m_stillAt = VariationsCentre{shwoosh, ratio};
    // The design's present values are noted as if adopted, so that a later Show with the same
    // values keeps the centre given here.
    m_adopted = {m_design.Shwoosh.ToNumber().value_or(0),
                 m_design.RepeatRatio.ToNumber().value_or(0)};
    Redraw();
}

void VariationsGrid::FollowNewDesign() {
    // Nothing is redrawn here: the next Show sets the steps from its design and works out the
    // centre from it.
    m_stepsSet = false;
    m_stillAt.reset();
}

void VariationsGrid::Redraw() {
    // Earlier drawings are given up first: a result knows its cell only by index and counts down
    // m_pending, so one from an older round would land on the wrong variation.
    m_job.Restart();
    const VariationSteps steps{m_shwooshStep->value(), m_ratioStep->value()};
    m_centre = m_stillAt ? *m_stillAt : CentreFor(m_design, steps);
    m_variations = Variations(m_design, steps, m_centre);
    m_pending = 0;
    for (std::size_t i = 0; i < m_variations.size(); ++i) {
        const Variation& v = m_variations[i];
        QToolButton* cell = m_cells[i];
        const QString label = QString::fromStdString(v.label);
        // The label on two lines, the shwoosh over the ratio, so that each fits its cell; a line
        // still too long is cut, and is whole in the tooltip and the accessible name.
        QStringList lines = label.split(QStringLiteral(", "));
        // Each line may take 96 + 24 = 120 logical pixels; a label without the separator stays on
        // one line.
        for (QString& line : lines)
            line = cell->fontMetrics().elidedText(line, Qt::ElideRight,
                                                  kThumbnail.width() + kLabelRoom);
        cell->setText(lines.join(QLatin1Char('\n')));
        // Stands until the cell's picture arrives with the rug's summary, which replaces it.
        cell->setToolTip(label);
        cell->setAccessibleName(v.current ? QStringLiteral("This design, ") + label
                                          : QStringLiteral("Adopt variation ") + label);
        // Set on every cell of the round, because the buttons are reused and the current variation
        // may now be in another one.
        cell->setStyleSheet(v.current ? QStringLiteral("QToolButton { border: 2px solid "
                                                       "palette(highlight); }")
                                      : QString());
    }
    // The rugs themselves are drawn when the grid is shown: a hidden tab's rugs would only hold
    // up the window's start and each change of the design.
    m_stale = true;
    // While the grid is hidden m_stale stays set, and showEvent draws then; several changes made
    // meanwhile cost one drawing.
    if (isVisible())
        DrawCells();
}

void VariationsGrid::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (m_stale)
        DrawCells();
}

void VariationsGrid::DrawCells() {
    m_stale = false;
    // Set in full before the first Run; each picture that arrives takes one off, and the last of
    // them emits drawn.
    m_pending = static_cast<int>(m_variations.size());
    const double dpi = LogicalDpi(*this);
    const double ratio = devicePixelRatioF();
    for (std::size_t i = 0; i < m_variations.size(); ++i) {
        RugDesign varied = VariedDesign(m_design, m_variations[i]);
        // The design is varied and prepared here, before the job; the worker only draws. Each cell
        // has its own rug, shared with nobody once it is moved into the lambda.
        auto rug = std::make_shared<const PreparedRug>(PrepareRug(varied));
        // Worked out before the lambda, whose captures move the rug away.
        const RugViewFrame frame = ThumbnailFrame(*rug, kThumbnail, ratio, dpi);
        m_job.Run(
            [varied = std::move(varied), rug = std::move(rug), frame, style = m_style,
             loom = m_loom](const DrawingStop& stop) -> std::optional<CellDrawn> {
                RugViewSummary summary;
                auto picture = DrawRugStyleImage(style, varied, *rug, frame, loom, &stop, &summary);
                // Without a picture there is no CellDrawn for the callback below, so the cell
                // keeps what it shows.
                if (!picture)
                    return std::nullopt;
                CellDrawn drawn{std::move(*picture), {}, !summary.cannotDraw};
                for (const std::string& line : summary.lines)
                    drawn.tip += (drawn.tip.isEmpty() ? QString() : QStringLiteral("\n")) +
                                 QString::fromStdString(line);
                return drawn;
            },
            [this, i](const CellDrawn& cellDrawn) {
                QToolButton* cell = m_cells[i];
                cell->setIcon(QIcon(QPixmap::fromImage(cellDrawn.picture)));
                cell->setToolTip(cellDrawn.tip);
                // A variation that cannot be drawn cannot be clicked either, and its tooltip holds
                // the summary's lines. The state is set both ways because a later round may put a
                // drawable one in the same button.
                cell->setEnabled(cellDrawn.canBeDrawn);
                if (--m_pending == 0)
                    emit drawn();
            });
    }
}
