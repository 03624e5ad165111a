#include "variations.h"

#include "engine/looks/lookvalues.h"
#include "engine/trace/drawrug.h"
#include "engine/trace/everycore.h"
#include "engine/trace/picktrace.h"

#include <algorithm>
#include <cmath>

namespace {

// The number as the weaver writes it: "4", "0.95".
std::string Plain(double value) {
    return DesignValue::Number(value).PlainForm();
}

constexpr float kCellMargin = 120; // twips between a cell's edge and its rug

} // namespace

namespace {

// The value to two significant digits.
double TwoDigits(double value) {
    const double unit = std::pow(10.0, std::floor(std::log10(value)) - 1);
    return std::round(value / unit) * unit;
}

constexpr int kMiddleColumn = kVariationColumns / 2;
constexpr int kMiddleRow = kVariationRows / 2;

} // namespace

VariationSteps DefaultVariationSteps(const RugDesign& design) {
    VariationSteps steps;
    steps.shwoosh = 0.5;
    const double ratio = design.RepeatRatio.ToNumber().value_or(0);
    if (std::isfinite(ratio) && ratio > 0)
        steps.ratio = TwoDigits(ratio / 200);
    return steps;
}

VariationsCentre CentreFor(const RugDesign& design, const VariationSteps& steps) {
    const VariationsCentre own{design.Shwoosh.ToNumber().value_or(0),
                               design.RepeatRatio.ToNumber().value_or(0)};
    // A lower shwoosh shrinks the repeats sooner: the leftmost column is the first that cannot
    // be drawn. The grid moves left by whole steps, the design at most in its first column.
    for (int shift = 0; shift < kMiddleColumn; ++shift) {
        const VariationsCentre centre{own.shwoosh + shift * steps.shwoosh, own.ratio};
        bool drawable = true;
        for (const Variation& v : Variations(design, steps, centre))
            if (v.column == 0 && TryDrawing(VariedDesign(design, v)))
                drawable = false;
        if (drawable)
            return centre;
    }
    return {own.shwoosh + kMiddleColumn * steps.shwoosh, own.ratio};
}

std::vector<Variation> Variations(const RugDesign& design, const VariationSteps& steps,
                                  const VariationsCentre& centre) {
    const double shwoosh = design.Shwoosh.ToNumber().value_or(0);
    const double ratio = design.RepeatRatio.ToNumber().value_or(0);
    std::vector<Variation> variations;
    for (int row = 0; row < kVariationRows; ++row)
        for (int column = 0; column < kVariationColumns; ++column) {
            Variation v;
            v.column = column;
            v.row = row;
            v.shwoosh = centre.shwoosh + (column - kMiddleColumn) * steps.shwoosh;
            v.ratio = centre.ratio + (row - kMiddleRow) * steps.ratio;
            v.label = "shwoosh " + Plain(v.shwoosh) + ", ratio " + Plain(v.ratio);
            v.current = Plain(v.shwoosh) == Plain(shwoosh) && Plain(v.ratio) == Plain(ratio);
            variations.push_back(std::move(v));
        }
    return variations;
}

std::vector<Variation> Variations(const RugDesign& design, const VariationSteps& steps) {
    return Variations(design, steps, CentreFor(design, steps));
}

bool VariationsAreFinite(const RugDesign& design, const VariationSteps& steps) {
    // Every cell the grid can show, wherever CentreFor puts it.
    const double shwoosh = design.Shwoosh.ToNumber().value_or(0);
    const double ratio = design.RepeatRatio.ToNumber().value_or(0);
    for (int column = -kMiddleColumn; column <= kVariationColumns - 1; ++column)
        if (!std::isfinite(shwoosh + column * steps.shwoosh))
            return false;
    for (int row = -kMiddleRow; row <= kMiddleRow; ++row)
        if (!std::isfinite(ratio + row * steps.ratio))
            return false;
    return true;
}

RugDesign VariedDesign(const RugDesign& design, const Variation& variation) {
    FoundValues values = ValuesOf(design);
    values.shwoosh = variation.shwoosh;
    values.ratio = variation.ratio;
    return WithValues(design, values);
}

namespace {

// The picks of a variation that its page shows, laid aside while every variation is traced at
// once, then put on the page in order: the page sees what drawing them one after another would
// have shown it. A variation whose picks would take too much memory to hold is not laid aside but
// drawn on the page when its turn comes.
class PicksLaidAside final : public PickConsumer {
public:
    explicit PicksLaidAside(const DrawingSurface& page) : m_page(page) {}

    bool ShowsPick(float y1, float y2) override {
        return !m_tooMany && m_page.ShowsBoxesBetween(y1, y2);
    }
    void TakePick(float y1, float y2, const PickPiece* pieces, std::size_t count) override {
        if (m_pieces.size() + count > kMostPiecesHeld) {
            m_tooMany = true;
            return;
        }
        m_picks.push_back({y1, y2, m_pieces.size(), count});
        m_pieces.insert(m_pieces.end(), pieces, pieces + count);
    }

    bool TooMany() const { return m_tooMany; }

    void HandTo(DrawingSurface& page) const {
        PickConsumer* own = page.TakesPicks();
        for (const Pick& pick : m_picks) {
            const PickPiece* pieces = m_pieces.data() + pick.first;
            if (own) {
                own->TakePick(pick.y1, pick.y2, pieces, pick.count);
                continue;
            }
            for (std::size_t i = 0; i < pick.count; ++i)
                page.FilledBox(pieces[i].x1, pick.y1, pieces[i].x2, pick.y2, pieces[i].color);
        }
    }

private:
    // A million pieces, twelve megabytes a variation at most.
    static constexpr std::size_t kMostPiecesHeld = 1'000'000;
    struct Pick {
        float y1, y2;
        std::size_t first, count;
    };
    const DrawingSurface& m_page;
    std::vector<Pick> m_picks;
    std::vector<PickPiece> m_pieces;
    bool m_tooMany = false;
};

struct Cell {
    RugDesign varied;
    PreparedRug rug;
    DeviceTransform place;
    std::optional<DrawingFault> fault;
};

} // namespace

void DrawRugCells(const std::vector<RugCell>& rugs, DrawingSurface& page, float cellWidth,
                  float cellHeight) {
    page.SetFontSize(8);
    const float labelHeight = 1.5f * page.LineHeight();
    std::vector<Cell> cells;
    std::vector<PicksLaidAside> laidAside;
    cells.reserve(rugs.size());
    laidAside.reserve(rugs.size());
    for (const RugCell& v : rugs) {
        Cell cell{v.design, {}, {}, {}};
        cell.rug = PrepareRug(cell.varied);
        const float left = v.column * cellWidth;
        const float top = v.row * cellHeight;
        cell.place =
            FitRug(cell.rug, left + kCellMargin, top + kCellMargin, cellWidth - 2 * kCellMargin,
                   cellHeight - 2 * kCellMargin - labelHeight);
        cell.fault = cell.rug.fault;
        cells.push_back(std::move(cell));
        laidAside.emplace_back(page);
    }
    // The variations are independent of each other: traced on every core.
    OnEveryCore(cells.size(), [&](std::size_t i) {
        if (!cells[i].fault)
            cells[i].fault =
                TraceRugPicks(cells[i].varied, cells[i].rug, cells[i].place, laidAside[i]).fault;
    });
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const RugCell& v = rugs[i];
        Cell& cell = cells[i];
        const float left = v.column * cellWidth;
        const float top = v.row * cellHeight;
        if (cell.rug.hasOutline)
            DrawRugOutline(cell.rug, page, cell.place);
        if (laidAside[i].TooMany())
            cell.fault = TraceRug(cell.varied, cell.rug, page, cell.place).fault;
        else
            laidAside[i].HandTo(page);
        if (cell.fault) {
            MoveTo(page, left + kCellMargin, top + cellHeight / 2);
            PrintLine(page, {cell.fault->brief});
        }
        MoveTo(page, left + kCellMargin, top + cellHeight - labelHeight);
        PrintLine(page, {v.label});
        if (v.framed)
            page.BoxOutline(left + kCellMargin / 2, top + kCellMargin / 2,
                            left + cellWidth - kCellMargin / 2, top + cellHeight - kCellMargin / 4);
    }
    page.SetFontSize(12);
}

std::vector<RugCell> VariationCells(const RugDesign& design, const VariationSteps& steps) {
    std::vector<RugCell> cells;
    // The design itself is framed among its variations.
    for (const Variation& v : Variations(design, steps))
        cells.push_back({VariedDesign(design, v), v.column, v.row, v.label, v.current});
    return cells;
}
