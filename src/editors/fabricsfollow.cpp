/*
 * Compares two states of a design segment by segment and gathers the fabrics that move to new
 * colors, with a note on each outcome. Neither the designs nor the fabrics are changed; the caller
 * receives the copies.
 */
#include "fabricsfollow.h"

#include "model/palette.h"

namespace {

// The fabric of `color` when it has one worth taking along.
const Fabric* FabricOf(const Fabrics& fabrics, int color) {
    // An entry equal to a default Fabric counts as none. The pointer refers into `fabrics`, so it
    // is good only while that entry exists.
    const auto found = fabrics.find(color);
    return found == fabrics.end() || found->second == Fabric{} ? nullptr : &found->second;
}

std::string Called(const Fabric& fabric) {
    return fabric.name.empty() ? std::string("its fabric") : fabric.name;
}

} // namespace

FabricsFollowing FabricsFollowingSegments(const RugDesign& before, const RugDesign& after,
                                          const Fabrics& fabrics) {
    FabricsFollowing following;
    if (before.SegmentCount != after.SegmentCount)
        return following;
    const auto add = [&](const std::string& line) {
        following.note += (following.note.empty() ? "" : "\n") + line;
    };
    for (int k = 1; k <= after.SegmentCount; ++k) {
        const auto from = PaletteEntryOf(before.ColorNumbers[k]);
        const auto to = PaletteEntryOf(after.ColorNumbers[k]);
        // Colors are compared by palette entry, so two numbers with the same entry are no recolor.
        if (!from || !to || *from == *to || *to < 1 || *to > kLastFabricColor)
            continue;
        const Fabric* fabric = FabricOf(fabrics, *from);
        if (!fabric)
            continue;
        const std::string segment = "Segment " + std::to_string(k);
        // Sharing is looked for in `after`: if segments 1 and 2 both go from color 5 to 9, neither
        // holds 5 back. Zero means none, as segments count from 1.
        int sharing = 0;
        for (int j = 1; j <= after.SegmentCount && !sharing; ++j)
            if (j != k && PaletteEntryOf(after.ColorNumbers[j]) == from)
                sharing = j;
        if (sharing) {
            add(segment + "'s fabric, " + Called(*fabric) + ", stays with color " +
                std::to_string(*from) + ", which segment " + std::to_string(sharing) +
                " still uses; give color " + std::to_string(*to) + " its fabric in the table.");
        } else if (const Fabric* own = FabricOf(fabrics, *to)) {
            // The first segment to reach a color settles its copy; a later one adds neither copy
            // nor line.
            add("Color " + std::to_string(*to) + " keeps its own fabric, " + Called(*own) + ".");
        } else if (!following.copies.count(*to)) {
            following.copies[*to] = *fabric;
            add(segment + "'s fabric, " + Called(*fabric) + ", goes with it to color " +
                std::to_string(*to) + ".");
        }
    }
    return following;
}
