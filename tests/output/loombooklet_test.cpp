// The booklet at the loom: its paper, and a rug with nothing to weave.
#include "output/loombooklet.h"

#include <QBuffer>
#include <gtest/gtest.h>

namespace {

TEST(LoomBooklet, LetterPaperWhereTheLocaleSaysLetterAndA4Elsewhere) {
    EXPECT_EQ(PaperOfSize(216, 279).id(), QPageSize::Letter);
    EXPECT_EQ(PaperOfSize(210, 297).id(), QPageSize::A4);
    EXPECT_EQ(PaperOfSize(0, 0).id(), QPageSize::A4);
}

TEST(LoomBooklet, InstructionsWithoutPicksWriteNothing) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    const auto problem = WriteLoomBooklet(buffer, LoomInstructions{}, BookletOptions{});
    ASSERT_TRUE(problem);
    EXPECT_EQ(buffer.size(), 0);
}

} // namespace
