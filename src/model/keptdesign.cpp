/*
 * Builds one KeptDesign from a design and the fabric, loom and progress files beside it, taken
 * from bytes in memory or from disk. Both ways parse the design into a fresh one first and stop at
 * its fault, while a fault in a file beside it is only recorded. The fabrics' colors go in last,
 * and the caller's object is replaced only once everything is read.
 */
#include "keptdesign.h"

#include "loomprogress.h"
#include "palette.h"

#include <system_error>

namespace fs = std::filesystem;

namespace {

// What the files beside a design give, each read by its own rule: all or nothing, a fault told
// with its line and its part taken as though there were no file.
template <typename Value, typename Reader>
void TakeBeside(Value& value, std::optional<DesignFileError>& fault, const Reader& reader,
                Value none = {}) {
    // The reader works on a copy of `none`, so whatever it filled in before a fault is dropped,
    // and one that leaves the value alone for want of a file yields `none` too.
    Value read = none;
    fault = reader(read);
    value = fault ? none : std::move(read);
}

// The design with the parts read beside it: the fabrics' own colors in its palette.
void Compose(RugDesign design, KeptDesign& kept) {
    // No picture colors are passed, so a fabric 9 with a picture but no own color keeps the
    // palette's color for 9.
    ApplyFabricColors(design, kept.fabrics);
    kept.design = std::move(design);
}

} // namespace

RugDesign FreshDesign() {
    RugDesign design;
    SetMessageTexts(design);
    FillPalette(design);
    return design;
}

std::optional<DesignFileError> ReadKeptDesign(std::string_view designBytes, const fs::path& file,
                                              const BesideBytes& beside, KeptDesign& kept) {
    RugDesign design = FreshDesign();
    if (auto error = ParseDesignFileText(designBytes, design, file))
        return error;
    KeptDesign read;
    TakeBeside(read.fabrics, read.fabricsFault, [&](Fabrics& fabrics) {
        return beside.fabrics ? ParseFabricFileText(*beside.fabrics, fabrics, FabricFileFor(file))
                              : std::nullopt;
    });
    TakeBeside(read.loom, read.loomFault, [&](LoomSettings& loom) {
        return beside.loom ? ParseLoomFileText(*beside.loom, loom, LoomFileFor(file))
                           : std::nullopt;
    });
    // Picks count from 1, so the fallback is given as 1 in place of the 0 an empty `long` would
    // hold.
    TakeBeside(
        read.pick, read.progressFault,
        [&](long& pick) {
            return beside.progress
                       ? ParseProgressText(*beside.progress, pick, ProgressFileFor(file))
                       : std::nullopt;
        },
        1L);
    Compose(std::move(design), read);
    kept = std::move(read);
    return std::nullopt;
}

std::optional<DesignFileError> LoadKeptDesign(const fs::path& file, KeptDesign& kept) {
    RugDesign design = FreshDesign();
    if (auto error = ReadDesignFile(design, file))
        return error;
    KeptDesign read;
    TakeBeside(read.fabrics, read.fabricsFault,
               [&](Fabrics& fabrics) { return ReadFabricFile(fabrics, FabricFileToRead(file)); });
    TakeBeside(read.loom, read.loomFault,
               [&](LoomSettings& loom) { return ReadLoomFile(loom, LoomFileFor(file)); });
    TakeBeside(
        read.pick, read.progressFault,
        [&](long& pick) { return ReadProgress(pick, ProgressFileFor(file)); }, 1L);
    // The fabrics must be settled by now: after a fabric fault they are empty, and the palette's
    // colors stay.
    Compose(std::move(design), read);
    kept = std::move(read);
    return std::nullopt;
}
