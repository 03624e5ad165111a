#include "wovenimage.h"

#include "engine/loom/stripjoins.h"
#include "engine/trace/listingsurface.h"
#include "engine/trace/picktrace.h"
#include "qtdrawing.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <utility>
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

// The side of the texture's tile.
constexpr int kTile = 64;

// Across a bump, from its middle (0) to its ends (1): where the strip's folds crease it, and
// past where its raw edges may fray, at the brightest grains of the texture.
constexpr float kCreaseFrom = 0.42F;
constexpr float kCreaseTo = 0.5F;
constexpr float kFrayFrom = 0.82F;
constexpr float kFrayGrain = 1.03F;

QRgb Shaded(Rgb color, float factor) {
    const int scale = static_cast<int>(factor * 256);
    const auto part = [scale](int value) { return std::min(255, (value * scale) >> 8); };
    return qRgb(part(RedOf(color)), part(GreenOf(color)), part(BlueOf(color)));
}

// A pick as laid, waiting to be drawn until the picks on either side of it are known: its rows,
// and for each column of the image the color it lays there and how near a join that is.
struct LaidPick {
    long number = 0; // from 1, the rug's first pick
    bool drawn = false;
    double top = 0;
    double bottom = 0;
    int from = 0; // the columns it lays
    int to = 0;
    std::vector<Rgb> colors;   // by column; kNone where the pick lays nothing
    std::vector<double> joins; // where the strip is sewn, in pixels, in the order laid
    std::vector<float> bulk;   // by column: 1 on a join, down to 0 half a strip's width from it
    std::vector<bool> seam;    // by column: the join's own line
    std::vector<const ClothPicture*> pictures; // by column: the fabric's picture, if it has one
    std::vector<int> texelX;                   // by column: the picture's column there
};

constexpr Rgb kNone = 0xFF000000u;

// The rug as a weft-faced plain weave: the strips pack down and hide the warp. Each pick goes
// over one warp end and under the next, the pick after the other way round, so the face shows
// each pick in every other gap between the ends, a bump one end wide and two picks high that
// nestles between the bumps of the picks above and below. A pick's own gaps show it; in the other
// gaps, the upper half of its band shows the pick above, the lower half the pick below. So picks
// of two colors by turns make lines along the rug, as they do at the loom. The warp glints only
// where four bumps meet. Where the strip is sewn (one band onto the next, one strip onto the
// next), the join's bulk lifts the cloth for a strip's width around it and its seam shows as a
// line.
class WovenPicks final : public PickConsumer {
public:
    WovenPicks(QImage& image, const RugViewFrame& frame, const PreparedRug& rug, StripJoins joins,
               const LoomSettings& loom, const ClothPictures* pictures, bool back)
        : m_image(image), m_joins(std::move(joins)), m_loom(loom), m_pictures(pictures),
          m_back(back), m_bits(image.bits()), m_stride(image.bytesPerLine()),
          m_scale(frame.logicalDpi * frame.devicePixelRatio / kTwipsPerInch) {
        const double twipsPerInch = frame.transform.Scale / rug.numbers.RugLength;
        m_left = frame.transform.OriginX * m_scale;
        const double pixelsPerInch = twipsPerInch * m_scale;
        m_stripWidth = rug.numbers.StripWidth * pixelsPerInch;
        // Each column's place among the warp ends: which gap it is in (even or odd), and how far
        // across the gap, -1 to 1.
        const auto columns = static_cast<std::size_t>(image.width());
        m_gap.resize(columns);
        m_roundAcross.resize(columns);
        m_glint.resize(columns);
        m_inches.resize(columns);
        m_stripInches = rug.numbers.StripWidth;
        for (std::size_t c = 0; c < columns; ++c) {
            m_inches[c] = (static_cast<double>(c) + 0.5 - m_left) / pixelsPerInch;
            const double ends =
                (static_cast<double>(c) + 0.5 - m_left) / pixelsPerInch * loom.endsPerInch;
            const double gap = std::floor(ends);
            const double across = 2 * (ends - gap) - 1;
            m_gap[c] = static_cast<int>(std::fmod(std::abs(gap), 2.0));
            m_roundAcross[c] = static_cast<float>(std::sqrt(std::max(0.0, 1 - across * across)));
            m_glint[c] = std::abs(across) > 0.9;
        }
        m_texture.resize(kTile * kTile);
        for (int y = 0; y < kTile; ++y)
            for (int x = 0; x < kTile; ++x)
                m_texture[static_cast<std::size_t>(y * kTile + x)] =
                    static_cast<float>(0.95 + 0.1 * Noise(x, y));
    }

    bool ShowsPick(float y1, float y2) override {
        ++m_number;
        // A pick's bumps reach half a pick into the bands on either side.
        const double reach = (y1 - y2) * m_scale;
        const bool shows = y1 * m_scale + reach >= 0 && y2 * m_scale - reach < m_image.height();
        if (!shows)
            Flush();
        return shows;
    }

    void TakePick(float y1, float y2, const PickPiece* pieces, std::size_t count) override {
        // The buffers of a pick drawn and done with are taken again.
        LaidPick pick = std::move(m_spare);
        pick.number = m_number;
        pick.drawn = false;
        pick.top = y2 * m_scale;
        pick.bottom = y1 * m_scale;
        const auto columns = static_cast<std::size_t>(m_image.width());
        pick.colors.assign(columns, kNone);
        pick.joins.clear();
        pick.seam.assign(columns, false);
        pick.pictures.assign(columns, nullptr);
        pick.texelX.resize(columns);
        pick.from = m_image.width();
        pick.to = 0;
        for (std::size_t i = 0; i < count; ++i) {
            const double lo = std::min(pieces[i].x1, pieces[i].x2) * m_scale;
            const double hi = std::max(pieces[i].x1, pieces[i].x2) * m_scale;
            // A piece off the picture lays no column: its ends are held to the picture's edges.
            const double edge = m_image.width();
            const int from = static_cast<int>(std::clamp(std::round(lo), 0.0, edge));
            const int to = std::max(from, static_cast<int>(std::clamp(std::round(hi), 0.0, edge)));
            std::fill(pick.colors.begin() + from, pick.colors.begin() + to, pieces[i].color);
            if (m_pictures)
                if (const auto found = m_pictures->find(pieces[i].color);
                    found != m_pictures->end()) {
                    const ClothPicture& picture = found->second;
                    const int width = picture.image.width();
                    for (int c = from; c < to; ++c) {
                        const double turns =
                            m_inches[static_cast<std::size_t>(c)] / picture.inchesWide;
                        pick.pictures[static_cast<std::size_t>(c)] = &picture;
                        pick.texelX[static_cast<std::size_t>(c)] = std::clamp(
                            static_cast<int>((turns - std::floor(turns)) * width), 0, width - 1);
                    }
                }
            if (from < to) {
                pick.from = std::min(pick.from, from);
                pick.to = std::max(pick.to, to);
            }
            // A pick's first piece goes on from the pick before; each other begins a new one.
            if (i > 0 && m_joins.Before(pieces[i].place) != StripJoins::Join::None)
                pick.joins.push_back(pieces[i].x1 * m_scale);
        }
        Joins(pick);
        m_laid.push_back(std::move(pick));
        // A pick is drawn once the one above it is laid, the one below it kept till then.
        if (m_laid.size() == 2 && !m_laid[0].drawn)
            Draw(m_laid[0], nullptr, &m_laid[1]);
        if (m_laid.size() == 3) {
            Draw(m_laid[1], &m_laid[0], &m_laid[2]);
            m_spare = std::move(m_laid[0]);
            m_laid.erase(m_laid.begin());
        }
    }

    // Draws the pick still waiting: at the end of the rug, or of the picks the view shows.
    void Flush() {
        if (!m_laid.empty() && !m_laid.back().drawn)
            Draw(m_laid.back(), m_laid.size() == 2 ? &m_laid[0] : nullptr, nullptr);
        m_laid.clear();
    }

private:
    // The joins' bulk, a strip's width along the pick centred on each, and their seams. Each
    // join lifts the columns nearer it than any other join, so that each column is worked out
    // once however close the joins are.
    void Joins(LaidPick& pick) const {
        auto& joins = pick.joins;
        if (joins.size() > 1 && joins.front() > joins.back())
            std::reverse(joins.begin(), joins.end()); // a pick laid leftwards
        pick.bulk.assign(pick.colors.size(), 0);
        const double reach = std::max(1.0, m_stripWidth / 2);
        const double width = m_image.width();
        for (std::size_t j = 0; j < joins.size(); ++j) {
            const double at = joins[j];
            double lo = at - reach;
            double hi = at + reach;
            if (j > 0)
                lo = std::max(lo, (joins[j - 1] + at) / 2);
            if (j + 1 < joins.size())
                hi = std::min(hi, (at + joins[j + 1]) / 2);
            const int from = static_cast<int>(std::clamp(std::ceil(lo - 0.5), 0.0, width));
            const int to = static_cast<int>(std::clamp(std::ceil(hi - 0.5), 0.0, width));
            for (int c = from; c < to; ++c)
                pick.bulk[static_cast<std::size_t>(c)] =
                    static_cast<float>(1 - std::abs(c + 0.5 - at) / reach);
            const int line = static_cast<int>(std::floor(at));
            if (line >= 0 && line < m_image.width())
                pick.seam[static_cast<std::size_t>(line)] = true;
        }
    }

    // The pick's band, `below` and `above` the picks laid before and after it (none at the
    // rug's ends).
    void Draw(LaidPick& pick, const LaidPick* below, const LaidPick* above) {
        pick.drawn = true;
        const double height = pick.bottom - pick.top;
        if (height <= 0)
            return;
        const int firstRow = std::max(0, static_cast<int>(std::floor(pick.top)));
        const int lastRow =
            std::min(m_image.height() - 1, static_cast<int>(std::ceil(pick.bottom)) - 1);
        // The back shows each pick in the gaps the face does not.
        const int own = static_cast<int>((pick.number + (m_back ? 1 : 0)) % 2);
        for (int row = firstRow; row <= lastRow; ++row) {
            auto* line = reinterpret_cast<QRgb*>(m_bits + row * m_stride);
            const float* texture = m_texture.data() + (row & (kTile - 1)) * kTile;
            // Up the band from its lower edge, 0 to 1; the pick's own bumps are centred on its
            // middle, a neighbour's on its own middle, a pick away. How far along each bump the
            // row is (-1 to 1) rounds it.
            const double up = (pick.bottom - (row + 0.5)) / height;
            const auto rounding = [](double along) {
                return static_cast<float>(1 - along * along * along * along);
            };
            const float ownRound = rounding(up - 0.5);
            const LaidPick* neighbour = up >= 0.5 ? above : below;
            const double neighbourAlong = up >= 0.5 ? up - 1.5 : up + 0.5;
            const float neighbourRound = rounding(neighbourAlong);
            // How far from the middle of its bump the row is, 0 to 1, for the own pick and the
            // neighbour: where the strip's folds and edges are.
            const auto ownEdge = static_cast<float>(std::abs(up - 0.5));
            const auto neighbourEdge = static_cast<float>(std::abs(neighbourAlong));
            // Where four bumps meet, a glint of the warp between them.
            const bool glintRow = std::abs(neighbourAlong) > 0.9;
            const QRgb glint = Shaded(m_loom.warp, 0.8F);
            Line ownLine;
            Line neighbourLine;
            for (int c = pick.from; c < pick.to; ++c) {
                const auto at = static_cast<std::size_t>(c);
                Rgb color = pick.colors[at];
                if (color == kNone)
                    continue;
                const LaidPick* shown = &pick;
                float round = ownRound;
                float edge = ownEdge;
                double down = 1 - up; // down the shown pick's band, 0 to 1
                if (m_gap[at] != own && neighbour && neighbour->colors[at] != kNone) {
                    if (glintRow && m_glint[at]) {
                        line[c] = glint;
                        continue;
                    }
                    shown = neighbour;
                    color = neighbour->colors[at];
                    round = neighbourRound;
                    edge = neighbourEdge;
                    down = up >= 0.5 ? 2 - up : -up;
                }
                if (const ClothPicture* picture = shown->pictures[at]) {
                    // The picture's line for this row, found again only where the picture or
                    // the pick shown changes along it.
                    Line& cached = shown == &pick ? ownLine : neighbourLine;
                    if (cached.picture != picture) {
                        cached.picture = picture;
                        cached.pixels = PictureLine(
                            *picture, (static_cast<double>(shown->number) + down) * m_stripInches);
                    }
                    const QRgb pixel = cached.pixels[shown->texelX[at]];
                    color = MakeRgb(qRed(pixel), qGreen(pixel), qBlue(pixel));
                }
                const float grain = texture[c & (kTile - 1)];
                float shade = (0.6F + 0.4F * m_roundAcross[at] * round) * grain *
                              (1 + 0.15F * shown->bulk[at]);
                // The strip is folded with its raw edges in: the folds are a crease along each
                // side of the bump, and past them a raw edge frays out here and there.
                if (edge > kCreaseFrom && edge < kCreaseTo)
                    shade *= 0.88F;
                else if (edge > kFrayFrom && grain > kFrayGrain)
                    shade *= 1.15F;
                if (shown->seam[at])
                    shade *= 0.6F;
                else if (m_back && shown->bulk[at] > 0.7F)
                    shade *= 0.75F; // the seam's allowances, pressed to either side of it
                line[c] = Shaded(color, std::min(shade, 1.25F));
            }
        }
    }

    // A line of a fabric's picture: the one `along` inches down the fabric, the picture laid
    // edge to edge.
    struct Line {
        const ClothPicture* picture = nullptr;
        const QRgb* pixels = nullptr;
    };
    static const QRgb* PictureLine(const ClothPicture& picture, double along) {
        const int height = picture.image.height();
        // Along the rug is never before its first pick: the remainder is the row.
        const auto row = static_cast<int>(
            static_cast<long long>(std::max(0.0, along) / picture.inchesHigh * height) % height);
        // The picture is kept as 32-bit RGB: its lines are read as they are.
        return reinterpret_cast<const QRgb*>(picture.image.constScanLine(row));
    }

    QImage& m_image;
    StripJoins m_joins;
    const LoomSettings& m_loom;
    const ClothPictures* m_pictures;
    bool m_back;
    // The image's lines, reached without a call for each pixel.
    uchar* m_bits;
    qsizetype m_stride;
    double m_scale;
    double m_left = 0;
    double m_stripWidth = 0;
    // By column: which gap between warp ends it is in (even or odd), how round a bump is
    // across it, and whether it is at a gap's edge, where the warp may glint.
    std::vector<int> m_gap;
    std::vector<float> m_roundAcross;
    std::vector<bool> m_glint;
    std::vector<double> m_inches; // by column: inches from the left selvedge
    double m_stripInches = 0;
    // The cloth's texture, a tile of small changes of brightness laid over the whole rug.
    std::vector<float> m_texture;
    // The picks laid and not yet drawn: the one before, and the one under way.
    std::vector<LaidPick> m_laid;
    LaidPick m_spare;
    long m_number = 0; // the picks the trace has laid, shown or not
};

// The warp ends left at each end of the rug for its fringe, where nothing hides them: half an
// inch of each, or what the picture holds of it.
void DrawFringe(QImage& image, const RugViewFrame& frame, const PreparedRug& rug,
                const LoomSettings& loom) {
    const double scale = frame.logicalDpi * frame.devicePixelRatio / kTwipsPerInch;
    const double pixelsPerInch = frame.transform.Scale / rug.numbers.RugLength * scale;
    const double left = frame.transform.OriginX * scale;
    const double top = frame.transform.OriginY * scale;
    const double bottom = (frame.transform.OriginY + frame.transform.Scale) * scale;
    const double reach = pixelsPerInch / 2;
    const auto ends = static_cast<long>(std::floor(rug.numbers.RugWidth * loom.endsPerInch));
    // An end is about a third of the space between two.
    const double thick = std::max(1.0, pixelsPerInch / loom.endsPerInch / 3);
    for (long end = 0; end <= ends; ++end) {
        const double x = left + (static_cast<double>(end) + 0.5) / loom.endsPerInch * pixelsPerInch;
        const int from = std::max(0, static_cast<int>(std::lround(x - thick / 2)));
        const int to = std::min(image.width(), static_cast<int>(std::lround(x + thick / 2)) + 1);
        if (x > left + rug.numbers.RugWidth * pixelsPerInch)
            break;
        for (const auto& [first, last] :
             {std::pair{top - reach, top}, std::pair{bottom, bottom + reach}}) {
            const int rowFrom = std::max(0, static_cast<int>(std::ceil(first)));
            const int rowTo = std::min(image.height(), static_cast<int>(std::floor(last)));
            for (int row = rowFrom; row < rowTo; ++row) {
                auto* line = reinterpret_cast<QRgb*>(image.scanLine(row));
                for (int c = from; c < to; ++c)
                    line[c] = Shaded(loom.warp, 0.9F);
            }
        }
    }
}

} // namespace

std::optional<QImage> DrawWovenRugViewImage(RugDesign design, const PreparedRug& rug,
                                            const RugViewFrame& frame, const LoomSettings& loom,
                                            const DrawingStop* stop, RugViewSummary* summary,
                                            const ClothPictures* pictures, bool back) {
    if (rug.fault)
        return DrawRugViewImage(std::move(design), rug, frame, stop, summary);
    const double pick = frame.transform.Scale / rug.numbers.RugLength / rug.numbers.PicksPerInch *
                        frame.logicalDpi * frame.devicePixelRatio / kTwipsPerInch;
    if (!(pick >= kFlattestWovenPick)) {
        auto flat = DrawRugViewImage(std::move(design), rug, frame, stop, summary);
        // Flat, the back still has the rug's left on its right.
        if (flat && back)
            *flat = flat->mirrored(true, false);
        return flat;
    }
    QImage image(frame.size * frame.devicePixelRatio, QImage::Format_RGB32);
    if (image.isNull())
        return std::nullopt;
    image.fill(Qt::white);
    WovenPicks picks(image, frame, rug, StripJoins(design, rug.halvings), loom, pictures, back);
    const RugTrace trace = TraceRugPicks(design, rug, frame.transform, picks, stop);
    picks.Flush();
    if (trace.stopped)
        return std::nullopt;
    DrawFringe(image, frame, rug, loom);
    // The sentence that says why the laying ended, as the flat look writes it.
    if (trace.fault)
        return DrawRugViewImage(std::move(design), rug, frame, stop, summary);
    if (summary) {
        ListingSurface lines(ListingSurface::BoxKeeping::Drop);
        PrintSummary(lines, design, rug.schedule, trace.lastRepeat);
        *summary = {lines.Lines(), false};
    }
    // Seen from the back, the rug's left is on the right.
    if (back)
        image = image.mirrored(true, false);
    image.setDevicePixelRatio(frame.devicePixelRatio);
    SetLogicalDpi(image, frame.logicalDpi);
    return image;
}

std::optional<QImage> DrawRugStyleImage(RugStyle style, RugDesign design, const PreparedRug& rug,
                                        const RugViewFrame& frame, const LoomSettings& loom,
                                        const DrawingStop* stop, RugViewSummary* summary,
                                        const ClothPictures* pictures) {
    if (style == RugStyle::Woven)
        return DrawWovenRugViewImage(std::move(design), rug, frame, loom, stop, summary, pictures);
    return DrawRugViewImage(std::move(design), rug, frame, stop, summary);
}
