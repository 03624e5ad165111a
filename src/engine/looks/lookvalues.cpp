#include "lookvalues.h"

FoundValues ValuesOf(const RugDesign& design) {
    FoundValues values{design.Shwoosh.ToNumber().value_or(0),
                       design.RepeatRatio.ToNumber().value_or(0),
                       design.PicksPerInch.ToNumber().value_or(0),
                       {}};
    for (int i = 1; i <= design.SegmentCount; ++i)
        values.sizes.push_back(design.SegmentSizes[i].ToNumber().value_or(0));
    return values;
}

RugDesign WithValues(const RugDesign& design, const FoundValues& values) {
    RugDesign varied = design;
    TakeValues(varied, design, values);
    return varied;
}

void TakeValues(RugDesign& copy, const RugDesign& design, const FoundValues& values) {
    // Compared as ValuesOf reads them, so that what it read is left as it stands, even a value
    // that is no number.
    const auto set = [](DesignValue& value, const DesignValue& was, double number) {
        value = was.ToNumber().value_or(0) != number ? DesignValue::Number(number) : was;
    };
    set(copy.Shwoosh, design.Shwoosh, values.shwoosh);
    set(copy.RepeatRatio, design.RepeatRatio, values.ratio);
    set(copy.PicksPerInch, design.PicksPerInch, values.ppi);
    // Each segment's size as `values` give it, the rest as the design has them: another
    // candidate's may still be in the copy.
    for (int k = 1; k <= design.SegmentCount && k < static_cast<int>(copy.SegmentSizes.size());
         ++k) {
        const auto at = static_cast<std::size_t>(k);
        if (at <= values.sizes.size())
            set(copy.SegmentSizes[at], design.SegmentSizes[at], values.sizes[at - 1]);
        else
            copy.SegmentSizes[at] = design.SegmentSizes[at];
    }
}
