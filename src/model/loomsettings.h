#pragma once

#include "designfile.h"
#include "palette.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// The loom a rug is woven on, as the woven look draws it: the warp's color and how many warp ends
// an inch holds (the sett). Weavers' defaults: natural cotton carpet warp at 12 ends per inch.
inline constexpr Rgb kNaturalWarp = MakeRgb(0xEE, 0xE6, 0xD3);
inline constexpr double kFewestEndsPerInch = 1;
inline constexpr double kMostEndsPerInch = 100;

// Whether a sett is one a loom can hold: 1 to 100 ends per inch.
bool IsSensibleSett(double endsPerInch);

// A pick takes more strip than the rug is wide: it goes over and under the warp and turns at the
// selvedges. Weavers measure about a tenth more; a sample woven and measured tells the loom's own.
inline constexpr double kUsualTakeUp = 0.10;
inline constexpr double kMostTakeUp = 0.5;

struct LoomSettings {
    Rgb warp = kNaturalWarp;
    double endsPerInch = 12;
    // The strip a pick takes beyond the rug's width, a share of it: the cutting plan cuts each
    // strip so much longer than its repeat. Written "take-up 10" (percent) when not the usual.
    double takeUp = kUsualTakeUp;

    friend bool operator==(const LoomSettings&, const LoomSettings&) = default;
};

// The loom file of a design: beside the design file, its whole name followed by ".loom"
// ("rugdata.txt" gives "rugdata.txt.loom"). The design file never holds the loom.
std::filesystem::path LoomFileFor(const std::filesystem::path& designFile);

// The bytes WriteLoomFile writes: a comment line, then "warp #EEE6D3" and "sett 12".
std::string LoomFileText(const LoomSettings& loom);

// The bytes of a loom file that held `basis` once it holds `loom`: the weaver's comments and the
// lines of settings that did not change are kept byte for byte, a changed setting's line is
// written anew in its place (or added at the end). A basis that does not read gives LoomFileText.
std::string LoomFileTextOver(std::string_view basis, const LoomSettings& loom);

// The take-up a sample woven at the loom shows, to a tenth of a percent: `picks` picks that used
// `stripUsed` inches of strip on a rug `width` inches wide. Nothing, with the reason, when it is no
// take-up a loom has (under 0 or over 50%).
std::optional<double> TakeUpOfSample(long picks, double stripUsed, double width,
                                     std::string& problem);

// Reads loom file bytes, all or nothing: on a fault (a line that is no setting, a color that is
// not #RRGGBB, a sett that is no number from 1 to 100, a take-up not from 0 to 50, a setting
// given twice) `loom` is
// left as it is and the fault names its line. A setting not given keeps its default; blank lines
// and lines starting with # are passed over.
std::optional<DesignFileError> ParseLoomFileText(std::string_view text, LoomSettings& loom,
                                                 const std::filesystem::path& file);

// Reads the loom file, all or nothing. A design without one is woven on the default loom: that is
// no fault.
std::optional<DesignFileError> ReadLoomFile(LoomSettings& loom, const std::filesystem::path& file);

// The bytes of the loom file at `file` once it holds `loom`: LoomFileTextOver what it holds now
// (nothing when there is none or it cannot be read).
std::string LoomFileTextFor(const std::filesystem::path& file, const LoomSettings& loom);

// Replaces the loom file whole, with the design file's atomic save, keeping the weaver's lines
// (LoomFileTextFor).
std::optional<DesignFileError> WriteLoomFile(const LoomSettings& loom,
                                             const std::filesystem::path& file);
