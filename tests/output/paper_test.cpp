// The paper pages are laid on: the locale's, or the weaver's choice.
#include "output/paper.h"

#include <gtest/gtest.h>

namespace {

TEST(Paper, LetterWhereTheLocaleSaysLetterA4ElsewhereAndTheWeaversChoiceOverBoth) {
    EXPECT_EQ(PaperOfSize(216, 279).id(), QPageSize::Letter);
    EXPECT_EQ(PaperOfSize(210, 297).id(), QPageSize::A4);
    EXPECT_EQ(PaperOfSize(0, 0).id(), QPageSize::A4);
    EXPECT_EQ(PaperNamed("a4").id(), QPageSize::A4);
    EXPECT_EQ(PaperNamed("letter").id(), QPageSize::Letter);
    EXPECT_EQ(PaperNamed("").id(), LocalePaper().id());
}

} // namespace
