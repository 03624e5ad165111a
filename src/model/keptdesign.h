#pragma once

#include "designfile.h"
#include "fabrics.h"
#include "loomsettings.h"
#include "rugdesign.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// A design as the weaver keeps it: the design file and the files that stand beside it (fabrics,
// loom, the pick under way), read by one set of rules wherever the design is opened, so that
// the window, the command line and the web page cut the same strips from the same fabrics.
struct KeptDesign {
    // Its palette and messages set as at start-up, the fabrics' own colors in.
    RugDesign design;
    Fabrics fabrics;
    LoomSettings loom;
    long pick = 1; // the pick under way at the loom, from 1
    // A file beside the design that could not be read: it is told, left as it is, and taken as
    // though there were none (the palette's colors, the default loom, the first pick).
    std::optional<DesignFileError> fabricsFault;
    std::optional<DesignFileError> loomFault;
    std::optional<DesignFileError> progressFault;
};

// The bytes of the files beside a design, as a page is handed them; nothing where there is none.
struct BesideBytes {
    std::optional<std::string> fabrics;
    std::optional<std::string> loom;
    std::optional<std::string> progress;
};

// Reads a design from its file's bytes, `file` being the name it is told by (and its files
// beside it are named after), with the files beside it. Nothing, or why the design itself
// cannot be read; the design is then left as it was.
std::optional<DesignFileError> ReadKeptDesign(std::string_view designBytes,
                                              const std::filesystem::path& file,
                                              const BesideBytes& beside, KeptDesign& kept);

// The same from disk: the design file and the files beside it (a fabric file kept under the
// former name among them), each read all or nothing.
std::optional<DesignFileError> LoadKeptDesign(const std::filesystem::path& file, KeptDesign& kept);

// A design as read before any file: its palette and messages set as at start-up.
RugDesign FreshDesign();
