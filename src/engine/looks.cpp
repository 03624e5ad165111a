#include "looks.h"

#include "picktrace.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace {

constexpr const char* kLookNames[] = {"stacked", "diagonal", "zigzag", "bands", "hit-and-miss"};

// Picks read in a row where a long rug is sampled: enough for a pick and the three before it, the
// looks' comparisons.
constexpr long kRunOfPicks = 6;

// Reads the color under each column of the picks it wants.
class GridReader final : public PickConsumer {
public:
    GridReader(PickGrid& grid, double width, long totalPicks, long mostPicks)
        : m_grid(grid), m_step(width / grid.columns), m_total(std::max(1L, totalPicks)),
          m_runs(totalPicks > mostPicks ? std::max(1L, mostPicks / kRunOfPicks) : 0) {}

    bool ShowsPick(float, float) override {
        ++m_pick;
        m_shown = Wanted(m_pick);
        return m_shown;
    }

    void TakePick(float, float, const PickPiece* pieces, std::size_t count) override {
        if (!m_shown)
            return;
        const int columns = m_grid.columns;
        const std::size_t at = m_grid.colors.size();
        m_grid.colors.resize(at + static_cast<std::size_t>(columns), 0);
        PickGrid::Color* row = m_grid.colors.data() + at;
        for (std::size_t i = 0; i < count; ++i) {
            const double lo = std::min(pieces[i].x1, pieces[i].x2) / m_step;
            const double hi = std::max(pieces[i].x1, pieces[i].x2) / m_step;
            // The columns whose middles the piece covers.
            const int first = std::max(0, static_cast<int>(std::ceil(lo - 0.5)));
            const int last = std::min(columns - 1, static_cast<int>(std::ceil(hi - 0.5)) - 1);
            const PickGrid::Color color = ColorOf(pieces[i].color);
            for (int c = first; c <= last; ++c)
                row[c] = color;
        }
        m_grid.picks.push_back(m_pick);
    }

private:
    PickGrid::Color ColorOf(Rgb rgb) {
        std::vector<Rgb>& palette = m_grid.palette;
        const auto found = std::find(palette.begin(), palette.end(), rgb);
        if (found != palette.end())
            return static_cast<PickGrid::Color>(found - palette.begin());
        if (palette.size() < PickGrid::kMostColors)
            palette.push_back(rgb);
        return static_cast<PickGrid::Color>(palette.size() - 1);
    }

    // Every pick of a short rug; runs of a few picks spread evenly along a long one.
    bool Wanted(long pick) const {
        if (m_runs == 0)
            return true;
        const long run = pick * m_runs / m_total;
        // The picks counted are an estimate: a pick past them starts no run.
        if (run >= m_runs)
            return false;
        const long start = (run * m_total + m_runs - 1) / m_runs;
        return pick - start < kRunOfPicks;
    }

    PickGrid& m_grid;
    double m_step;
    long m_total;
    long m_runs;
    long m_pick = -1;
    bool m_shown = false;
};

double Clip(double value) {
    return std::clamp(value, 0.0, 1.0);
}

// The share of the columns where row `a` shows the color row `b` shows `shift` columns to the
// left of it.
using Color = PickGrid::Color;

double Agreement(const Color* a, const Color* b, int columns, int shift) {
    const int from = std::max(0, shift);
    const int to = std::min(columns, columns + shift);
    if (to <= from)
        return 0;
    int same = 0;
    for (int c = from; c < to; ++c)
        same += a[c] == b[c - shift] ? 1 : 0;
    return static_cast<double>(same) / (to - from);
}

// How row `a` best matches row `b` moved sideways: the shift (not 0) and how strongly the match
// beats the match in place, 0 when it does not or the best match is weak.
struct Lean {
    int shift = 0;
    double strength = 0;
};

// Where the colors change along a row: the columns that differ from the one before.
std::vector<int> Changes(const Color* row, int columns) {
    std::vector<int> changes;
    for (int c = 1; c < columns; ++c)
        if (row[c] != row[c - 1])
            changes.push_back(c);
    return changes;
}

Lean LeanOf(const Color* a, const std::vector<int>& aChanges, const Color* b,
            const std::vector<int>& bChanges, int columns) {
    constexpr double kGoodMatch = 0.85;
    const int most = columns / 4;
    const double inPlace = Agreement(a, b, columns, 0);
    // A match moved sideways lines up the changes of one row with those of the other: only those
    // shifts are tried, the smaller first, leftwards before rightwards, so that of equal matches
    // the smaller shift wins and the same question gives the same answer.
    std::vector<char> linesUp(static_cast<std::size_t>(2 * most + 1), 0);
    for (int x : aChanges)
        for (int y : bChanges)
            if (x != y && std::abs(x - y) <= most)
                linesUp[static_cast<std::size_t>(x - y + most)] = 1;
    Lean best;
    double bestMatch = 0;
    for (int size = 1; size <= most; ++size)
        for (const int shift : {-size, size}) {
            if (!linesUp[static_cast<std::size_t>(shift + most)])
                continue;
            const double match = Agreement(a, b, columns, shift);
            if (match > bestMatch + 1e-12) {
                bestMatch = match;
                best.shift = shift;
            }
        }
    if (bestMatch >= kGoodMatch && inPlace < 1)
        best.strength = Clip((bestMatch - inPlace) / (1 - inPlace));
    return best;
}

int Sign(int value) {
    return (value > 0) - (value < 0);
}

// What one pick shows of the looks, given the two picks laid before it when they were read.
struct PickLooks {
    std::array<double, 5> strength{};
    Lean sameWay; // against the pick two before, laid the same way
    Lean across;  // against the pick before, laid the other way
};

} // namespace

const char* LookName(Look look) {
    return kLookNames[static_cast<int>(look)];
}

std::optional<Look> LookNamed(std::string_view name) {
    for (Look look : kLooks)
        if (name == LookName(look))
            return look;
    return std::nullopt;
}

std::optional<PickGrid> ReadPickGrid(RugDesign& design, const PreparedRug& rug, int columns,
                                     long mostPicks, const DrawingStop* stop) {
    if (rug.fault || columns < 1)
        return std::nullopt;
    PickGrid grid;
    grid.columns = columns;
    std::set<double> colors;
    for (int i = 1; i <= design.SegmentCount; ++i)
        colors.insert(design.ColorNumbers[i].ToNumber().value_or(0));
    grid.colorCount = static_cast<int>(colors.size());
    const long picks = static_cast<long>(std::ceil(PickCount(rug.numbers)));
    GridReader reader(grid, rug.numbers.RugWidth, picks, mostPicks);
    // Surface places are the frame's own, in inches from the rug's left and top edges.
    const DeviceTransform inInches{rug.numbers.RugLength, 0, 0};
    const RugTrace trace = TraceRugPicks(design, rug, inInches, reader, stop);
    if (trace.stopped || grid.picks.empty())
        return std::nullopt;
    return grid;
}

std::array<LookScore, 5> ScoreLooks(const PickGrid& grid) {
    const int n = grid.columns;
    const std::size_t rows = grid.picks.size();
    // How often two places anywhere agree by chance: the sum of the colors' squared shares.
    std::array<double, PickGrid::kMostColors> share{};
    for (Color color : grid.colors)
        share[color] += 1.0 / static_cast<double>(grid.colors.size());
    double chance = 0;
    for (double part : share)
        chance = chance + part * part;
    chance = std::min(chance, 0.999);
    const int k = std::max(grid.colorCount, 1);

    std::vector<PickLooks> looks(rows);
    std::vector<std::vector<int>> changesOf(rows);
    std::array<LookScore, 5> scores{};
    std::size_t counted = 0;
    for (std::size_t r = 0; r < rows; ++r) {
        const Color* row = grid.Row(r);
        std::array<int, PickGrid::kMostColors> count{};
        for (int c = 0; c < n; ++c)
            ++count[row[c]];
        changesOf[r] = Changes(row, n);
        const int changes = static_cast<int>(changesOf[r].size());
        int most = 0;
        double entropy = 0;
        for (int times : count) {
            if (times == 0)
                continue;
            most = std::max(most, times);
            const double p = static_cast<double>(times) / n;
            entropy = entropy - p * std::log(p);
        }
        const double dominant = static_cast<double>(most) / n;
        const double evenness = k > 1 ? Clip(entropy / std::log(k)) : 0;
        PickLooks& here = looks[r];
        here.strength[static_cast<int>(Look::Bands)] = k > 1 ? Clip((dominant - 0.6) / 0.35) : 1;

        const bool before = r >= 1 && grid.picks[r] - grid.picks[r - 1] == 1;
        const bool twoBefore = r >= 2 && before && grid.picks[r - 1] - grid.picks[r - 2] == 1;
        const bool threeBefore = r >= 3 && twoBefore && grid.picks[r - 2] - grid.picks[r - 3] == 1;
        // Colors that change along the pick; a pick of one color has no columns or lines.
        const bool patterned = changes >= 1 && dominant < 0.95;
        if (twoBefore && patterned) {
            const Color* one = grid.Row(r - 1);
            const Color* two = grid.Row(r - 2);
            const double inPlace = std::max(Agreement(row, one, n, 0), Agreement(row, two, n, 0));
            here.sameWay = LeanOf(row, changesOf[r], two, changesOf[r - 2], n);
            here.across = LeanOf(row, changesOf[r], one, changesOf[r - 1], n);
            // Colors that land where they were, unless they match better moved along: the
            // further along, the less they stack (a slow drift still reads as columns).
            const auto moved = [n](const Lean& lean) {
                return lean.strength * std::min(1.0, std::abs(lean.shift) / (n / 8.0));
            };
            here.strength[static_cast<int>(Look::Stacked)] =
                Clip((inPlace - chance) / (1 - chance)) *
                (1 - std::max(moved(here.sameWay), moved(here.across)));
            const PickLooks& last = looks[r - 1];
            // The picks laid each way lean opposite ways: zigzags and diamonds.
            if (here.sameWay.strength > 0 && last.sameWay.strength > 0 &&
                Sign(here.sameWay.shift) == -Sign(last.sameWay.shift))
                here.strength[static_cast<int>(Look::Zigzag)] =
                    std::min(here.sameWay.strength, last.sameWay.strength);
            // Every pick moves the colors the same way as the pick before did, and so twice as
            // far from the pick two before: diagonals.
            if (here.across.strength > 0 && last.across.strength > 0 && here.sameWay.strength > 0 &&
                Sign(here.across.shift) == Sign(last.across.shift) &&
                Sign(here.sameWay.shift) == Sign(here.across.shift))
                here.strength[static_cast<int>(Look::Diagonal)] =
                    std::min(here.across.strength, last.across.strength);
        }
        // A pick is judged once the three before it can be seen (the one before leans against
        // its own two before), or when it is all one color.
        if (!threeBefore && patterned)
            continue;
        double structure = 0;
        for (Look look : {Look::Stacked, Look::Diagonal, Look::Zigzag, Look::Bands})
            structure = std::max(structure, here.strength[static_cast<int>(look)]);
        here.strength[static_cast<int>(Look::HitAndMiss)] = (1 - structure) * evenness;
        ++counted;
        for (Look look : kLooks) {
            const double strength = here.strength[static_cast<int>(look)];
            scores[static_cast<int>(look)].score += strength;
            scores[static_cast<int>(look)].share += strength >= 0.5 ? 1 : 0;
        }
    }
    if (counted > 0)
        for (LookScore& score : scores) {
            score.score = score.score / static_cast<double>(counted);
            score.share = score.share / static_cast<double>(counted);
        }
    return scores;
}

LookScore ScoreLook(const PickGrid& grid, Look look) {
    return ScoreLooks(grid)[static_cast<int>(look)];
}
