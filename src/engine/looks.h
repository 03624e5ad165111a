#pragma once

#include "drawrug.h"
#include "model/palette.h"
#include "preparedrug.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The looks a weaver plans pooling for, and how strongly a rug shows each, measured on its colors
// pick by pick.
enum class Look {
    // Colors change along a pick and land where they were one or two picks before: columns,
    // blocks and checks.
    Stacked,
    // Colors move steadily one way from pick to pick: twill-like lines across the rug.
    Diagonal,
    // Diagonals that turn back: in back-and-forth weaving the picks laid one way lean one way and
    // the picks laid back lean the other, which makes diamonds and argyle (a repeat just off the
    // rug's width gives it).
    Zigzag,
    // Each pick, or a few picks, mostly one color: horizontal stripes.
    Bands,
    // No structure: the colors spread evenly, the classic rag-rug look.
    HitAndMiss,
};

inline constexpr std::array<Look, 5> kLooks{Look::Stacked, Look::Diagonal, Look::Zigzag,
                                            Look::Bands, Look::HitAndMiss};

// "stacked", "diagonal", "zigzag", "bands", "hit-and-miss".
const char* LookName(Look look);
std::optional<Look> LookNamed(std::string_view name);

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

    const Color* Row(std::size_t row) const { return colors.data() + row * columns; }
};

// The places across a pick the looks are measured at, and the most picks they read: the looks
// are regular enough to be seen in a sample, and reading every pick would cost far more than
// laying the strip.
inline constexpr int kLookColumns = 64;
inline constexpr long kMostLookPicks = 96;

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

// How strongly the picks show each look, in the order of kLooks.
std::array<LookScore, 5> ScoreLooks(const PickGrid& grid);
LookScore ScoreLook(const PickGrid& grid, Look look);
