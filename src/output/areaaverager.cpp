#include "areaaverager.h"

#include <algorithm>
#include <cmath>

namespace {

// A whole row of a pick, but for the rounding of its edges.
constexpr double kWholeRow = 1 - 1e-9;

} // namespace

void AreaAverager::Sums::Reset(int width) {
    red.assign(static_cast<std::size_t>(width), 0);
    green.assign(static_cast<std::size_t>(width), 0);
    blue.assign(static_cast<std::size_t>(width), 0);
    covered.assign(static_cast<std::size_t>(width), 0);
    first = width;
    end = 0;
}

void AreaAverager::Sums::Clear() {
    for (int c = first; c < end; ++c)
        red[c] = green[c] = blue[c] = covered[c] = 0;
    first = static_cast<int>(red.size());
    end = 0;
}

void AreaAverager::Sums::Add(const Sums& other, float weight) {
    for (int c = other.first; c < other.end; ++c) {
        red[c] += weight * other.red[c];
        green[c] += weight * other.green[c];
        blue[c] += weight * other.blue[c];
        covered[c] += weight * other.covered[c];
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

    // The pick across the image: each pixel's share of each piece.
    m_pick.Clear();
    for (std::size_t i = 0; i < count; ++i) {
        double left = ((pieces[i].x1 - originX) * perTwip) * m_scale;
        double right = ((pieces[i].x2 - originX) * perTwip) * m_scale;
        if (left > right)
            std::swap(left, right);
        left = std::max(left, 0.0);
        right = std::min(right, static_cast<double>(m_width));
        if (!(left < right))
            continue;
        const auto red = static_cast<float>(RedOf(pieces[i].color));
        const auto green = static_cast<float>(GreenOf(pieces[i].color));
        const auto blue = static_cast<float>(BlueOf(pieces[i].color));
        const int first = static_cast<int>(left);
        const int last = std::min(static_cast<int>(std::ceil(right)) - 1, m_width - 1);
        for (int c = first; c <= last; ++c) {
            const auto share = static_cast<float>(std::min(right, c + 1.0) -
                                                  std::max(left, static_cast<double>(c)));
            m_pick.red[c] += share * red;
            m_pick.green[c] += share * green;
            m_pick.blue[c] += share * blue;
            m_pick.covered[c] += share;
        }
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
        const auto held = m_open.find(row);
        if (share >= kWholeRow && held == m_open.end()) {
            Write(row, m_pick);
            continue;
        }
        Sums& sums = held != m_open.end() ? held->second : m_open[row];
        if (held == m_open.end())
            sums.Reset(m_width);
        sums.Add(m_pick, static_cast<float>(share));
    }
    // Every row below this pick's top is complete: the picks that follow lie above it.
    WriteRowsBelow(top);
}

void AreaAverager::WriteRowsBelow(double top) {
    // A row that starts below the top of the last pick lies below all the picks still to come.
    const int firstComplete = static_cast<int>(std::floor(top)) + 1;
    while (!m_open.empty() && m_open.rbegin()->first >= firstComplete) {
        const auto last = std::prev(m_open.end());
        Write(last->first, last->second);
        m_open.erase(last);
    }
}

void AreaAverager::Finish() {
    for (const auto& [row, sums] : m_open)
        Write(row, sums);
    m_open.clear();
}

void AreaAverager::Write(int row, const Sums& sums) {
    // The colors over what the image held, in proportion to the area they leave; premultiplied,
    // so that an image with transparency (a vector file's layer) gets the coverage as its alpha.
    auto* line = reinterpret_cast<QRgb*>(m_image.scanLine(row));
    for (int c = sums.first; c < sums.end; ++c) {
        // Picks meet edge to edge; what the rounding of their edges lays twice is taken once.
        const float scale = sums.covered[c] > 1 ? 1 / sums.covered[c] : 1;
        const float covered = std::min(sums.covered[c], 1.0f);
        if (covered <= 0)
            continue;
        const float left = 1 - covered;
        const QRgb under = line[c];
        const auto mix = [&](float sum, int below) {
            return std::clamp(
                static_cast<int>(std::lround(scale * sum + left * static_cast<float>(below))), 0,
                255);
        };
        line[c] = qRgba(mix(sums.red[c], qRed(under)), mix(sums.green[c], qGreen(under)),
                        mix(sums.blue[c], qBlue(under)), mix(covered * 255 / scale, qAlpha(under)));
    }
}
