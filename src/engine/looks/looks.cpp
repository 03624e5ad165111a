#include "looks.h"

#include "engine/trace/picktrace.h"
#include "hotloops.h"
#include "repeatedsum.h"
#include "rowruns.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <span>
#include <type_traits>

namespace {

constexpr const char* kLookNames[] = {"stacked", "zigzag", "bands", "hit-and-miss"};
constexpr const char* kLookWords[] = {
    "stacked: columns, blocks and checks",
    "zigzag: diamonds, argyle and chevrons",
    "bands: stripes across the rug",
    "hit-and-miss: colors spread evenly",
};

// Picks read in a row where a long rug is sampled: a pick and the farthest it is compared with,
// and a few more to judge.
constexpr long kRunOfPicks = kLookSpacings.back() + 4;

// A color as the grid holds it: its place in the palette, where a color met first goes last.
PickGrid::Color ColorOf(Rgb rgb, std::vector<Rgb>& palette) {
    const auto found = std::find(palette.begin(), palette.end(), rgb);
    if (found != palette.end())
        return static_cast<PickGrid::Color>(found - palette.begin());
    if (palette.size() < PickGrid::kMostColors)
        palette.push_back(rgb);
    return static_cast<PickGrid::Color>(palette.size() - 1);
}

// Reads a pick's colors into a row of `columns`, `step` apart.
TAVORIN_HOT_LOOP void ReadRow(const PickPiece* pieces, std::size_t count, double step, int columns,
                              PickGrid::Color* row, std::vector<Rgb>& palette) {
    if (count == 0)
        return;
    // A piece starts where the one before it ended: its place across is worked out once.
    float lastX = pieces[0].x1;
    double lastPlace = lastX / step;
    for (std::size_t i = 0; i < count; ++i) {
        const double from = pieces[i].x1 == lastX ? lastPlace : pieces[i].x1 / step;
        lastX = pieces[i].x2;
        lastPlace = lastX / step;
        const double lo = std::min(from, lastPlace);
        const double hi = std::max(from, lastPlace);
        // The columns whose middles the piece covers.
        const int first = std::max(0, static_cast<int>(std::ceil(lo - 0.5)));
        const int last = std::min(columns - 1, static_cast<int>(std::ceil(hi - 0.5)) - 1);
        const PickGrid::Color color = ColorOf(pieces[i].color, palette);
        for (int c = first; c <= last; ++c)
            row[c] = color;
    }
}

// Reads the color under each column of the picks it wants.
class GridReader final : public PickConsumer {
public:
    GridReader(PickGrid& grid, double width, long totalPicks, long mostPicks)
        : m_grid(grid), m_step(width / grid.columns), m_total(std::max(1L, totalPicks)),
          m_runs(totalPicks > mostPicks ? std::max(1L, mostPicks / kRunOfPicks) : 0) {
        const long rows = m_runs > 0 ? m_runs * kRunOfPicks : m_total;
        m_grid.picks.reserve(static_cast<std::size_t>(rows));
        m_grid.colors.reserve(static_cast<std::size_t>(rows) *
                              static_cast<std::size_t>(m_grid.columns));
    }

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
        ReadRow(pieces, count, m_step, columns, m_grid.colors.data() + at, m_grid.palette);
        m_grid.picks.push_back(m_pick);
    }

private:
    // Every pick of a short rug; runs of a few picks spread evenly along a long one: a pick is
    // in run pick * runs / total, which starts at pick ceil(run * total / runs). The picks come
    // one after another, so the run moves on a step at a time.
    bool Wanted(long pick) {
        if (m_runs == 0)
            return true;
        while (m_run < m_runs && (m_run + 1) * m_total <= pick * m_runs) {
            ++m_run;
            m_runStart = (m_run * m_total + m_runs - 1) / m_runs;
        }
        // The picks counted are an estimate: a pick past them starts no run.
        if (m_run >= m_runs)
            return false;
        return pick - m_runStart < kRunOfPicks;
    }

    PickGrid& m_grid;
    double m_step;
    long m_total;
    long m_runs;
    long m_pick = -1;
    long m_run = 0;
    long m_runStart = 0;
    bool m_shown = false;
};

double Clip(double value) {
    return std::clamp(value, 0.0, 1.0);
}

using Color = PickGrid::Color;
static_assert(std::is_same_v<Color, RowColor>);

// The share of the columns where row `a` shows the color row `b` shows.
double AgreementInPlace(const Color* a, const Color* b, int columns) {
    return static_cast<double>(ColumnsAlike(a, b, columns)) / columns;
}

// How row `a` matches row `b`, in place and at best moved sideways by up to `most` columns: the
// shift (not 0) of the best such match. Only shifts that line up a change of one row with a
// change of the other can beat the match in place, so only those are tried, the smaller first and
// leftwards before rightwards, so that of equal matches the smaller shift wins and the same
// question gives the same answer.
struct Match {
    double inPlace = 0;
    double moved = 0;
    int shift = 0;
};

// What a match needs while it works, kept from one to the next.
struct MatchScratch {
    std::vector<char> linesUp;
    ShiftScratch byShift;
};

Match MatchOf(const Color* a, std::span<const int> aStarts, const Color* b,
              std::span<const int> bStarts, int columns, int most, MatchScratch& scratch) {
    Match match;
    match.inPlace = AgreementInPlace(a, b, columns);
    if (most < 1)
        return match;
    // The shifts that line up a change of one row with a change of the other.
    std::vector<char>& linesUp = scratch.linesUp;
    linesUp.assign(static_cast<std::size_t>(2 * most + 1), 0);
    const std::size_t bLast = bStarts.size() - 1;
    std::size_t near = 1;
    bool anyLinesUp = false;
    for (std::size_t i = 1; i + 1 < aStarts.size(); ++i) {
        const int x = aStarts[i];
        while (near < bLast && bStarts[near] < x - most)
            ++near;
        for (std::size_t j = near; j < bLast && bStarts[j] <= x + most; ++j)
            if (bStarts[j] != x) {
                linesUp[static_cast<std::size_t>(x - bStarts[j] + most)] = 1;
                anyLinesUp = true;
            }
    }
    if (!anyLinesUp)
        return match;
    const std::vector<int>& same = AgreementsByShift(a, aStarts, b, bStarts, most, scratch.byShift);
    for (int size = 1; size <= most; ++size)
        for (const int shift : {-size, size}) {
            if (!linesUp[static_cast<std::size_t>(shift + most)])
                continue;
            const double agreement =
                static_cast<double>(same[static_cast<std::size_t>(shift + most)]) /
                (columns - std::abs(shift));
            if (agreement > match.moved + 1e-12) {
                match.moved = agreement;
                match.shift = shift;
            }
        }
    return match;
}

// The columns of a row each color covers, added to `count`, run by run.
using ColorCounts = std::array<long, PickGrid::kMostColors>;
void CountColumns(const Color* row, std::span<const int> starts, ColorCounts& count) {
    for (std::size_t i = 0; i + 1 < starts.size(); ++i)
        count[row[starts[i]]] += starts[i + 1] - starts[i];
}

// A match close enough that the eye takes one row for the other.
constexpr double kGoodMatch = 0.85;

// How strongly a match leans: how much better it is moved than in place, when moved it is good.
double LeanOf(const Match& match) {
    if (match.moved < kGoodMatch || match.moved <= match.inPlace || match.inPlace >= 1)
        return 0;
    return Clip((match.moved - match.inPlace) / (1 - match.inPlace));
}

int Sign(int value) {
    return (value > 0) - (value < 0);
}

// A pick's matches with the picks kLookSpacings before it.
using Matches = std::array<Match, kLookSpacings.size()>;

} // namespace

const char* LookName(PoolingLook look) {
    return kLookNames[static_cast<int>(look)];
}

const char* LookWords(PoolingLook look) {
    return kLookWords[static_cast<int>(look)];
}

std::optional<PoolingLook> LookNamed(std::string_view name) {
    for (PoolingLook look : kPoolingLooks)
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
    grid.pickHeight = rug.schedule.PickHeight;
    grid.columnWidth = rug.numbers.RugWidth / columns;
    const long picks = static_cast<long>(std::ceil(PickCount(rug.numbers)));
    GridReader reader(grid, rug.numbers.RugWidth, picks, mostPicks);
    // Surface places are the frame's own, in inches from the rug's left and top edges.
    const DeviceTransform inInches{rug.numbers.RugLength, 0, 0};
    const RugTrace trace = TraceRugPicks(design, rug, inInches, reader, stop);
    if (trace.stopped || grid.picks.empty())
        return std::nullopt;
    return grid;
}

TAVORIN_HOT_LOOP LookScores ScoreLooks(const PickGrid& grid) {
    const int n = grid.columns;
    const std::size_t rows = grid.picks.size();
    RowRuns startsOf(rows);
    ColorCounts places{};
    for (std::size_t r = 0; r < rows; ++r) {
        startsOf.Read(r, grid.Row(r), n);
        CountColumns(grid.Row(r), startsOf.Of(r), places);
    }
    // How often two places anywhere agree by chance: the sum of the colors' squared shares, a
    // share being 1/N added once for each place of the color.
    const double onePlace = 1.0 / static_cast<double>(grid.colors.size());
    std::array<double, PickGrid::kMostColors> share{};
    for (std::size_t color = 0; color < share.size(); ++color)
        share[color] = RepeatedSum(onePlace, places[color]);
    double chance = 0;
    for (double part : share)
        chance = chance + part * part;
    chance = std::min(chance, 0.999);
    const auto aboveChance = [chance](double agreement) {
        return Clip((agreement - chance) / (1 - chance));
    };
    const int k = std::max(grid.colorCount, 1);
    // The most columns a visible line runs sideways over `spacing` picks.
    const auto steepest = [&](long spacing) {
        const double run = kSteepestRun * grid.pickHeight * static_cast<double>(spacing) /
                           std::max(grid.columnWidth, 1e-9);
        return static_cast<int>(std::min(static_cast<double>(n / 4), std::floor(run)));
    };

    MatchScratch scratch;
    std::vector<std::optional<Matches>> matchesOf(rows);
    LookScores scores{};
    std::size_t counted = 0;
    const long farthest = kLookSpacings.back();
    for (std::size_t r = 0; r < rows; ++r) {
        const Color* row = grid.Row(r);
        // Only picks whose farthest comparison was read in the same run are judged.
        const bool judged =
            r >= static_cast<std::size_t>(farthest) &&
            grid.picks[r] - grid.picks[r - static_cast<std::size_t>(farthest)] == farthest;
        if (!judged)
            continue;
        ColorCounts count{};
        CountColumns(row, startsOf.Of(r), count);
        long most = 0;
        double entropy = 0;
        for (long times : count) {
            if (times == 0)
                continue;
            most = std::max(most, times);
            const double p = static_cast<double>(times) / n;
            entropy = entropy - p * std::log(p);
        }
        const double dominant = static_cast<double>(most) / n;
        const bool patterned = startsOf.Of(r).size() > 2 && dominant < 0.95;
        Matches matches{};
        for (std::size_t s = 0; s < kLookSpacings.size(); ++s) {
            const std::size_t before = r - static_cast<std::size_t>(kLookSpacings[s]);
            matches[s] = MatchOf(row, startsOf.Of(r), grid.Row(before), startsOf.Of(before), n,
                                 steepest(kLookSpacings[s]), scratch);
        }
        matchesOf[r] = matches;

        std::array<double, kPoolingLooks.size()> strength{};
        strength[static_cast<int>(PoolingLook::Bands)] = k > 1 ? Clip((dominant - 0.6) / 0.35) : 1;
        double lean = 0;
        double inPlace = 0;
        double predicted = 0;
        for (std::size_t s = 0; s < kLookSpacings.size(); ++s) {
            lean = std::max(lean, LeanOf(matches[s]));
            inPlace += aboveChance(matches[s].inPlace) / static_cast<double>(kLookSpacings.size());
            predicted =
                std::max(predicted, aboveChance(std::max(matches[s].inPlace, matches[s].moved)));
        }
        if (patterned) {
            strength[static_cast<int>(PoolingLook::Stacked)] = inPlace * (1 - lean);
            // The pick before was laid the other way: its lean at the same spacing turns back.
            if (matchesOf[r - 1]) {
                // A line moves on steadily: the picks nearer than where it is seen match too,
                // in place where it has moved less than a column, or moved. A match far off
                // with nothing between is a motif that comes round again, not a line.
                double zigzag = 0;
                bool steady = true;
                for (std::size_t s = 0; s < kLookSpacings.size() && steady; ++s) {
                    const Match& here = matches[s];
                    const Match& last = (*matchesOf[r - 1])[s];
                    if (Sign(here.shift) != 0 && Sign(here.shift) == -Sign(last.shift))
                        zigzag = std::max(zigzag, std::min(LeanOf(here), LeanOf(last)));
                    steady = std::max(here.inPlace, here.moved) >= kGoodMatch;
                }
                strength[static_cast<int>(PoolingLook::Zigzag)] = zigzag;
            }
        }
        const double evenness = k > 1 ? Clip(entropy / std::log(k)) : 0;
        strength[static_cast<int>(PoolingLook::HitAndMiss)] =
            evenness * (1 - predicted) * (1 - strength[static_cast<int>(PoolingLook::Bands)]);
        ++counted;
        for (PoolingLook look : kPoolingLooks) {
            const double value = strength[static_cast<int>(look)];
            scores[static_cast<int>(look)].score += value;
            scores[static_cast<int>(look)].share += value >= 0.5 ? 1 : 0;
        }
    }
    if (counted > 0)
        for (LookScore& score : scores) {
            score.score = score.score / static_cast<double>(counted);
            score.share = score.share / static_cast<double>(counted);
        }
    return scores;
}

LookScore ScoreLook(const PickGrid& grid, PoolingLook look) {
    return ScoreLooks(grid)[static_cast<int>(look)];
}
