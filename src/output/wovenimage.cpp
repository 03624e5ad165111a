#include "wovenimage.h"

#include "engine/listingsurface.h"
#include "engine/picktrace.h"
#include "qtdrawing.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace {

// A value from 0 to 1 that depends on two whole numbers only: the cloth's texture, the same at
// every drawing.
double Noise(std::int64_t a, std::int64_t b) {
    std::uint64_t h = static_cast<std::uint64_t>(a) * 0x9E3779B97F4A7C15ull ^
                      static_cast<std::uint64_t>(b) * 0xC2B2AE3D27D4EB4Full;
    h ^= h >> 29;
    h *= 0xBF58476D1CE4E5B9ull;
    h ^= h >> 32;
    return static_cast<double>(h & 0xFFFFFF) / 0xFFFFFF;
}

// The widths of warp a band's edges wander among, and the side of the texture's tile.
constexpr int kWanders = 8;
constexpr int kTile = 64;

QRgb Shaded(Rgb color, float factor) {
    const int scale = static_cast<int>(factor * 256);
    const auto part = [scale](int value) { return std::min(255, (value * scale) >> 8); };
    return qRgb(part(RedOf(color)), part(GreenOf(color)), part(BlueOf(color)));
}

class WovenPicks final : public PickConsumer {
public:
    WovenPicks(QImage& image, const RugViewFrame& frame, const PreparedRug& rug,
               const LoomSettings& loom)
        : m_image(image), m_loom(loom), m_bits(image.bits()), m_stride(image.bytesPerLine()),
          m_scale(frame.logicalDpi * frame.devicePixelRatio / kTwipsPerInch) {
        const double twipsPerInch = frame.transform.Scale / rug.numbers.RugLength;
        m_left = frame.transform.OriginX * m_scale;
        m_right = (frame.transform.OriginX + twipsPerInch * rug.numbers.RugWidth) * m_scale;
        // The warp ends, faint ribs along the rug at the sett.
        const double pixelsPerInch = twipsPerInch * m_scale;
        m_ribs.resize(static_cast<std::size_t>(image.width()));
        for (int c = 0; c < image.width(); ++c) {
            const double inches = (c + 0.5 - m_left) / pixelsPerInch;
            const double across = std::cos(std::numbers::pi * inches * loom.endsPerInch);
            m_ribs[static_cast<std::size_t>(c)] = static_cast<float>(1 - 0.07 * across * across);
        }
        m_texture.resize(kTile * kTile);
        for (int y = 0; y < kTile; ++y)
            for (int x = 0; x < kTile; ++x)
                m_texture[static_cast<std::size_t>(y * kTile + x)] =
                    static_cast<float>(0.97 + 0.06 * Noise(x, y));
    }

    bool ShowsPick(float y1, float y2) override {
        ++m_pick;
        // A loop at a turn reaches half a pick below the pick after it.
        const double reach = (y1 - y2) * m_scale;
        return y1 * m_scale + reach >= 0 && y2 * m_scale - reach < m_image.height();
    }

    void TakePick(float y1, float y2, const PickPiece* pieces, std::size_t count) override {
        const double top = y2 * m_scale;
        const double bottom = y1 * m_scale;
        const double height = bottom - top;
        if (count == 0 || height <= 0)
            return;
        const int firstRow = std::max(0, static_cast<int>(std::floor(top)));
        const int lastRow = std::min(m_image.height() - 1, static_cast<int>(std::ceil(bottom)) - 1);
        // The band's edges wander a little along it, in steps of about half a pick, among a few
        // set widths of warp: for each, whether each row of the band is warp, and how round the
        // cloth is there, worked out once for the pick.
        const double step = std::max(1.0, height / 2);
        const int rows = lastRow - firstRow + 1;
        if (rows <= 0)
            return;
        m_profile.assign(static_cast<std::size_t>(kWanders * rows), 0);
        for (int w = 0; w < kWanders; ++w) {
            const double wander = 0.07 + 0.06 * w / (kWanders - 1);
            for (int r = 0; r < rows; ++r) {
                const double v = (firstRow + r + 0.5 - top) / height;
                // 0 stands for the warp, seen between the picks.
                m_profile[static_cast<std::size_t>(w * rows + r)] =
                    v < wander || v > 1 - wander
                        ? 0.0F
                        : static_cast<float>(
                              0.68 +
                              0.32 * std::sin(std::numbers::pi * (v - wander) / (1 - 2 * wander)));
            }
        }
        for (std::size_t i = 0; i < count; ++i) {
            const double lo = std::min(pieces[i].x1, pieces[i].x2) * m_scale;
            const double hi = std::max(pieces[i].x1, pieces[i].x2) * m_scale;
            const int from = std::max(0, static_cast<int>(std::lround(lo)));
            const int to = std::min(m_image.width(), static_cast<int>(std::lround(hi)));
            // Where this color is sewn to the one before it in the pick: a small lump.
            const bool sewn = i > 0 && pieces[i - 1].color != pieces[i].color;
            const double seam = pieces[i].x1 * m_scale;
            const Rgb color = pieces[i].color;
            // Along the piece first: its edges' wander and the cloth's shading at each column;
            // then row by row, along the image's lines.
            m_wander.clear();
            m_cloth.clear();
            for (int c = from; c < to; ++c) {
                m_wander.push_back(static_cast<int>(
                    Noise(m_pick, static_cast<std::int64_t>(c / step)) * (kWanders - 1) + 0.5));
                const double lump =
                    sewn ? std::max(0.0, 1 - std::abs(c + 0.5 - seam) / (0.4 * height)) : 0;
                m_cloth.push_back(m_ribs[static_cast<std::size_t>(c)] *
                                  static_cast<float>(1 - 0.18 * lump));
            }
            for (int r = 0; r < rows; ++r) {
                const int row = firstRow + r;
                auto* line = reinterpret_cast<QRgb*>(m_bits + row * m_stride);
                const float* texture = m_texture.data() + (row & (kTile - 1)) * kTile;
                for (int c = from; c < to; ++c) {
                    const auto at = static_cast<std::size_t>(c - from);
                    const float round =
                        m_profile[static_cast<std::size_t>(m_wander[at] * rows + r)];
                    const float grain = texture[c & (kTile - 1)];
                    line[c] = round == 0 ? Shaded(m_loom.warp, m_ribs[static_cast<std::size_t>(c)] *
                                                                   (grain - 0.05F))
                                         : Shaded(color, round * m_cloth[at] * grain);
                }
            }
        }
        // The strip turns in the color it ends the pick with: the last piece of any length (a
        // repeat that ends on the selvedge hands over an empty piece of the next color).
        std::size_t last = count - 1;
        while (last > 0 && pieces[last].x1 == pieces[last].x2)
            --last;
        Turn(pieces[last], top, height);
    }

private:
    // The loop where the strip turns at a selvedge: a half ring outside the edge, from this
    // pick's middle to the next one's.
    void Turn(const PickPiece& last, double top, double height) {
        const double end = last.x2 * m_scale;
        const bool atLeft = std::abs(end - m_left) < 0.5;
        const bool atRight = std::abs(end - m_right) < 0.5;
        if (!atLeft && !atRight)
            return;
        const double across = 0.45 * height;
        const double middle = top;
        const double half = height / 2;
        const int from = std::max(0, static_cast<int>(std::floor(atLeft ? end - across : end)));
        const int to =
            std::min(m_image.width(), static_cast<int>(std::ceil(atLeft ? end : end + across)));
        const int firstRow = std::max(0, static_cast<int>(std::floor(middle - half)));
        const int lastRow =
            std::min(m_image.height() - 1, static_cast<int>(std::ceil(middle + half)) - 1);
        for (int r = firstRow; r <= lastRow; ++r) {
            auto* line = reinterpret_cast<QRgb*>(m_bits + r * m_stride);
            for (int c = from; c < to; ++c) {
                const double dx = (c + 0.5 - end) / across;
                const double dy = (r + 0.5 - middle) / half;
                const double d = dx * dx + dy * dy;
                if (d > 1)
                    continue;
                line[c] = Shaded(last.color, static_cast<float>(0.7 + 0.3 * std::sqrt(1 - d)));
            }
        }
    }

    QImage& m_image;
    const LoomSettings& m_loom;
    // The image's lines, reached without a call for each pixel.
    uchar* m_bits;
    qsizetype m_stride;
    double m_scale;
    double m_left = 0;
    double m_right = 0;
    std::vector<float> m_ribs;
    // The cloth's texture, a tile of small changes of brightness laid over the whole rug.
    std::vector<float> m_texture;
    std::vector<float> m_profile;
    std::vector<int> m_wander;
    std::vector<float> m_cloth;

    std::int64_t m_pick = 0;
};

} // namespace

std::optional<QImage> DrawWovenRugViewImage(RugDesign design, const PreparedRug& rug,
                                            const RugViewFrame& frame, const LoomSettings& loom,
                                            const DrawingStop* stop,
                                            std::vector<std::string>* summary) {
    if (rug.fault)
        return DrawRugViewImage(std::move(design), rug, frame, stop, summary);
    const double pick = frame.transform.Scale / rug.numbers.RugLength / rug.numbers.PicksPerInch *
                        frame.logicalDpi * frame.devicePixelRatio / kTwipsPerInch;
    if (!(pick >= kFlattestWovenPick))
        return DrawRugViewImage(std::move(design), rug, frame, stop, summary);
    QImage image(frame.size * frame.devicePixelRatio, QImage::Format_RGB32);
    if (image.isNull())
        return std::nullopt;
    image.fill(Qt::white);
    WovenPicks picks(image, frame, rug, loom);
    const RugTrace trace = TraceRugPicks(design, rug, frame.transform, picks, stop);
    if (trace.stopped)
        return std::nullopt;
    // The sentence that says why the laying ended, as the flat look writes it.
    if (trace.fault)
        return DrawRugViewImage(std::move(design), rug, frame, stop, summary);
    if (summary) {
        ListingSurface lines(ListingSurface::BoxKeeping::Drop);
        PrintSummary(lines, design, rug.schedule, trace.lastRepeat);
        *summary = lines.Lines();
    }
    image.setDevicePixelRatio(frame.devicePixelRatio);
    SetLogicalDpi(image, frame.logicalDpi);
    return image;
}

std::optional<QImage> DrawRugLookImage(RugLook look, RugDesign design, const PreparedRug& rug,
                                       const RugViewFrame& frame, const LoomSettings& loom,
                                       const DrawingStop* stop, std::vector<std::string>* summary) {
    if (look == RugLook::Woven)
        return DrawWovenRugViewImage(std::move(design), rug, frame, loom, stop, summary);
    return DrawRugViewImage(std::move(design), rug, frame, stop, summary);
}
