// The booklet at the loom: a rug with nothing to weave, and picks longer than a page.
#include "output/loombooklet.h"
#include "support/process.h"
#include "support/tempdir.h"

#include <QBuffer>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

TEST(LoomBooklet, InstructionsWithoutPicksWriteNothing) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    const auto problem = WriteLoomBooklet(buffer, WeavingInstructions{}, BookletOptions{});
    ASSERT_TRUE(problem);
    EXPECT_EQ(buffer.size(), 0);
}

// Two picks across a 100 in rug, the first of `stretches` stretches of a tenth of an inch, the
// second of one.
WeavingInstructions Crowded(std::size_t stretches) {
    WeavingInstructions instructions;
    instructions.rugWidth = 100;
    instructions.pickHeight = 0.25;
    instructions.firstRepeat = 20;
    PickLine first{1, true, 1, {}, {}};
    for (std::size_t i = 0; i < stretches; ++i)
        first.stretches.push_back({MakeRgb(0, 0, 0), i % 2 ? 9 : 25, 0.1 * static_cast<double>(i),
                                   0.1 * static_cast<double>(i + 1)});
    instructions.picks = {first, PickLine{2, false, 1, {{MakeRgb(0, 0, 0), 9, 0, 100}}, {}}};
    return instructions;
}

TEST(LoomBooklet, APickLongerThanAPageGoesOnOverTheNextWithEveryStretch) {
    TempDir dir;
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    BookletOptions options;
    options.every = 2;
    ASSERT_EQ(WriteLoomBooklet(buffer, Crowded(400), options), std::nullopt);
    WriteBytes(dir / "loom.pdf", buffer.data().toStdString());
    const ProcessOutcome text =
        RunProgram("pdftotext", {"-raw", "loom.pdf", "-"}, dir.Path().string());
    ASSERT_EQ(text.status, 0) << text.err;
    // pdftotext breaks lines where the page does: the words are counted across the breaks.
    std::string words = text.out;
    std::replace(words.begin(), words.end(), '\n', ' ');
    std::size_t said = 0;
    for (std::size_t at = words.find(" to "); at != std::string::npos;
         at = words.find(" to ", at + 1))
        ++said;
    // 400 stretches of pick 1, one of pick 2, and "Pick 1, to the right" and "Picks 1 to 2".
    EXPECT_GE(said, 401u);
    EXPECT_NE(words.find("color 9 from 39.9 in to 40 in"), std::string::npos);
    // Pick 1 is told over the pages it needs; pick 2, which fits, is a row of the table.
    EXPECT_NE(words.find("Pick 1, to the right"), std::string::npos);
    EXPECT_NE(words.find("2 left color 9 from 0 in to 100 in"), std::string::npos);
    // Every page carries something beside the running head: none is a "(continued)" alone.
    std::size_t pages = 0;
    std::size_t start = 0;
    for (std::size_t end = text.out.find('\f'); end != std::string::npos;
         start = end + 1, end = text.out.find('\f', start), ++pages) {
        const std::string page = text.out.substr(start, end - start);
        EXPECT_NE(page.find(" in"), std::string::npos) << "page " << pages + 1 << ": " << page;
    }
    EXPECT_GE(pages, 2u);
}

TEST(LoomBooklet, ARugOfMoreStretchesThanABookletHoldsIsRefusedWithTheReason) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    const auto problem = WriteLoomBooklet(buffer, Crowded(kMostBookletItems), BookletOptions{});
    ASSERT_TRUE(problem);
    EXPECT_NE(problem->find("more than the 250000 a booklet holds"), std::string::npos) << *problem;
    EXPECT_EQ(buffer.size(), 0);
}

} // namespace
