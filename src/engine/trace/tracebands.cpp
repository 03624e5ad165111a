#include "tracebands.h"

#include "everycore.h"

#include <memory>

namespace {

// Below this many pieces, a second thread costs more than the share of the work it takes.
constexpr double kPiecesWorthBands = 100'000;

// A band's consumer that ends its trace once the picks have risen past the band: they are laid
// from the bottom of the rug up, and none comes back down to it. A stop asked of the whole
// drawing stops it too.
class UntilPast final : public PickConsumer {
public:
    UntilPast(PickConsumer& band, const DrawingStop* drawing) : m_band(band), m_drawing(drawing) {}

    bool ShowsPick(float y1, float y2) override {
        const bool shows = m_band.ShowsPick(y1, y2);
        m_reached = m_reached || shows;
        if (m_reached && !shows)
            m_own.Request();
        if (m_drawing && m_drawing->Requested()) {
            m_stoppedWithDrawing = true;
            m_own.Request();
        }
        return shows;
    }
    void TakePick(float y1, float y2, const PickPiece* pieces, std::size_t count) override {
        m_band.TakePick(y1, y2, pieces, count);
    }

    const DrawingStop& Stop() const { return m_own; }
    // Whether the band was left unfinished because the drawing was stopped.
    bool StoppedWithDrawing() const { return m_stoppedWithDrawing; }

private:
    PickConsumer& m_band;
    const DrawingStop* m_drawing;
    DrawingStop m_own;
    bool m_reached = false;
    bool m_stoppedWithDrawing = false;
};

} // namespace

RugTrace TraceInBands(const std::vector<double>& sizes, const std::vector<Rgb>& colors,
                      const PreparedRug& rug, const DeviceTransform& transform,
                      PickConsumer& consumer, const DrawingStop* stop) {
    std::vector<PickConsumer*> bands;
    if (rug.estimatedPieces >= kPiecesWorthBands)
        if (const auto extent = RugExtent(rug, transform))
            bands = consumer.Bands(extent->top, extent->bottom);
    if (bands.empty())
        return TracePicks(sizes, colors, rug, transform, consumer, stop);

    const std::size_t last = bands.size() - 1;
    std::vector<std::unique_ptr<UntilPast>> below;
    for (std::size_t k = 0; k < last; ++k)
        below.push_back(std::make_unique<UntilPast>(*bands[k], stop));
    RugTrace trace;
    OnEveryCore(
        bands.size(),
        [&](std::size_t k) {
            if (k == last)
                trace = TracePicks(sizes, colors, rug, transform, *bands[k], stop);
            else
                TracePicks(sizes, colors, rug, transform, *below[k], &below[k]->Stop(),
                           PickCounting::Uncounted);
        },
        bands.size());
    for (const auto& band : below)
        if (band->StoppedWithDrawing())
            return {trace.lastRepeat, StoppedFault(), true};
    return trace;
}
