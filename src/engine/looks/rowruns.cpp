#include "rowruns.h"

#include "hotloops.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

namespace {

// Bit i set where byte i of `x` is not zero.
std::uint64_t NonZeroBytes(std::uint64_t x) {
    constexpr std::uint64_t kLowSeven = 0x7f7f7f7f7f7f7f7f;
    // A byte's top bit: set by its own, or by a carry out of its lower seven.
    const std::uint64_t tops = (((x & kLowSeven) + kLowSeven) | x) & ~kLowSeven;
    // Each top bit moved down to bit 8i, and all eight gathered into the highest byte.
    return ((tops >> 7) * 0x0102040810204080) >> 56;
}

// Eight columns from `at` on, as one word: the first column in its lowest byte.
std::uint64_t EightColumns(const RowColor* at) {
    std::uint64_t word = 0;
    std::memcpy(&word, at, sizeof word);
    return word;
}

// Bit i set where column i of the eight from `a` differs from column i of the eight from `b`.
std::uint64_t EightDiffer(const RowColor* a, const RowColor* b) {
    return NonZeroBytes(EightColumns(a) ^ EightColumns(b));
}

} // namespace

TAVORIN_HOT_LOOP void RowRuns::Read(std::size_t r, const RowColor* row, int columns) {
    const std::size_t at = m_starts.size();
    m_rowAt[r] = at;
    m_starts.resize(at + static_cast<std::size_t>(columns) + 1);
    int* const starts = m_starts.data() + at;
    std::size_t kept = 0;
    starts[kept++] = 0;
    // The changes of color are found eight columns at a time, each column a byte of a word
    // compared with the column to its left, and only the changes are visited: a row has far
    // fewer runs than columns.
    int c = 1;
    if constexpr (std::endian::native == std::endian::little)
        for (; c + 8 <= columns; c += 8)
            for (std::uint64_t changes = EightDiffer(row + c, row + c - 1); changes != 0;
                 changes &= changes - 1)
                starts[kept++] = c + std::countr_zero(changes);
    for (; c < columns; ++c)
        if (row[c] != row[c - 1])
            starts[kept++] = c;
    starts[kept++] = columns;
    m_starts.resize(at + kept);
    m_rowAt[r + 1] = m_starts.size();
}

TAVORIN_HOT_LOOP int ColumnsAlike(const RowColor* a, const RowColor* b, int columns) {
    int different = 0;
    int c = 0;
    if constexpr (std::endian::native == std::endian::little)
        for (; c + 8 <= columns; c += 8)
            different += std::popcount(EightDiffer(a + c, b + c));
    for (; c < columns; ++c)
        different += a[c] != b[c] ? 1 : 0;
    return columns - different;
}

// The columns where row `a` agrees with row `b` moved by each shift from -most to most, counted
// run by run rather than column by column: two runs of one color overlap, as one moves past the
// other, by an amount that rises, holds and falls by one column a shift, so each pair of runs
// adds four turns to the count's second difference, and two sums over the shifts give them all.
TAVORIN_HOT_LOOP const std::vector<int>&
AgreementsByShift(const RowColor* a, std::span<const int> aStarts, const RowColor* b,
                  std::span<const int> bStarts, int most, ShiftScratch& scratch) {
    const int span = 2 * most + 1;
    std::vector<int>& turns = scratch.turns;
    turns.assign(static_cast<std::size_t>(span) + 1, 0);
    long atLowest = 0;    // the agreement at shift -most
    long slopeLowest = 0; // and how it changes to the next shift
    const auto overlap = [](int a0, int a1, int b0, int b1, int shift) {
        return std::max(0, std::min(a1, b1 + shift) - std::max(a0, b0 + shift));
    };
    std::size_t firstB = 0;
    for (std::size_t i = 0; i + 1 < aStarts.size(); ++i) {
        const int a0 = aStarts[i];
        const int a1 = aStarts[i + 1];
        // The runs of b that overlap this one for some shift: b1 + most > a0 and b0 - most < a1.
        while (firstB + 1 < bStarts.size() && bStarts[firstB + 1] + most <= a0)
            ++firstB;
        for (std::size_t j = firstB; j + 1 < bStarts.size() && bStarts[j] - most < a1; ++j) {
            const int b0 = bStarts[j];
            const int b1 = bStarts[j + 1];
            if (a[a0] != b[b0])
                continue;
            atLowest += overlap(a0, a1, b0, b1, -most);
            slopeLowest += overlap(a0, a1, b0, b1, -most + 1) - overlap(a0, a1, b0, b1, -most);
            const int turnAt[] = {a0 - b1, std::min(a0 - b0, a1 - b1), std::max(a0 - b0, a1 - b1),
                                  a1 - b0};
            const int turnBy[] = {1, -1, -1, 1};
            for (int t = 0; t < 4; ++t)
                if (turnAt[t] > -most && turnAt[t] <= most)
                    turns[static_cast<std::size_t>(turnAt[t] + most)] += turnBy[t];
        }
    }
    std::vector<int>& same = scratch.same;
    same.resize(static_cast<std::size_t>(span));
    long count = atLowest;
    long slope = slopeLowest;
    same[0] = static_cast<int>(count);
    for (int k = 1; k < span; ++k) {
        count += slope;
        slope += turns[static_cast<std::size_t>(k)];
        same[static_cast<std::size_t>(k)] = static_cast<int>(count);
    }
    return same;
}
