#pragma once

#include "atomicfile.h"
#include "rugdesign.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// The design file: 18 lines, each of nine label lines followed by its value line, every line
// ending in CR LF. Values are in printed form; the two list lines join their values with commas.
inline constexpr const char* kDesignFileName = "rugdata.txt";

// A design file is a few hundred bytes; anything far larger is not one, and reading it whole would
// only stall the program. Nothing larger is read, and so nothing larger is written.
inline constexpr std::size_t kLargestDesignFile = 1 << 20;

// What went wrong with a design file: the line it concerns (0 when it concerns the whole file)
// and a sentence for the weaver.
struct DesignFileError {
    std::filesystem::path file;
    int line = 0;
    std::string what;
    // Set when the design was written and only reading it back failed.
    bool saved = false;

    // "rugdata.txt: line 4: ..." or "rugdata.txt: ..." for a whole-file problem.
    std::string Describe() const;
};

// The exact bytes that WriteDesignFile puts in the file.
std::string DesignFileText(const RugDesign& design);

// Reads design file bytes into `design`: the nine labels, the six values, SegmentCount and
// entries 1 to SegmentCount of both lists; nothing else is touched. All or nothing: on an error
// (a missing line, text where a number belongs, a count outside 1 to 400, a list line that does
// not hold exactly SegmentCount values) the design is left unchanged. Lines may end in CR LF or
// LF alone, and values may carry extra spaces.
std::optional<DesignFileError> ParseDesignFileText(std::string_view text, RugDesign& design,
                                                   const std::filesystem::path& file);

// The refusal of bytes too many for the readers of design and fabric files to take back.
std::optional<DesignFileError> RefusedAsTooLarge(std::string_view text,
                                                 const std::filesystem::path& file);

// Replaces the design file with the design, whole or not at all. A design that would not read
// back (a value holding text that spells no number) is not written, so a file that the program
// can read is never replaced by one it cannot.
// `lastLook` as ReplaceFileAtomically takes it.
std::optional<DesignFileError> WriteDesignFile(const RugDesign& design,
                                               const std::filesystem::path& file,
                                               const LastLook& lastLook = {});

// Reads the design file into the design, all or nothing (see ParseDesignFileText).
std::optional<DesignFileError> ReadDesignFile(RugDesign& design, const std::filesystem::path& file);

// Reads a design's file, or a file beside it, whole (no larger than a design file may be) and
// hands its bytes to `parse`; a file too large, or one that cannot be read, is a fault of the
// whole file, which `kind` names ("fabric file").
std::optional<DesignFileError>
ReadFileWith(const std::filesystem::path& file, const char* kind,
             const std::function<std::optional<DesignFileError>(std::string_view)>& parse);

// Writes the design file and reads it straight back, which turns typed text into numbers. When
// the write fails the design and the file are left as they were; when only the reading back
// fails, the error says so and has `saved` set.
std::optional<DesignFileError> SaveAndReload(RugDesign& design, const std::filesystem::path& file,
                                             const LastLook& lastLook = {});
