/*
 * Turns doubles and floats into characters and reads doubles back, through one of two sets of the
 * same functions; the preprocessor picks the set. Where `__cpp_lib_to_chars` is defined, each
 * function hands its work to the standard conversions. Otherwise the fixed, scientific and general
 * forms go through `Printed`, and the shortest form is put together in `Shortest` from the digits
 * `ShortestDigits` finds by trial. The writers return the end of their text, which callers must
 * use, since a closing null is not promised.
 */
#include "numberchars.h"

#if defined(__cpp_lib_to_chars)

char* ShortestChars(char* first, char* last, double value) {
    return std::to_chars(first, last, value).ptr;
}

// Kept apart from the double overload because the digits depend on the type: 0.1f gives "0.1"
// here, but widened to double it would give "0.10000000149011612".
char* ShortestChars(char* first, char* last, float value) {
    return std::to_chars(first, last, value).ptr;
}

namespace {

char* Formatted(char* first, char* last, double value, std::chars_format format, int precision) {
    const auto [end, error] = std::to_chars(first, last, value, format, precision);
    return error == std::errc() ? end : nullptr;
}

} // namespace

char* FixedChars(char* first, char* last, double value, int decimals) {
    return Formatted(first, last, value, std::chars_format::fixed, decimals);
}

char* ScientificChars(char* first, char* last, double value, int decimals) {
    return Formatted(first, last, value, std::chars_format::scientific, decimals);
}

char* GeneralChars(char* first, char* last, double value, int significant) {
    return Formatted(first, last, value, std::chars_format::general, significant);
}

std::from_chars_result ReadNumberChars(const char* first, const char* last, double& value) {
    return std::from_chars(first, last, value);
}

#else

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// snprintf also needs room for its closing null, so "12.50" takes a range of six characters.
char* Printed(char* first, char* last, const char* format, int precision, double value) {
    const int size =
        std::snprintf(first, static_cast<std::size_t>(last - first), format, precision, value);
    return size < 0 || size >= last - first ? nullptr : first + size;
}

// The fewest significant digits that read back as the same number, and its decimal exponent.
template <typename Number> std::string ShortestDigits(Number value, int& exponent) {
    // Nine digits always identify a float and seventeen a double, so the search below ends at the
    // latest there.
    constexpr int kMostDigits = sizeof(Number) == sizeof(float) ? 9 : 17;
    char text[40];
    // Tries one digit more each time until the text reads back equal: 0.25 fails as "2e-01", then
    // passes as "2.5e-01", giving digits "25" and exponent -1. The value must be finite, above
    // zero and without sign, which `Shortest` sees to.
    for (int digits = 1;; ++digits) {
        std::snprintf(text, sizeof text, "%.*e", digits - 1, static_cast<double>(value));
        const double read = std::strtod(text, nullptr);
        if (static_cast<Number>(read) == value || digits == kMostDigits)
            break;
    }
    const char* const e = std::strchr(text, 'e');
    exponent = std::atoi(e + 1);
    std::string digits;
    for (const char* at = text; at != e; ++at)
        if (*at != '.')
            digits += *at;
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    return digits;
}

// Shortest digits written plainly or with an exponent, whichever is shorter; plainly on a tie.
template <typename Number> char* Shortest(char* first, char* last, Number value) {
    std::string text;
    if (std::isnan(value))
        text = std::signbit(value) ? "-nan" : "nan";
    else if (std::isinf(value))
        text = value < 0 ? "-inf" : "inf";
    else {
        // signbit rather than a comparison with 0, so that negative zero keeps its sign and gives
        // "-0".
        const char* sign = std::signbit(value) ? "-" : "";
        int exponent = 0;
        const std::string digits = value == 0 ? "0" : ShortestDigits(std::fabs(value), exponent);
        const int count = static_cast<int>(digits.size());
        // The exponent places the point: 1234.5 has digits "12345" and exponent 3, so the point
        // follows the fourth digit; 0.00012 has "12" and -4, so three zeros go between the point
        // and the digits.
        std::string plain;
        if (exponent >= count - 1)
            plain = digits + std::string(static_cast<std::size_t>(exponent - count + 1), '0');
        else if (exponent >= 0)
            plain = digits.substr(0, static_cast<std::size_t>(exponent + 1)) + "." +
                    digits.substr(static_cast<std::size_t>(exponent + 1));
        else
            plain = "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
        std::string scientific = digits.substr(0, 1);
        if (count > 1)
            scientific += "." + digits.substr(1);
        char power[8];
        std::snprintf(power, sizeof power, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
        scientific += power;
        // 100000 becomes "1e+05", five characters against six, while 10000 ties with "1e+04" at
        // five and stays plain.
        text = sign + (scientific.size() < plain.size() ? scientific : plain);
    }
    // No null is added, so a text that fills the range exactly still fits.
    if (static_cast<std::ptrdiff_t>(text.size()) > last - first)
        return nullptr;
    return std::memcpy(first, text.data(), text.size()), first + text.size();
}

} // namespace

char* ShortestChars(char* first, char* last, double value) {
    return Shortest(first, last, value);
}

char* ShortestChars(char* first, char* last, float value) {
    return Shortest(first, last, value);
}

char* FixedChars(char* first, char* last, double value, int decimals) {
    return Printed(first, last, "%.*f", decimals, value);
}

char* ScientificChars(char* first, char* last, double value, int decimals) {
    return Printed(first, last, "%.*e", decimals, value);
}

char* GeneralChars(char* first, char* last, double value, int significant) {
    return Printed(first, last, "%.*g", significant, value);
}

std::from_chars_result ReadNumberChars(const char* first, const char* last, double& value) {
    // Looks past one minus only. strtod would skip blanks and take a plus, so the character found
    // here must be a digit, a point or a letter; letters pass for the sake of "inf" and "nan".
    const char* digits = first != last && *first == '-' ? first + 1 : first;
    const bool decimal =
        digits != last && (std::isdigit(static_cast<unsigned char>(*digits)) || *digits == '.' ||
                           std::isalpha(static_cast<unsigned char>(*digits)));
    if (!decimal)
        return {first, std::errc::invalid_argument};
    // "0x1p3" is the number 0 followed by other text, as for the standard reading.
    if (last - digits > 1 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
        value = first == digits ? 0.0 : -0.0;
        return {digits + 1, std::errc()};
    }
    // strtod reads up to a null, which the caller's range need not have, hence the copy.
    const std::string text(first, last);
    char* end = nullptr;
    errno = 0;
    const double read = std::strtod(text.c_str(), &end);
    // A lone "." or a word such as "abc" passes the first test but gives strtod nothing to read.
    if (end == text.c_str())
        return {first, std::errc::invalid_argument};
    const char* const after = first + (end - text.c_str());
    // Both tests are needed: ERANGE can also come with a tiny number such as 5e-324, and a written
    // "inf" is infinite without any error. On overflow, as with "1e999", `value` is left alone.
    if (errno == ERANGE && std::isinf(read))
        return {after, std::errc::result_out_of_range};
    value = read;
    return {after, std::errc()};
}

#endif
