#include "rowruns.h"

#include "hotloops.h"

#include <algorithm>

TAVORIN_HOT_LOOP void RowRuns::Read(std::size_t r, const RowColor* row, int columns) {
    m_rowAt[r] = m_starts.size();
    m_starts.push_back(0);
    for (int c = 1; c < columns; ++c)
        if (row[c] != row[c - 1])
            m_starts.push_back(c);
    m_starts.push_back(columns);
    m_rowAt[r + 1] = m_starts.size();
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
