#include "pickaverager.h"

#include "everycore.h"

#include <algorithm>
#include <cmath>

// One averager over a band of the picture's rows, taking the picks in the surface's twips.
class PickAverager::Band final : public PickConsumer {
public:
    Band(PixelRows picture, const PicturePlace& place, RowBand rows)
        : m_place(place), m_averager(picture, place.scale, rows) {}

    bool ShowsPick(float y1, float y2) override { return m_averager.CoversRows(Y(y1), Y(y2)); }
    void TakePick(float y1, float y2, const PickPiece* pieces, std::size_t count) override {
        m_averager.AddPick(Y(y1), Y(y2), pieces, count, m_place.originX, m_place.perTwipX);
    }
    void Finish() { m_averager.Finish(); }

private:
    double Y(float y) const { return (y - m_place.originY) * m_place.perTwipY; }

    PicturePlace m_place;
    AreaAverager m_averager;
};

PickAverager::PickAverager(PixelRows picture, const PicturePlace& place, std::size_t cores)
    : m_picture(picture), m_place(place), m_cores(cores > 0 ? cores : UsableCores()) {
    m_bands.push_back(std::make_unique<Band>(picture, place, RowBand{0, picture.height}));
}

PickAverager::~PickAverager() = default;

bool PickAverager::ShowsPick(float y1, float y2) {
    return std::any_of(m_bands.begin(), m_bands.end(),
                       [&](const auto& band) { return band->ShowsPick(y1, y2); });
}

void PickAverager::TakePick(float y1, float y2, const PickPiece* pieces, std::size_t count) {
    m_taken = true;
    for (const auto& band : m_bands)
        if (band->ShowsPick(y1, y2))
            band->TakePick(y1, y2, pieces, count);
}

std::vector<PickConsumer*> PickAverager::Bands(float top, float bottom) {
    if (m_cores < 2 || m_taken)
        return {};
    // The rows the picks lie over, from the bottom up, as the strip is laid.
    const auto row = [&](float y) {
        const double at = (y - m_place.originY) * m_place.perTwipY * m_place.scale;
        return std::clamp(at, 0.0, static_cast<double>(m_picture.height));
    };
    const double lowest = std::max(row(top), row(bottom));
    const double highest = std::min(row(top), row(bottom));
    // Each band's trace steps past the picks below it before it takes its own, so that a band
    // higher up is given fewer rows, and all end together: the k-th from the bottom takes
    // share * (1 - kPassing)^k of the rows.
    const double share = kPassing / (1 - std::pow(1 - kPassing, static_cast<double>(m_cores)));
    std::vector<int> edges{m_picture.height};
    double at = lowest;
    for (std::size_t k = 0; k + 1 < m_cores; ++k) {
        at -= (lowest - highest) * share * std::pow(1 - kPassing, static_cast<double>(k));
        const auto edge = static_cast<int>(std::floor(at));
        if (edge < edges.back() && edge > 0)
            edges.push_back(edge);
    }
    edges.push_back(0);
    if (edges.size() < 3)
        return {};
    m_bands.clear();
    // The bands hold rows until the picture is finished: it is not split again before then.
    m_taken = true;
    std::vector<PickConsumer*> bands;
    for (std::size_t k = 0; k + 1 < edges.size(); ++k) {
        m_bands.push_back(
            std::make_unique<Band>(m_picture, m_place, RowBand{edges[k + 1], edges[k]}));
        bands.push_back(m_bands.back().get());
    }
    return bands;
}

void PickAverager::Finish() {
    for (const auto& band : m_bands)
        band->Finish();
    // Every row is written: the next drawing may be split afresh.
    m_taken = false;
}
