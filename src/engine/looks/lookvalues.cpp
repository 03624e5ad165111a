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
    // Compared as ValuesOf reads them, so that what it read is left as it stands, even a value
    // that is no number.
    const auto set = [](DesignValue& value, double number) {
        if (value.ToNumber().value_or(0) != number)
            value = DesignValue::Number(number);
    };
    set(varied.Shwoosh, values.shwoosh);
    set(varied.RepeatRatio, values.ratio);
    set(varied.PicksPerInch, values.ppi);
    for (std::size_t i = 0; i < values.sizes.size() && i + 1 < varied.SegmentSizes.size(); ++i)
        set(varied.SegmentSizes[i + 1], values.sizes[i]);
    return varied;
}
