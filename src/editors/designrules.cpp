#include "designrules.h"

#include "engine/drawrug.h"

DesignValue& FieldOf(RugDesign& design, ValueField field) {
    return const_cast<DesignValue&>(FieldOf(static_cast<const RugDesign&>(design), field));
}

const DesignValue& FieldOf(const RugDesign& design, ValueField field) {
    switch (field) {
    case ValueField::RugWidth:
        return design.RugWidth;
    case ValueField::RugLength:
        return design.RugLength;
    case ValueField::PicksPerInch:
        return design.PicksPerInch;
    case ValueField::StripWidth:
        return design.StripWidth;
    case ValueField::RepeatRatio:
        return design.RepeatRatio;
    case ValueField::Shwoosh:
        break;
    }
    return design.Shwoosh;
}

bool MustBeAboveZero(ValueField field) {
    return field != ValueField::Shwoosh;
}

std::optional<std::string> NumberRefusal(ValueField field, std::string_view answer) {
    const auto number = ParseDecimalNumber(answer);
    if (!number)
        return "Not a number (type digits such as 20 or 1.5)  Re-enter value";
    if (MustBeAboveZero(field) && !(*number > 0))
        return "Must be more than 0  Re-enter value";
    return std::nullopt;
}

std::optional<std::string> DrawingRefusal(const RugDesign& current,
                                          const std::optional<DrawingFault>& fault) {
    if (!fault || TryDrawing(current))
        return std::nullopt;
    return fault->brief + "  Re-enter value";
}

std::optional<std::string> ValueRefusal(const RugDesign& design, ValueField field,
                                        std::string_view answer) {
    if (auto refusal = NumberRefusal(field, answer))
        return refusal;
    RugDesign candidate = design;
    FieldOf(candidate, field) = DesignValue::Text(std::string(answer));
    return DrawingRefusal(design, TryDrawing(candidate));
}

bool IsSegmentSize(const DesignValue& item) {
    const auto number = item.ToNumber();
    return number && *number >= 0;
}

bool SizesTotalHundredWithoutZero(const DesignList& sizes, int n) {
    double total = 0;
    for (int i = 1; i <= n; ++i) {
        const auto size = sizes[i].ToNumber();
        if (!size)
            return false;
        total = total + *size;
        if (*size == 0)
            return false;
    }
    return total == 100;
}

bool IsColorNumber(const DesignValue& item) {
    const auto number = item.ToNumber();
    return number && *number >= 1 && *number <= 64;
}

std::optional<std::string> CountRefusal(const RugDesign& design, std::optional<double> count) {
    if (!count)
        return std::string(kMsgCountNotANumber);
    if (*count > 10)
        return design.MsgTooManySegments.PrintedForm();
    if (*count < 1)
        return std::string(kMsgTooFewSegments);
    return std::nullopt;
}
