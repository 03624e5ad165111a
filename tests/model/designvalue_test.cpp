/*
 * Pins down how a design value turns into text and back. A value is empty, a number or typed text;
 * the tests follow each kind through PrintedForm, PlainForm and ToNumber, and check that printed
 * numbers parse to what they were. RoundHalfEven is checked apart from these.
 */
#include "model/designvalue.h"

#include <gtest/gtest.h>

namespace {

// `printed` keeps a place for the sign in front and ends with a space; `plain` has neither and
// writes the zero before the point, so 0.5 gives " .5 " and "0.5".
struct FormCase {
    double number;
    const char* printed;
    const char* plain;
};

std::ostream& operator<<(std::ostream& out, const FormCase& c) {
    return out << c.number;
}

class NumberForms : public testing::TestWithParam<FormCase> {};

TEST_P(NumberForms, PrintedAndPlain) {
    const FormCase& c = GetParam();
    const DesignValue value = DesignValue::Number(c.number);
    EXPECT_EQ(value.PrintedForm(), c.printed);
    EXPECT_EQ(value.PlainForm(), c.plain);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(DesignValue, NumberForms, testing::Values(
    FormCase{40, " 40 ", "40"},                   // a whole number has no point
    FormCase{0.5, " .5 ", "0.5"},                 // no zero before the point when printed
    FormCase{-0.25, "-.25 ", "-0.25"},            // the minus sign takes the sign space
    FormCase{-5, "-5 ", "-5"},
    FormCase{0, " 0 ", "0"},
    FormCase{12.5, " 12.5 ", "12.5"},
    FormCase{0.1 + 0.2, " .3 ", "0.3"},           // 15 significant digits hide the binary error
    FormCase{1.0 / 3, " .333333333333333 ", "0.333333333333333"},
    FormCase{123456789012345, " 123456789012345 ", "123456789012345"},
    FormCase{1e15, " 1E+15 ", "1E+15"},           // from 10^15 on, with an exponent
    FormCase{2.5e-7, " 2.5E-07 ", "2.5E-07"},
    FormCase{0.0001, " .0001 ", "0.0001"}
));
// clang-format on

TEST(DesignValue, EmptyPrintsNothingAndCountsAsZero) {
    const DesignValue empty;
    EXPECT_TRUE(empty.IsEmpty());
    EXPECT_EQ(empty.PrintedForm(), "");
    EXPECT_EQ(empty.PlainForm(), "");
    EXPECT_EQ(empty.ToNumber(), 0.0);
}

TEST(DesignValue, TextPrintsUnchangedAndCountsAsTheNumberItSpells) {
    const DesignValue typed = DesignValue::Text(" 25");
    EXPECT_EQ(typed.PrintedForm(), " 25");
    EXPECT_EQ(typed.PlainForm(), " 25");
    EXPECT_EQ(typed.ToNumber(), 25.0);
    EXPECT_EQ(DesignValue::Text("-1.5e1 ").ToNumber(), -15.0);
    EXPECT_EQ(DesignValue::Text(".5").ToNumber(), 0.5);
}

// ToNumber answers nullopt here, which keeps bad text apart from a real 0. Text("") is refused
// too, although an empty value counts as 0. Hex, inf and nan are spellings strtod would take, and
// 1e999 is beyond a double.
TEST(DesignValue, TextThatSpellsNoNumberIsNeverZero) {
    for (const char* text :
         {"abc", "", " ", "1,5", "1.2.3", "e5", "5e", "--5", "0x10", "inf", "nan", "1e999", "12 5"})
        EXPECT_FALSE(DesignValue::Text(text).ToNumber().has_value()) << '"' << text << '"';
}

TEST(DesignValue, PrintedFormReadsBackToTheSameNumber) {
    // Exact equality holds because these numbers have no more than 15 significant digits; 1.0 / 3
    // would come back slightly changed.
    for (double number : {20.456, -3.0, 0.015, 1e20, 7e-9, 99999.99999})
        EXPECT_EQ(ParseDecimalNumber(PrintedNumber(number)), number) << number;
}

TEST(RoundHalfEven, HalvesGoToTheEvenNeighbour) {
    // std::round would give 5 here and -3 for -2.5, as it takes halves away from zero.
    EXPECT_EQ(RoundHalfEven(4.5), 4);
    EXPECT_EQ(RoundHalfEven(5.5), 6);
    EXPECT_EQ(RoundHalfEven(9.4), 9);
    EXPECT_EQ(RoundHalfEven(-2.5), -2);
    EXPECT_EQ(RoundHalfEven(-3.5), -4);
    EXPECT_EQ(RoundHalfEven(10.6), 11);
}

} // namespace
