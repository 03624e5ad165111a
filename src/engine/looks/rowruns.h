#pragma once

#include <cstddef>
#include <span>
#include <vector>

// Rows of colors taken as runs of one color, and how two rows agree as one moves sideways past
// the other: what the looks ask of every pair of picks they compare.
using RowColor = unsigned char;

// Every row as runs of one color, in one buffer: the column where each run starts, and the row's
// end closing its last run. The columns between are where the colors change. Rows are read in
// order, from the first.
class RowRuns {
public:
    explicit RowRuns(std::size_t rows) : m_rowAt(rows + 1, 0) {}

    void Read(std::size_t r, const RowColor* row, int columns);
    std::span<const int> Of(std::size_t r) const {
        return {m_starts.data() + m_rowAt[r], m_rowAt[r + 1] - m_rowAt[r]};
    }

private:
    std::vector<int> m_starts;
    std::vector<std::size_t> m_rowAt;
};

// The columns where rows `a` and `b` show the same color.
int ColumnsAlike(const RowColor* a, const RowColor* b, int columns);

// What AgreementsByShift works in, kept from one call to the next.
struct ShiftScratch {
    std::vector<int> turns;
    std::vector<int> same;
};

// The columns where row `a` shows the color row `b` shows `shift` columns to the left, for each
// shift from -most to most (the count for `shift` at shift + most), given the rows' runs.
const std::vector<int>& AgreementsByShift(const RowColor* a, std::span<const int> aStarts,
                                          const RowColor* b, std::span<const int> bStarts, int most,
                                          ShiftScratch& scratch);
