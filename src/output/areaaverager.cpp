#include "areaaverager.h"

#include <algorithm>
#include <cmath>

namespace {

// A whole row of a pick, but for the rounding of its edges.
constexpr double kWholeRow = 1 - 1e-9;

// A channel's value from its sum, rounded to the nearest: sums are never below zero.
int Channel(float sum) {
    return std::min(static_cast<int>(sum + 0.5f), 255);
}

} // namespace

void AreaAverager::Sums::Reset(int width) {
    pixels.assign(static_cast<std::size_t>(width) + 1, Pixel{});
    first = width;
    end = 0;
}

void AreaAverager::Sums::Clear() {
    // The column to spare past the end may hold a share of nothing: cleared with the rest.
    std::fill(pixels.begin() + first, pixels.begin() + std::max(first, end + 1), Pixel{});
    first = static_cast<int>(pixels.size());
    end = 0;
}

void AreaAverager::Sums::Add(const Sums& other, float weight) {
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

void AreaAverager::AddPick(double y1, double y2, const PickPiece* pieces, std::size_t count,
                           double originX, double perTwip) {
    const double top = std::min(y1, y2) * m_scale;
    const double bottom = std::max(y1, y2) * m_scale;
    if (!(bottom > 0 && top < m_height && bottom > top))
        return;

    // The pick across the image: each pixel's share of each piece. Most pieces of a fitted rug
    // are narrower than a pixel and lie across at most two: those are summed without a branch
    // on where they fall, since that is a coin's toss for the processor to guess.
    m_pick.Clear();
    Pixel* const across = m_pick.pixels.data();
    for (std::size_t i = 0; i < count; ++i) {
        double left = ((pieces[i].x1 - originX) * perTwip) * m_scale;
        double right = ((pieces[i].x2 - originX) * perTwip) * m_scale;
        if (left > right)
            std::swap(left, right);
        left = std::max(left, 0.0);
        right = std::min(right, static_cast<double>(m_width));
        if (!(left < right))
            continue;
        const Pixel color{static_cast<float>(RedOf(pieces[i].color)),
                          static_cast<float>(GreenOf(pieces[i].color)),
                          static_cast<float>(BlueOf(pieces[i].color)), 1};
        const int first = static_cast<int>(left);
        if (right - left <= 1) {
            // Its share of the column it starts in, and the rest in the next (the buffer has a
            // column to spare past the image for a piece that ends on its right edge).
            const auto here = static_cast<float>(std::min(right, first + 1.0) - left);
            const auto next = static_cast<float>(right - left) - here;
            across[first].Add(color, here);
            across[first + 1].Add(color, next);
            m_pick.first = std::min(m_pick.first, first);
            m_pick.end = std::max(m_pick.end, std::min(first + 2, m_width));
            continue;
        }
        int last = static_cast<int>(right);
        if (last == right)
            --last;
        last = std::min(last, m_width - 1);
        across[first].Add(color, static_cast<float>((first + 1) - left));
        for (int c = first + 1; c < last; ++c)
            across[c].Add(color, 1);
        across[last].Add(color, static_cast<float>(right - last));
        m_pick.first = std::min(m_pick.first, first);
        m_pick.end = std::max(m_pick.end, last + 1);
    }
    if (m_pick.first >= m_pick.end)
        return;

    // Down the pick's rows: one it covers whole, and no other pick touches, is written at once;
    // one it covers in part is held for the picks that share it.
    const int firstRow = std::max(static_cast<int>(std::floor(top)), 0);
    const int lastRow = std::min(static_cast<int>(std::ceil(bottom)) - 1, m_height - 1);
    for (int row = firstRow; row <= lastRow; ++row) {
        const double share = std::min(bottom, row + 1.0) - std::max(top, static_cast<double>(row));
        auto held = m_open.find(row);
        if (share >= kWholeRow && held == m_open.end()) {
            Write(row, m_pick);
            continue;
        }
        if (held == m_open.end())
            held = m_open.emplace(row, SpareSums()).first;
        held->second.Add(m_pick, static_cast<float>(share));
    }
    // Every row below this pick's top is complete: the picks that follow lie above it.
    WriteRowsBelow(top);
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

void AreaAverager::WriteRowsBelow(double top) {
    // A row that starts below the top of the last pick lies below all the picks still to come.
    const int firstComplete = static_cast<int>(std::floor(top)) + 1;
    while (!m_open.empty() && m_open.rbegin()->first >= firstComplete) {
        const auto last = std::prev(m_open.end());
        Write(last->first, last->second);
        last->second.Clear();
        m_spare.push_back(std::move(last->second));
        m_open.erase(last);
    }
}

void AreaAverager::Finish() {
    for (auto& [row, sums] : m_open) {
        Write(row, sums);
        sums.Clear();
        m_spare.push_back(std::move(sums));
    }
    m_open.clear();
}

void AreaAverager::Write(int row, const Sums& sums) {
    // The colors over what the image held, in proportion to the area they leave; premultiplied,
    // so that an image with transparency (a vector file's layer) gets the coverage as its alpha.
    auto* line = reinterpret_cast<QRgb*>(m_image.scanLine(row));
    const Pixel* sum = sums.pixels.data();
    for (int c = sums.first; c < sums.end; ++c) {
        const float laid = sum[c].covered;
        // Picks meet edge to edge: a pixel they cover whole hides what was under it, whatever
        // the rounding of their edges laid a hair more or less.
        if (laid >= 1 - 1e-5f) {
            line[c] = qRgb(Channel(sum[c].red), Channel(sum[c].green), Channel(sum[c].blue));
            continue;
        }
        if (laid <= 0)
            continue;
        const float left = 1 - laid;
        const QRgb under = line[c];
        line[c] = qRgba(Channel(sum[c].red + left * static_cast<float>(qRed(under))),
                        Channel(sum[c].green + left * static_cast<float>(qGreen(under))),
                        Channel(sum[c].blue + left * static_cast<float>(qBlue(under))),
                        Channel(255 * laid + left * static_cast<float>(qAlpha(under))));
    }
}
