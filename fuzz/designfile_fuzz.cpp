// Any bytes either read into a design or give an error naming a line; a design that reads
// writes back and reads again to the numbers its printed forms spell, and writing that gives the
// same bytes again.
#include "model/designfile.h"
#include "require.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    static RugDesign design;
    const RugDesign before = design;
    if (auto error = ParseDesignFileText(bytes, design, "rugdata.txt")) {
        Require(error->line >= 1 && error->line <= 18);
        Require(!error->what.empty());
        Require(design.SegmentCount == before.SegmentCount);
        Require(design.RugWidth == before.RugWidth);
        return 0;
    }
    Require(design.SegmentCount >= 1 && design.SegmentCount <= kListCapacity);
    const std::string written = DesignFileText(design);
    RugDesign again;
    Require(!ParseDesignFileText(written, again, "rugdata.txt"));
    Require(DesignFileText(again) == written);
    Require(again.FileLabels == design.FileLabels);
    auto spelled = [](const DesignValue& value) {
        return value.IsEmpty() ? DesignValue()
                               : DesignValue::Number(*ParseDecimalNumber(value.PrintedForm()));
    };
    Require(again.RugWidth == spelled(design.RugWidth) && again.Shwoosh == spelled(design.Shwoosh));
    for (int i = 1; i <= design.SegmentCount; ++i)
        Require(again.SegmentSizes[i] == spelled(design.SegmentSizes[i]) &&
                again.ColorNumbers[i] == spelled(design.ColorNumbers[i]));
    return 0;
}
