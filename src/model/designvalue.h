#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>

// One value of a design: empty (never assigned), a number, or the text a weaver typed. A text
// stays text until the design file is written and read back, which turns it into the number it
// spells; until then arithmetic reads it through ToNumber().
class DesignValue final {
public:
    DesignValue() = default;
    static DesignValue Number(double value);
    static DesignValue Text(std::string text);

    bool IsEmpty() const { return std::holds_alternative<std::monostate>(m_value); }

    // The number this value counts as: 0 when empty, the number itself, or the number a text
    // spells. A text that spells no number gives nothing, so that no caller mistakes it for 0.
    std::optional<double> ToNumber() const;

    // Form used on the window, the printer and in the design file: empty prints nothing, a text
    // prints unchanged, a number as " 25 ", "-3 " or " .5 ".
    std::string PrintedForm() const;

    // Form used as a prompt's default text: "25", "-3", "0.5"; a text unchanged.
    std::string PlainForm() const;

    friend bool operator==(const DesignValue&, const DesignValue&) = default;

private:
    std::variant<std::monostate, double, std::string> m_value;
};

// Reads a value the way a design file field is read: spaces around it are ignored, the rest must
// be a decimal number (optional sign, digits with an optional point, optional exponent).
std::optional<double> ParseDecimalNumber(std::string_view text);

// A number's printed form: sign place (" " or "-"), up to 15 significant digits, trailing " ".
std::string PrintedNumber(double value);

// The printed form of a number without its trailing space, as number lists show it.
std::string NumberText(double value);

// The nearest whole number, a half going to the even neighbour.
double RoundHalfEven(double value);
