#include "areaaverager.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// A place in the image, in parts of a pixel, rounded to the nearest part.
std::int64_t Parts(double pixels, int steps) {
    return std::llround(pixels * steps);
}

// Clears the columns [first, end) of a row touched, and marks none touched.
template <typename Cell> void ClearTouched(std::vector<Cell>& cells, int& first, int& end) {
    std::fill(cells.begin() + first, cells.begin() + std::max(first, end), Cell{});
    first = static_cast<int>(cells.size());
    end = 0;
}

std::uint32_t Argb(std::int64_t alpha, std::int64_t red, std::int64_t green, std::int64_t blue) {
    return static_cast<std::uint32_t>(alpha << 24 | red << 16 | green << 8 | blue);
}

std::int64_t Channel(std::uint32_t pixel, int shift) {
    return (pixel >> shift) & 0xff;
}

} // namespace

// A piece edge, in twips, as parts of a pixel within the image: rounded to the nearest, and never
// below zero or past the image's right edge.
class AreaAverager::PlaceInParts {
public:
    PlaceInParts(int width, double pixelsPerTwip, double originX)
        : m_partsPerTwip(pixelsPerTwip * kSteps), m_originX(originX),
          m_rightmost(static_cast<double>(width) * kSteps) {}

    std::int32_t operator()(float x) const {
        double parts = (x - m_originX) * m_partsPerTwip;
        parts = parts > 0.0 ? parts : 0.0;
        parts = parts < m_rightmost ? parts : m_rightmost;
        return static_cast<std::int32_t>(parts + 0.5);
    }

private:
    double m_partsPerTwip;
    double m_originX;
    double m_rightmost;
};

inline void AreaAverager::Lay(std::uint32_t& at, const Pixel& p, int shift) {
    // The colors over what the image held, in proportion to the area they leave; premultiplied,
    // so that an image with transparency (a vector file's layer) gets the coverage as its alpha.
    const std::int64_t full = std::int64_t{1} << shift;
    const std::int64_t half = full / 2;
    // Covered whole: each sum is at most 255 times `full`, so no channel needs a clamp.
    if (p.covered == full) {
        at =
            Argb(255, (p.red + half) >> shift, (p.green + half) >> shift, (p.blue + half) >> shift);
        return;
    }
    if (p.covered <= 0)
        return;
    // Picks meet edge to edge: a pixel they cover all but a part or two of (their rounding of
    // edges), or a hair more, hides what was under it, and shows their own average.
    if (p.covered >= full - (full >> kStepBits)) {
        const std::int64_t by = p.covered;
        at = Argb(255, (p.red + by / 2) / by, (p.green + by / 2) / by, (p.blue + by / 2) / by);
        return;
    }
    const std::int64_t left = full - p.covered;
    at = Argb((255 * p.covered + left * Channel(at, 24) + half) >> shift,
              (p.red + left * Channel(at, 16) + half) >> shift,
              (p.green + left * Channel(at, 8) + half) >> shift,
              (p.blue + left * Channel(at, 0) + half) >> shift);
}

void AreaAverager::Sums::Reset(int width) {
    pixels.assign(static_cast<std::size_t>(width), Pixel{});
    first = width;
    end = 0;
}

void AreaAverager::Sums::Clear() {
    ClearTouched(pixels, first, end);
}

void AreaAverager::PickSums::Clear() {
    ClearTouched(pixels, first, end);
}

void AreaAverager::Sums::Add(const PickSums& pick, std::int32_t weight) {
    constexpr std::uint64_t kMask = (std::uint64_t{1} << kField) - 1;
    Pixel* to = pixels.data();
    const PackedPixel* from = pick.pixels.data();
    for (int c = pick.first; c < pick.end; ++c) {
        const std::uint64_t colors = from[c].colors;
        to[c].red += weight * static_cast<std::int64_t>(colors & kMask);
        to[c].green += weight * static_cast<std::int64_t>((colors >> kField) & kMask);
        to[c].blue += weight * static_cast<std::int64_t>(colors >> (2 * kField));
        to[c].covered += weight * from[c].covered;
    }
    first = std::min(first, pick.first);
    end = std::max(end, pick.end);
}

AreaAverager::AreaAverager(PixelRows image, double scale)
    : AreaAverager(image, scale, RowBand{0, image.height}) {}

AreaAverager::AreaAverager(PixelRows image, double scale, RowBand band)
    : m_image(image), m_scale(scale), m_band(band) {
    m_pick.pixels.assign(static_cast<std::size_t>(m_image.width), PackedPixel{});
    m_edges.resize(static_cast<std::size_t>(m_image.width) + 1);
    m_pick.first = m_image.width;
    m_pick.end = 0;
}

bool AreaAverager::CoversRows(double y1, double y2) const {
    const double top = std::min(y1, y2) * m_scale;
    const double bottom = std::max(y1, y2) * m_scale;
    return bottom > m_band.first && top < m_band.end && bottom > top;
}

void AreaAverager::SumPieces(const PickPiece* pieces, std::size_t count, double originX,
                             double perTwip) {
    if (count == 0)
        return;
    // Pieces narrower than a few pixels, on the whole, are summed edge to edge; wider ones, as a
    // rug drawn large has them, are added pixel by pixel, which a run of whole pixels takes
    // quicker.
    const PlaceInParts place(m_image.width, m_scale * perTwip, originX);
    const std::int64_t span =
        std::abs(static_cast<std::int64_t>(place(pieces[count - 1].x2)) - place(pieces[0].x1));
    const bool narrow = span < static_cast<std::int64_t>(count) * kSteps * kNarrowPieces;
    const bool laid = narrow && (pieces[count - 1].x2 >= pieces[0].x1
                                     ? SumLaidPieces<true>(pieces, count, place)
                                     : SumLaidPieces<false>(pieces, count, place));
    if (!laid)
        SumAnyPieces(pieces, count, place);
}

template <bool Rightward>
bool AreaAverager::SumLaidPieces(const PickPiece* pieces, std::size_t count,
                                 const PlaceInParts& place) {
    // The pick's sums run on from piece to piece, and each edge between pixels takes the sums
    // where the strip reaches it. Nothing is added into the row piece by piece, and no branch
    // hangs on where a piece ends: a fitted rug's pieces are narrower than a pixel, and whether
    // one crosses an edge is a toss of a coin.
    // The first edge at or past a place, the way the strip goes: the edge a piece from there
    // reaches first, unless it ends before it.
    const auto edgeFrom = [](std::int32_t at) {
        return Rightward ? (at + kSteps - 1) >> kStepBits : at >> kStepBits;
    };
    std::uint64_t* const edges = m_edges.data();
    float lastX = pieces[0].x1;
    const std::int32_t start = place(lastX);
    std::int32_t at = start;
    // The edge behind the pick's start: nothing is summed there.
    const int behind = Rightward ? at >> kStepBits : (at + kSteps - 1) >> kStepBits;
    edges[behind] = 0;
    int edge = edgeFrom(at);
    std::uint64_t colors = 0;
    for (std::size_t i = 0; i < count; ++i) {
        if (pieces[i].x1 != lastX)
            return false;
        lastX = pieces[i].x2;
        const std::int32_t next = place(lastX);
        if (Rightward ? next < at : next > at)
            return false;
        const Rgb color = pieces[i].color;
        const std::uint64_t packed = (std::uint64_t{color} & 0xff) |
                                     (std::uint64_t{color} & 0xff00) << (kField - 8) |
                                     (std::uint64_t{color} & 0xff0000) << (2 * kField - 16);
        // The parts from here to the edge ahead. A piece that ends short of it writes sums that
        // are not the edge's; the piece that reaches the edge writes it again, later.
        const auto into = static_cast<std::uint32_t>(Rightward ? (edge << kStepBits) - at
                                                               : at - (edge << kStepBits));
        edges[edge] = colors + packed * into;
        const int reached = edgeFrom(next);
        // A piece wider than a pixel reaches more edges.
        for (int e = Rightward ? edge + 1 : edge - 1; Rightward ? e < reached : e > reached;
             Rightward ? ++e : --e) {
            const auto parts = static_cast<std::uint32_t>(Rightward ? (e << kStepBits) - at
                                                                    : at - (e << kStepBits));
            edges[e] = colors + packed * parts;
        }
        const auto width = static_cast<std::uint32_t>(Rightward ? next - at : at - next);
        colors += packed * width;
        at = next;
        edge = reached;
    }
    // The edge at or past the pick's end holds the whole.
    edges[edge] = colors;
    // The pieces leave no gaps: the parts a pixel has are those between the pick's ends.
    const std::int32_t low = std::min(start, at);
    const std::int32_t high = std::max(start, at);
    if (low == high)
        return true;
    const int first = Rightward ? behind : edge;
    const int end = Rightward ? edge : behind;
    PackedPixel* const across = m_pick.pixels.data();
    for (int c = first; c < end; ++c)
        across[c] =
            PackedPixel{edges[Rightward ? c + 1 : c] - edges[Rightward ? c : c + 1],
                        std::min(high, (c + 1) << kStepBits) - std::max(low, c << kStepBits)};
    m_pick.first = first;
    m_pick.end = end;
    return true;
}

void AreaAverager::SumAnyPieces(const PickPiece* pieces, std::size_t count,
                                const PlaceInParts& place) {
    PackedPixel* const across = m_pick.pixels.data();
    // The column being summed, held apart from the row until a piece leaves it: most pieces of a
    // fitted rug are narrower than a pixel, and a run of them adds up here.
    int column = -1;
    PackedPixel held;
    int first = m_pick.first;
    int end = m_pick.end;
    const auto flush = [&] {
        if (column < 0)
            return;
        across[column].colors += held.colors;
        across[column].covered += held.covered;
        first = std::min(first, column);
        end = std::max(end, column + 1);
        held = PackedPixel{};
    };
    // Each edge is mapped once: a piece starts where the one before it ended.
    float lastX = pieces[0].x1;
    std::int32_t lastParts = place(lastX);
    for (std::size_t i = 0; i < count; ++i) {
        const std::int32_t a = pieces[i].x1 == lastX ? lastParts : place(pieces[i].x1);
        lastX = pieces[i].x2;
        lastParts = place(lastX);
        const std::int32_t left = std::min(a, lastParts);
        const std::int32_t right = std::max(a, lastParts);
        if (left >= right)
            continue;
        const Rgb color = pieces[i].color;
        const std::uint64_t packed = static_cast<std::uint64_t>(RedOf(color)) |
                                     static_cast<std::uint64_t>(GreenOf(color)) << kField |
                                     static_cast<std::uint64_t>(BlueOf(color)) << (2 * kField);
        const auto add = [packed](PackedPixel& to, std::int32_t parts) {
            to.colors += packed * static_cast<std::uint64_t>(parts);
            to.covered += parts;
        };
        const int from = left >> kStepBits;
        const int to = (right - 1) >> kStepBits;
        if (from != column) {
            flush();
            column = from;
        }
        if (from == to) {
            add(held, right - left);
            continue;
        }
        add(held, ((from + 1) << kStepBits) - left);
        flush();
        for (int c = from + 1; c < to; ++c)
            add(across[c], kSteps);
        first = std::min(first, from + 1);
        end = std::max(end, to);
        column = to;
        add(held, right - (to << kStepBits));
    }
    flush();
    m_pick.first = first;
    m_pick.end = end;
}

void AreaAverager::AddPick(double y1, double y2, const PickPiece* pieces, std::size_t count,
                           double originX, double perTwip) {
    if (!CoversRows(y1, y2))
        return;
    const double top = std::min(y1, y2) * m_scale;
    const double bottom = std::max(y1, y2) * m_scale;
    // The pick's edges are rounded where they lie in the image, and then cut to the band, so that
    // a row gets the same share of the pick whichever band writes it.
    const std::int64_t pickTop = std::max<std::int64_t>(Parts(top, kSteps), 0);
    const std::int64_t topParts =
        std::max(pickTop, static_cast<std::int64_t>(m_band.first) << kStepBits);
    const std::int64_t bottomParts =
        std::min(Parts(bottom, kSteps), static_cast<std::int64_t>(m_band.end) << kStepBits);
    if (topParts >= bottomParts)
        return;

    m_pick.Clear();
    SumPieces(pieces, count, originX, perTwip);
    if (m_pick.first >= m_pick.end)
        return;

    // Down the pick's rows: one it covers whole, and no other pick touches, is written at once;
    // one it covers in part is held for the picks that share it.
    const auto firstRow = static_cast<int>(topParts >> kStepBits);
    const auto lastRow = static_cast<int>((bottomParts - 1) >> kStepBits);
    for (int row = firstRow; row <= lastRow; ++row) {
        const std::int64_t rowTop = static_cast<std::int64_t>(row) << kStepBits;
        const auto share = static_cast<std::int32_t>(std::min(bottomParts, rowTop + kSteps) -
                                                     std::max(topParts, rowTop));
        auto held = m_open.find(row);
        if (share == kSteps && held == m_open.end()) {
            WritePick(row);
            continue;
        }
        if (held == m_open.end())
            held = m_open.emplace(row, SpareSums()).first;
        held->second.Add(m_pick, share);
    }
    // Every row below this pick's top is complete: the picks that follow lie above it.
    WriteRowsBelow(pickTop);
}

AreaAverager::Sums AreaAverager::SpareSums() {
    if (m_spare.empty()) {
        Sums sums;
        sums.Reset(m_image.width);
        return sums;
    }
    Sums sums = std::move(m_spare.back());
    m_spare.pop_back();
    return sums;
}

void AreaAverager::WriteRowsBelow(std::int64_t topParts) {
    // A row that starts below the top of the last pick lies below all the picks still to come.
    const auto firstComplete = static_cast<int>(topParts >> kStepBits) + 1;
    while (!m_open.empty() && m_open.rbegin()->first >= firstComplete) {
        const auto last = std::prev(m_open.end());
        Write(last->first, last->second, 2 * kStepBits);
        last->second.Clear();
        m_spare.push_back(std::move(last->second));
        m_open.erase(last);
    }
}

void AreaAverager::Finish() {
    for (auto& [row, sums] : m_open) {
        Write(row, sums, 2 * kStepBits);
        sums.Clear();
        m_spare.push_back(std::move(sums));
    }
    m_open.clear();
}

void AreaAverager::Write(int row, const Sums& sums, int shift) {
    std::uint32_t* const line = m_image.pixels + row * m_image.stride;
    const Pixel* sum = sums.pixels.data();
    for (int c = sums.first; c < sums.end; ++c)
        Lay(line[c], sum[c], shift);
}

void AreaAverager::WritePick(int row) {
    constexpr std::uint64_t kMask = (std::uint64_t{1} << kField) - 1;
    std::uint32_t* const line = m_image.pixels + row * m_image.stride;
    const PackedPixel* sum = m_pick.pixels.data();
    for (int c = m_pick.first; c < m_pick.end; ++c) {
        const std::uint64_t colors = sum[c].colors;
        Lay(line[c],
            Pixel{static_cast<std::int64_t>(colors & kMask),
                  static_cast<std::int64_t>((colors >> kField) & kMask),
                  static_cast<std::int64_t>(colors >> (2 * kField)), sum[c].covered},
            kStepBits);
    }
}
