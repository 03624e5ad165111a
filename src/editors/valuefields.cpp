/*
 * Finds a value's table entry by its enum position, builds control names and labels from it, and
 * computes arrow steps.
 */
#include "valuefields.h"

#include <cctype>
#include <cmath>

const ValueFieldInfo& InfoOf(ValueField field) {
    return kValueFields[static_cast<std::size_t>(field)];
}

std::string EditName(ValueField field) {
    return std::string("Edit ") + InfoOf(field).spoken;
}

std::string LabelOf(ValueField field) {
    const ValueFieldInfo& info = InfoOf(field);
    std::string label = info.spoken;
    label[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(label[0])));
    if (*info.unit)
        label += std::string(" (") + info.unit + ")";
    return label;
}

namespace {

// Runs at compile time, so an entry out of the enum's order stops the build.
constexpr bool InTheFieldsOrder() {
    for (std::size_t i = 0; i < kValueFields.size(); ++i)
        if (kValueFields[i].field != static_cast<ValueField>(i))
            return false;
    return true;
}
static_assert(InTheFieldsOrder(), "InfoOf finds a value's entry by its place");

} // namespace

double SteppedValue(double value, double step, bool relative, int steps) {
    const double size = std::abs(value) * step;
    // A zero or NaN size also lands here, since its logarithm gives no usable unit.
    if (!relative || !(size > 0))
        return value + steps * step;
    // The place of the first significant digit: 2.4 at a share of 0.005 has size 0.012, unit 0.01,
    // so it steps by 0.01.
    const double unit = std::pow(10.0, std::floor(std::log10(size)));
    return value + steps * std::round(size / unit) * unit;
}
