#pragma once

#include "designfile.h"
#include "palette.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The loom a rug is woven on, as the woven look draws it: the warp's color and how many warp ends
// an inch holds (the sett). Weavers' defaults: natural cotton carpet warp at 12 ends per inch.
inline constexpr Rgb kNaturalWarp = MakeRgb(0xEE, 0xE6, 0xD3);
inline constexpr double kFewestEndsPerInch = 1;
inline constexpr double kMostEndsPerInch = 100;

// A pick takes more strip than the rug is wide: it goes over and under the warp and turns at the
// selvedges. Weavers measure about a tenth more; a sample woven and measured tells the loom's own.
inline constexpr double kUsualTakeUp = 0.10;
inline constexpr double kMostTakeUp = 0.5;
// A warp end takes about a tenth more than the woven length; weavers leave a 6 in fringe at each
// end and lose about 18 in to the loom.
inline constexpr double kUsualWarpTakeUp = 0.10;
inline constexpr double kUsualFringe = 6;
inline constexpr double kUsualLoomWaste = 18;

struct LoomSettings {
    Rgb warp = kNaturalWarp;
    double endsPerInch = 12;
    // The strip a pick takes beyond the rug's width, a share of it: the cutting plan cuts each
    // strip so much longer than its repeat. Written "take-up 10" (percent) when not the usual.
    double takeUp = kUsualTakeUp;
    // What the warp and the banner take beyond the rug, in inches but for the warp's take-up (a
    // share of the woven length, as it goes over and under the weft): a fringe at each end, what
    // the loom keeps (tied on at the back, and left when the rug is cut off), a sample woven
    // first, and a header woven at each end. Each written when not its default.
    double warpTakeUp = kUsualWarpTakeUp;
    double fringe = kUsualFringe;
    double loomWaste = kUsualLoomWaste;
    double sample = 0;
    double headers = 0;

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

// Every setting of the loom as its file writes it ("warp #EEE6D3", "sett 12", "take-up 10"),
// the defaults among them, in the file's order.
std::vector<std::string> LoomLines(const LoomSettings& loom);

// The take-up a sample woven at the loom shows, to a tenth of a percent: `picks` picks that used
// `stripUsed` inches of strip on a rug `width` inches wide. Nothing, with the reason, when it is no
// take-up a loom has (under 0 or over 50%); the reason gives its lengths to a hundredth, in
// centimetres when the weaver measured in them.
std::optional<double> TakeUpOfSample(long picks, double stripUsed, double width,
                                     std::string& problem, bool inCentimeters = false);

// A loom setting that is a number, as the loom file and the workbench give it: its key in the
// file, the box's label, its unit as shown ("%" for a share), and its range as shown.
struct LoomNumber {
    std::string_view key;
    const char* label;
    const char* unit;
    double LoomSettings::*member;
    double scale; // shown = member * scale
    double least;
    double most;
    const char* why; // the box's tooltip
};

// Every number the loom file holds, in the order it writes them: the sett, the weft's take-up,
// the warp's take-up, the fringe, the loom waste, the sample and the headers.
const std::vector<LoomNumber>& LoomNumbers();

// Reads loom file bytes, all or nothing: on a fault (a line that is no setting, a color that is
// not #RRGGBB, a number not in its range, a setting given twice) `loom` is left as it is and the
// fault names its line. A setting not given keeps its default; blank lines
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
