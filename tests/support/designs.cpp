#include "designs.h"

#include "model/palette.h"

RugDesign ExampleRug(double shwoosh) {
    RugDesign design;
    SetMessageTexts(design);
    FillPalette(design);
    design.RugWidth = DesignValue::Number(20);
    design.RugLength = DesignValue::Number(36);
    design.PicksPerInch = DesignValue::Number(4);
    design.StripWidth = DesignValue::Number(1.5);
    design.RepeatRatio = DesignValue::Number(1);
    design.Shwoosh = DesignValue::Number(shwoosh);
    SetSegments(design, {50, 50}, {9, 25});
    return design;
}

void SetSegments(RugDesign& design, std::initializer_list<double> sizes,
                 std::initializer_list<double> colors) {
    design.SegmentCount = static_cast<std::int16_t>(sizes.size());
    int k = 1;
    for (double size : sizes)
        design.SegmentSizes[k++] = DesignValue::Number(size);
    k = 1;
    for (double color : colors)
        design.ColorNumbers[k++] = DesignValue::Number(color);
}
