#include "areaaverager.h"

#include <algorithm>
#include <cmath>

namespace {

// A place in the image, in parts of a pixel, rounded to the nearest part.
std::int64_t Parts(double pixels, int steps) {
    return std::llround(pixels * steps);
}

} // namespace

void AreaAverager::Sums::Reset(int width) {
    pixels.assign(static_cast<std::size_t>(width), Pixel{});
    first = width;
    end = 0;
}

void AreaAverager::Sums::Clear() {
    std::fill(pixels.begin() + first, pixels.begin() + std::max(first, end), Pixel{});
    first = static_cast<int>(pixels.size());
    end = 0;
}

void AreaAverager::Sums::Add(const Sums& other, std::int32_t weight) {
    Pixel* to = pixels.data();
    const Pixel* from = other.pixels.data();
    for (int c = other.first; c < other.end; ++c) {
        to[c].red += weight * from[c].red;
        to[c].green += weight * from[c].green;
        to[c].blue += weight * from[c].blue;
        to[c].covered += weight * from[c].covered;
    }
    first = std::min(first, other.first);
    end = std::max(end, other.end);
}

AreaAverager::AreaAverager(QImage& image, double scale)
    : m_image(image), m_scale(scale), m_width(image.width()), m_height(image.height()) {
    m_pick.Reset(m_width);
}

bool AreaAverager::CoversRows(double y1, double y2) const {
    const double top = std::min(y1, y2) * m_scale;
    const double bottom = std::max(y1, y2) * m_scale;
    return bottom > 0 && top < m_height && bottom > top;
}

void AreaAverager::SumPieces(const PickPiece* pieces, std::size_t count, double originX,
                             double perTwip) {
    if (count == 0)
        return;
    Pixel* const across = m_pick.pixels.data();
    const double rightmost = static_cast<double>(m_width) * kSteps;
    // The column being summed, held apart from the row until a piece leaves it: most pieces of a
    // fitted rug are narrower than a pixel, and a run of them adds up here.
    int column = -1;
    Pixel held;
    const auto flush = [&] {
        if (column < 0)
            return;
        Pixel& to = across[column];
        to.red += held.red;
        to.green += held.green;
        to.blue += held.blue;
        to.covered += held.covered;
        m_pick.first = std::min(m_pick.first, column);
        m_pick.end = std::max(m_pick.end, column + 1);
        held = Pixel{};
    };
    // Each edge is mapped once, to parts of a pixel within the image (rounded to the nearest; a
    // place is never below zero there): a piece starts where the one before it ended.
    const double partsPerTwip = perTwip * m_scale * kSteps;
    const auto place = [&](float x) {
        const double parts = std::clamp((x - originX) * partsPerTwip, 0.0, rightmost);
        return static_cast<std::int32_t>(parts + 0.5);
    };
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
        const auto red = static_cast<std::int32_t>(RedOf(pieces[i].color));
        const auto green = static_cast<std::int32_t>(GreenOf(pieces[i].color));
        const auto blue = static_cast<std::int32_t>(BlueOf(pieces[i].color));
        const auto add = [&](Pixel& to, std::int32_t parts) {
            to.red += red * parts;
            to.green += green * parts;
            to.blue += blue * parts;
            to.covered += parts;
        };
        const auto first = static_cast<int>(left >> kStepBits);
        const auto last = static_cast<int>((right - 1) >> kStepBits);
        if (first != column) {
            flush();
            column = first;
        }
        if (first == last) {
            add(held, right - left);
            continue;
        }
        add(held, ((first + 1) << kStepBits) - left);
        flush();
        for (int c = first + 1; c < last; ++c)
            add(across[c], kSteps);
        m_pick.first = std::min(m_pick.first, first + 1);
        m_pick.end = std::max(m_pick.end, last);
        column = last;
        add(held, right - (last << kStepBits));
    }
    flush();
}

void AreaAverager::AddPick(double y1, double y2, const PickPiece* pieces, std::size_t count,
                           double originX, double perTwip) {
    const double top = std::min(y1, y2) * m_scale;
    const double bottom = std::max(y1, y2) * m_scale;
    if (!(bottom > 0 && top < m_height && bottom > top))
        return;
    const std::int64_t topParts = std::max<std::int64_t>(Parts(top, kSteps), 0);
    const std::int64_t bottomParts =
        std::min(Parts(bottom, kSteps), static_cast<std::int64_t>(m_height) << kStepBits);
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
            Write(row, m_pick, kStepBits);
            continue;
        }
        if (held == m_open.end())
            held = m_open.emplace(row, SpareSums()).first;
        held->second.Add(m_pick, share);
    }
    // Every row below this pick's top is complete: the picks that follow lie above it.
    WriteRowsBelow(topParts);
}

AreaAverager::Sums AreaAverager::SpareSums() {
    if (m_spare.empty()) {
        Sums sums;
        sums.Reset(m_width);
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
    // The colors over what the image held, in proportion to the area they leave; premultiplied,
    // so that an image with transparency (a vector file's layer) gets the coverage as its alpha.
    auto* line = reinterpret_cast<QRgb*>(m_image.scanLine(row));
    const Pixel* sum = sums.pixels.data();
    const std::int32_t full = std::int32_t{1} << shift;
    const std::int32_t half = full / 2;
    for (int c = sums.first; c < sums.end; ++c) {
        const Pixel& p = sum[c];
        // Covered whole: each sum is at most 255 times `full`, so no channel needs a clamp.
        if (p.covered == full) {
            line[c] =
                qRgb((p.red + half) >> shift, (p.green + half) >> shift, (p.blue + half) >> shift);
            continue;
        }
        if (p.covered <= 0)
            continue;
        // Picks meet edge to edge: a pixel they cover all but a part or two of (their rounding
        // of edges), or a hair more, hides what was under it, and shows their own average.
        if (p.covered >= full - (full >> kStepBits)) {
            const std::int32_t by = p.covered;
            line[c] = qRgb((p.red + by / 2) / by, (p.green + by / 2) / by, (p.blue + by / 2) / by);
            continue;
        }
        const std::int32_t left = full - p.covered;
        const QRgb under = line[c];
        line[c] = qRgba((p.red + left * qRed(under) + half) >> shift,
                        (p.green + left * qGreen(under) + half) >> shift,
                        (p.blue + left * qBlue(under) + half) >> shift,
                        (255 * p.covered + left * qAlpha(under) + half) >> shift);
    }
}
