/*
 * Builds the rug designs that tests start from and wraps the saving of one in a function to call
 * later.
 */
#include "designs.h"

#include "model/designfile.h"
#include "model/palette.h"
#include "model/starterdesign.h"

RugDesign ExampleRug(double shwoosh) {
    RugDesign design;
    SetMessageTexts(design);
    FillPalette(design);
    SetStarterDesign(design); // the same rug
    design.Shwoosh = DesignValue::Number(shwoosh);
    return design;
}

void SetSegments(RugDesign& design, std::initializer_list<double> sizes,
                 std::initializer_list<double> colors) {
    design.SegmentCount = static_cast<std::int16_t>(sizes.size());
    // Segments count from 1, so sizes {50, 50} fill entries 1 and 2; give as many colors as sizes.
    int k = 1;
    for (double size : sizes)
        design.SegmentSizes[k++] = DesignValue::Number(size);
    k = 1;
    for (double color : colors)
        design.ColorNumbers[k++] = DesignValue::Number(color);
}

std::function<std::optional<std::string>()> SavingTo(const RugDesign& design,
                                                     std::filesystem::path file) {
    // The design is held by reference and the path by copy: each call writes the design as it
    // stands then, so the design must outlive the function.
    return [&design, file]() -> std::optional<std::string> {
        if (auto error = WriteDesignFile(design, file))
            return error->Describe();
        return std::nullopt;
    };
}
