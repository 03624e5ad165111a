/*
 * Checks the way between a list in a design and the one line of text in which it is typed.
 * FormatNumberList turns the first entries into a line, ParseNumberList splits an answer into
 * entries and tells how many it stored and why it stopped, and LeadingNumber reads a single number
 * off the start of an answer. Lists count from entry 1. Parsed items stay text, a space and the
 * characters as typed, and are not converted to numbers.
 */
#include "editors/numberlist.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// The number at index 0 goes to entry 1, and entry 0 stays unset.
DesignList ListOf(const std::vector<double>& numbers) {
    DesignList list;
    for (std::size_t i = 0; i < numbers.size(); ++i)
        list[i + 1] = DesignValue::Number(numbers[i]);
    return list;
}

// Both ends are included. Printed forms are compared because they tell typed text, " 25", from a
// number, " 25 ".
std::vector<std::string> Entries(const DesignList& list, int from, int to) {
    std::vector<std::string> texts;
    for (int i = from; i <= to; ++i)
        texts.push_back(list[i].PrintedForm());
    return texts;
}

// A number begins with a place for its sign, so two joining spaces show as three between positive
// numbers and as two before -3. There is no zero before a decimal point.
TEST(FormatNumberList, JoinsNumberTextsWithTwoSpaces) {
    EXPECT_EQ(FormatNumberList(ListOf({25, 25, 50}), 3), " 25   25   50");
    EXPECT_EQ(FormatNumberList(ListOf({7}), 1), " 7");
    EXPECT_EQ(FormatNumberList(ListOf({12.5, -3}), 2), " 12.5  -3");
    EXPECT_EQ(FormatNumberList(ListOf({0.5}), 1), " .5");
}

TEST(FormatNumberList, ReadsEntriesAsNumbers) {
    DesignList list = ListOf({40});
    // Text that reads as a number is written like one, while text that does not, such as " ten",
    // goes into the line unchanged.
    list[2] = DesignValue::Text(" 10");
    EXPECT_EQ(FormatNumberList(list, 3), " 40   10   0"); // entry 3 was never set
    list[3] = DesignValue::Text(" ten");
    EXPECT_EQ(FormatNumberList(list, 3), " 40   10   ten");
}

struct ParseCase {
    const char* answer;
    int count;
    std::vector<std::string> items;
};

// GoogleTest prints parameters with this operator, so a failing case is named by its answer.
std::ostream& operator<<(std::ostream& out, const ParseCase& c) {
    return out << '"' << c.answer << '"';
}

class ParseNumberListCases : public testing::TestWithParam<ParseCase> {};

// A space followed by "/" starts an item that has no characters, so "25 /" gives two items; spaces
// at the end of the answer do not start one.
TEST_P(ParseNumberListCases, StoresEachItemAsASpaceAndItsCharacters) {
    const ParseCase& c = GetParam();
    DesignList list;
    const ParsedList parsed = ParseNumberList(c.answer, list);
    EXPECT_EQ(parsed.count, c.count);
    EXPECT_EQ(parsed.stop, ListStop::None);
    EXPECT_EQ(Entries(list, 1, parsed.count), c.items);
    // The list began empty, so a value here would mean that more was written than counted.
    EXPECT_TRUE(list[parsed.count + 1].IsEmpty());
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(NumberList, ParseNumberListCases, testing::Values(
    ParseCase{"25   25  50", 3, {" 25", " 25", " 50"}},   // runs of spaces separate once
    ParseCase{"   25 25 50   ", 3, {" 25", " 25", " 50"}}, // spaces around change nothing
    ParseCase{"25/50", 1, {" 25"}},                       // the first "/" ends the list
    ParseCase{"25 /", 2, {" 25", " "}},                   // an item with no characters
    ParseCase{"    ", 1, {" "}},                          // spaces only
    ParseCase{"25,25", 1, {" 25,25"}},                    // only spaces separate
    ParseCase{"1\t2", 1, {" 1\t2"}},
    ParseCase{"12.5 -3", 2, {" 12.5", " -3"}}
));
// clang-format on

TEST(ParseNumberList, EntriesAboveTheItemsKeepWhatTheyHeld) {
    // The old entries are numbers and print with a blank behind them, which shows below which
    // entries the answer replaced.
    DesignList list = ListOf({25, 25, 25, 25});
    EXPECT_EQ(ParseNumberList("40 10", list).count, 2);
    EXPECT_EQ(Entries(list, 1, 4), (std::vector<std::string>{" 40", " 10", " 25 ", " 25 "}));

    EXPECT_EQ(ParseNumberList("10 20 30 40 50", list).count, 5);
    EXPECT_EQ(list[5].PrintedForm(), " 50");
}

TEST(ParseNumberList, ItemTestStopsAtTheFirstItemItRefuses) {
    DesignList list = ListOf({5, 5, 5});
    // An item may be no number at all, so n is tested before it is read.
    const auto inRange = [](const DesignValue& item) {
        const auto n = item.ToNumber();
        return n && *n >= 1 && *n <= 64;
    };
    const ParsedList parsed = ParseNumberList("1 99 3", list, inRange);
    // The refused item is stored and counted: 99 is in entry 2 and only the 3 is left out. A
    // caller that wants the old list back must keep a copy.
    EXPECT_EQ(parsed.count, 2);
    EXPECT_EQ(parsed.stop, ListStop::ItemTest);
    EXPECT_EQ(Entries(list, 1, 3), (std::vector<std::string>{" 1", " 99", " 5 "}));
}

TEST(ParseNumberList, NeverWritesPastTheLastEntry) {
    std::string answer;
    // This makes five items more than the list can take. Parsing must stop with the last entry
    // filled and the count at the capacity.
    for (int i = 0; i < kListCapacity + 5; ++i)
        answer += "1 ";
    DesignList list;
    const ParsedList parsed = ParseNumberList(answer, list);
    EXPECT_EQ(parsed.stop, ListStop::OutOfRoom);
    EXPECT_EQ(parsed.count, kListCapacity);
    // Items start at entry 1, so anything in entry 0 would come from a wrong index.
    EXPECT_TRUE(list[0].IsEmpty());
}

// Blanks are skipped even between digits, which makes "1 2" twelve. An "e" without digits after it
// is dropped, and a point alone is no number.
TEST(LeadingNumber, ReadsTheNumberAnAnswerBeginsWith) {
    EXPECT_EQ(LeadingNumber("3 words"), 3);
    EXPECT_EQ(LeadingNumber("  4.5"), 4.5);
    EXPECT_EQ(LeadingNumber("1 2"), 12); // blanks are ignored
    EXPECT_EQ(LeadingNumber("7e"), 7);
    EXPECT_EQ(LeadingNumber("-2x"), -2);
    EXPECT_EQ(LeadingNumber("x7"), std::nullopt);
    EXPECT_EQ(LeadingNumber("."), std::nullopt);
}

} // namespace
