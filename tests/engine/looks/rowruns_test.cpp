// Two picks compared as one moves sideways past the other: the count taken run by run is the
// count taken column by column, for every shift, however the runs fall; and a row's runs start
// where its color changes.
#include "engine/looks/rowruns.h"

#include <gtest/gtest.h>
#include <random>

namespace {

int SameColumns(const std::vector<RowColor>& a, const std::vector<RowColor>& b, int shift) {
    const int columns = static_cast<int>(a.size());
    int same = 0;
    for (int c = std::max(0, shift); c < std::min(columns, columns + shift); ++c)
        same += a[static_cast<std::size_t>(c)] == b[static_cast<std::size_t>(c - shift)] ? 1 : 0;
    return same;
}

TEST(RowRuns, EveryShiftCountsTheColumnsThatAgree) {
    std::mt19937 random(20261214);
    ShiftScratch scratch;
    // Short and long rows, runs of one column and of many, few colors and more, shifts past the
    // row's own width.
    for (int round = 0; round < 400; ++round) {
        const int columns = 1 + static_cast<int>(random() % 80);
        const int colors = 1 + static_cast<int>(random() % (round % 2 == 0 ? 4 : 32));
        const int runLength = 1 + static_cast<int>(random() % 12);
        const int most = static_cast<int>(random() % 24);
        std::vector<RowColor> a(static_cast<std::size_t>(columns));
        std::vector<RowColor> b(a.size());
        for (auto* row : {&a, &b}) {
            RowColor color = 0;
            for (auto& cell : *row) {
                if (random() % static_cast<unsigned>(runLength) == 0)
                    color = static_cast<RowColor>(random() % static_cast<unsigned>(colors));
                cell = color;
            }
        }
        RowRuns runs(2);
        runs.Read(0, a.data(), columns);
        runs.Read(1, b.data(), columns);
        std::vector<int> changes{0};
        for (int c = 1; c < columns; ++c)
            if (a[static_cast<std::size_t>(c)] != a[static_cast<std::size_t>(c - 1)])
                changes.push_back(c);
        changes.push_back(columns);
        ASSERT_EQ(std::vector<int>(runs.Of(0).begin(), runs.Of(0).end()), changes);
        ASSERT_EQ(ColumnsAlike(a.data(), b.data(), columns), SameColumns(a, b, 0));
        const std::vector<int>& same =
            AgreementsByShift(a.data(), runs.Of(0), b.data(), runs.Of(1), most, scratch);
        ASSERT_EQ(same.size(), static_cast<std::size_t>(2 * most + 1));
        for (int shift = -most; shift <= most; ++shift)
            ASSERT_EQ(same[static_cast<std::size_t>(shift + most)], SameColumns(a, b, shift))
                << "round " << round << ", " << columns << " columns, shift " << shift;
    }
}

} // namespace
