// Any design that reads either draws or is refused with a plain message, within a bounded
// amount of work, and the design's segments are as they were afterwards.
#include "engine/trace/countingsurface.h"
#include "engine/trace/drawrug.h"
#include "engine/trace/preparedrug.h"
#include "model/designfile.h"
#include "model/palette.h"
#include "require.h"

#include <cstdint>
#include <string_view>

namespace {

// Designs whose drawing would take longer than a fuzz run should are checked for their
// verdict only; the limit itself is far above them.
constexpr double kFuzzedPieces = 2'000'000;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    RugDesign design;
    SetMessageTexts(design);
    FillPalette(design);
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (ParseDesignFileText(bytes, design, "rugdata.txt"))
        return 0;
    const RugDesign before = design;

    const PreparedRug rug = PrepareRug(design);
    const auto& fault = rug.fault;
    const double estimate = rug.estimatedPieces;
    if (estimate > kFuzzedPieces)
        return 0;
    CountingSurface surface;
    const auto problem = DrawRug(design, surface, kDesignViewPlacement, true);
    // A design refused before drawing is refused by the drawing; one that passed may still meet
    // a repeat that shrinks to nothing in the trace.
    if (fault)
        Require(problem == fault->text);
    if (problem)
        Require(problem->rfind("Cannot draw the rug: ", 0) == 0);
    else
        Require(surface.outlines == 4 && surface.texts > 0);
    // The estimate that guards the window against endless drawings holds.
    Require(surface.boxes <= estimate + 4);
    Require(design.SegmentCount == before.SegmentCount);
    for (int i = 1; i <= design.SegmentCount; ++i)
        Require(design.SegmentSizes[i] == before.SegmentSizes[i] &&
                design.ColorNumbers[i] == before.ColorNumbers[i]);
    return 0;
}
