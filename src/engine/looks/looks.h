#pragma once

#include "engine/trace/drawrug.h"
#include "engine/trace/preparedrug.h"
#include "model/palette.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The looks a weaver plans pooling for, and how strongly a rug shows each, measured on its colors
// pick by pick as a person sees them at the rug's scale.
//
// There is no diagonal among them: a strip laid back and forth mirrors every pick in the one
// before, so its colors cannot march one way pick after pick; lines that lean one way on the
// picks laid one way lean back on the picks laid the other, and that is zigzag.
enum class PoolingLook {
    // Colors land in place pick after pick: columns, blocks and checks.
    Stacked,
    // The picks laid one way match each other moved a little along, and the picks laid back move
    // the other way: steep lines that turn back, diamonds, argyle and chevrons (a repeat just off
    // twice the rug's width gives it).
    Zigzag,
    // Each pick, or a few picks, mostly one color: horizontal stripes.
    Bands,
    // No structure: the colors spread evenly, the classic rag-rug look.
    HitAndMiss,
};

inline constexpr std::array<PoolingLook, 4> kPoolingLooks{
    PoolingLook::Stacked, PoolingLook::Zigzag, PoolingLook::Bands, PoolingLook::HitAndMiss};

// "stacked", "zigzag", "bands", "hit-and-miss".
const char* LookName(PoolingLook look);
// What a look shows, in the weaver's words: "zigzag: diamonds, argyle and chevrons".
const char* LookWords(PoolingLook look);
std::optional<PoolingLook> LookNamed(std::string_view name);

// The color under each of `columns` places evenly across each pick, for the picks read: all of
// them, or on a longer rug runs of a few picks in a row spread evenly along it.
struct PickGrid {
    // A color as the grid holds it: its place in `palette`.
    using Color = unsigned char;
    static constexpr std::size_t kMostColors = 32;

    int columns = 0;
    // The picks read, numbered from the first laid.
    std::vector<long> picks;
    // picks.size() rows of `columns` colors, in laying order, each row from the left selvedge.
    std::vector<Color> colors;
    // The colors met, in the order met; a color past kMostColors counts as the last.
    std::vector<Rgb> palette;
    // How many different colors the design's segments have.
    int colorCount = 0;
    // A pick's height and a column's width, in inches: how steep a line the grid shows.
    double pickHeight = 1;
    double columnWidth = 1;

    const Color* Row(std::size_t row) const { return colors.data() + row * columns; }
};

// The places across a pick the looks are measured at, and the most picks they read: the looks
// are regular enough to be seen in a sample, and reading every pick would cost far more than
// laying the strip.
inline constexpr int kLookColumns = 64;
inline constexpr long kMostLookPicks = 144;

// The picks later that a pick is compared with: picks laid the same way, near and farther, so
// that a slow drift is told from colors standing in place, and columns repeating every few picks
// from randomness.
inline constexpr std::array<long, 3> kLookSpacings{2, 4, 8};

// The flattest line a zigzag may run and still be seen as a line: three pick heights sideways for
// each pick up. Flatter, the color of one pick lies beside, not over, the same color a pick or two
// before, and the eye reads dashes and noise rather than a line.
inline constexpr double kSteepestRun = 3;

// Lays the design's strip and reads its colors into a grid; nothing when the rug cannot be drawn
// or the laying was stopped. The design is as it was afterwards.
std::optional<PickGrid> ReadPickGrid(RugDesign& design, const PreparedRug& rug,
                                     int columns = kLookColumns, long mostPicks = kMostLookPicks,
                                     const DrawingStop* stop = nullptr);

// How a look holds over the rug: its strength from 0 to 1 averaged over the picks read, and the
// share of the rug's length where it holds (strength of one half or more).
struct LookScore {
    double score = 0;
    double share = 0;
};
using LookScores = std::array<LookScore, kPoolingLooks.size()>;

// How strongly the picks show each look, in the order of kPoolingLooks. Per pick, from its colors
// and those of the picks kLookSpacings before it (laid the same way), with `chance` the share of
// places two rows agree at by chance (the sum of the colors' squared shares):
// - bands: the share of the pick's most common color, from 0 at 60% to 1 at 95%;
// - stacked: how far above chance the pick agrees in place with each of the picks before,
//   averaged, times how little it leans (a pick that matches better moved along drifts);
// - zigzag: how much better the pick matches a pick before moved along, by at most kSteepestRun
//   pick heights a pick, than in place, when the pick before (laid the other way) leans the
//   other way;
// - hit-and-miss: how evenly the colors are shared, times how little any pick before predicts
//   the pick, in place or moved by a visible line's run.
// A pick of one color, or nearly, is neither stacked nor zigzag.
LookScores ScoreLooks(const PickGrid& grid);
LookScore ScoreLook(const PickGrid& grid, PoolingLook look);
