/*
 * Holds the conversions between numbers and text for design values. Reading trims blanks, checks
 * the shape and only then converts. Printing takes fifteen significant digits in scientific form,
 * then places the point or the exponent itself. The printed and plain forms share that digit code
 * and differ in the sign place, the zero before the point and the trailing space.
 */
#include "designvalue.h"

#include "numberchars.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Checks the shape of a decimal number before std::from_chars reads it, because from_chars also
// takes forms a design file never holds ("inf", "nan", hexadecimal).
bool HasDecimalShape(std::string_view text) {
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    // Digits on both sides of the point count together, so "5." and ".5" pass while "." and a lone
    // sign fail.
    std::size_t digits = 0;
    while (i < text.size() && IsDigit(text[i])) {
        ++i;
        ++digits;
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && IsDigit(text[i])) {
            ++i;
            ++digits;
        }
    }
    if (digits == 0)
        return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            ++i;
        // An exponent mark needs digits after it: "1e" and "1e+" are refused.
        std::size_t exponentDigits = 0;
        while (i < text.size() && IsDigit(text[i])) {
            ++i;
            ++exponentDigits;
        }
        if (exponentDigits == 0)
            return false;
    }
    // Anything left over refuses the text: "12 3" stops at the space and "0x1f" at the x.
    return i == text.size();
}

// Digits of a non-negative number with at most 15 significant digits. Numbers from 1e15 up and
// below 1e-4 take an exponent ("1E+15", "2.5E-07"), which the design file reads back.
std::string Digits(double magnitude, bool zeroBeforePoint) {
    if (magnitude == 0)
        return "0";
    char buffer[64];
    // Fourteen digits after the point and one before it make the fifteen.
    char* const end = ScientificChars(buffer, buffer + sizeof buffer, magnitude, 14);
    std::string_view scientific(buffer, static_cast<std::size_t>(end - buffer));
    const std::size_t e = scientific.find('e');
    std::string mantissa;
    mantissa += scientific[0];
    // Skips the point at index 1, leaving digits alone. For 2.5E-07 the mantissa is
    // "250000000000000", which shrinks to "25" once its trailing zeros go, and the exponent is -7.
    mantissa += scientific.substr(2, e - 2);
    const int exponent = std::atoi(std::string(scientific.substr(e + 1)).c_str());
    // One digit must stay, because the branches below read mantissa[0].
    while (mantissa.size() > 1 && mantissa.back() == '0')
        mantissa.pop_back();

    if (exponent >= 15 || exponent < -4) {
        std::string out(1, mantissa[0]);
        if (mantissa.size() > 1) {
            out += '.';
            out.append(mantissa, 1);
        }
        const int shown = exponent < 0 ? -exponent : exponent;
        out += exponent < 0 ? "E-" : "E+";
        if (shown < 10)
            out += '0';
        out += std::to_string(shown);
        return out;
    }
    if (exponent < 0) {
        std::string out = zeroBeforePoint ? "0." : ".";
        // For 0.05 the exponent is -2, so one zero goes between the point and the "5".
        out.append(static_cast<std::size_t>(-exponent - 1), '0');
        return out + mantissa;
    }
    // An exponent of 3 means four whole digits: 1200 has the mantissa "12" and gets two zeros
    // back. For 12.5 the mantissa "125" is split after two digits.
    const auto wholeDigits = static_cast<std::size_t>(exponent) + 1;
    if (mantissa.size() <= wholeDigits)
        return mantissa + std::string(wholeDigits - mantissa.size(), '0');
    return mantissa.substr(0, wholeDigits) + "." + mantissa.substr(wholeDigits);
}

// The sign place before the digits, built front to back: prepending to a string makes GCC 12
// warn of overlapping copies that cannot happen.
std::string SignedDigits(std::string_view sign, const std::string& digits) {
    std::string text;
    text.reserve(sign.size() + digits.size());
    text += sign;
    text += digits;
    return text;
}

} // namespace

DesignValue DesignValue::Number(double value) {
    DesignValue v;
    v.m_value = value;
    return v;
}

// The text is stored unchecked. Equality compares what is held, so the text "12" and the number 12
// are different values until a reload turns one into the other.
DesignValue DesignValue::Text(std::string text) {
    DesignValue v;
    v.m_value = std::move(text);
    return v;
}

std::optional<double> DesignValue::ToNumber() const {
    if (IsEmpty())
        return 0.0;
    if (const double* number = std::get_if<double>(&m_value))
        return *number;
    // Only a text is left here, so std::get cannot throw.
    return ParseDecimalNumber(std::get<std::string>(m_value));
}

std::string DesignValue::PrintedForm() const {
    if (IsEmpty())
        return {};
    if (const double* number = std::get_if<double>(&m_value))
        return PrintedNumber(*number);
    return std::get<std::string>(m_value);
}

std::string DesignValue::PlainForm() const {
    if (IsEmpty())
        return {};
    if (const double* number = std::get_if<double>(&m_value))
        return SignedDigits(*number < 0 ? "-" : "", Digits(std::fabs(*number), true));
    return std::get<std::string>(m_value);
}

std::optional<double> ParseDecimalNumber(std::string_view text) {
    text = TrimBlanks(text);
    if (!HasDecimalShape(text))
        return std::nullopt;
    // front() is valid because the shape check demands at least one digit. The sign is taken off
    // here and applied at the end, since std::from_chars accepts no leading plus.
    const bool negative = text.front() == '-';
    if (text.front() == '+' || negative)
        text.remove_prefix(1);
    double value = 0;
    auto [end, ec] = ReadNumberChars(text.data(), text.data() + text.size(), value);
    // Both tests are needed: one catches a failed conversion, the other a conversion that stopped
    // before the end of the text.
    if (ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return negative ? -value : value;
}

std::string PrintedNumber(double value) {
    return NumberText(value) + " ";
}

// Negative zero prints as " 0", because -0.0 < 0 is false.
std::string NumberText(double value) {
    return SignedDigits(value < 0 ? "-" : " ", Digits(std::fabs(value), false));
}

// std::round sends halves away from zero, so they are handled apart by rounding half the value and
// doubling it: 2.5 gives 2 * round(1.25) = 2, and 3.5 gives 2 * round(1.75) = 4.
double RoundHalfEven(double value) {
    const double nearest = std::round(value);
    if (std::fabs(value - std::trunc(value)) == 0.5)
        return 2.0 * std::round(value / 2.0);
    return nearest;
}
