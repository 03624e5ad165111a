#pragma once

#include "designfile.h"
#include "palette.h"

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

// A length of fabric as the weaver gives it: an amount in inches, yards, centimeters or meters.
struct FabricAmount {
    double amount = 0;
    std::string unit; // "in", "yd", "cm" or "m"

    double Inches() const;
    // "3 yd".
    std::string Text() const;
    friend bool operator==(const FabricAmount&, const FabricAmount&) = default;
};

// The lengths and widths of fabric that make sense on hand: from a hundredth of an inch, the
// least a plan shows, to 10,000 in (over 275 yards, more than any bolt).
inline constexpr double kLeastFabricInches = 0.01;
inline constexpr double kMostFabricInches = 10000;

// Reads "3 yd", "2.5m", "45 in": a number and one of the units, the length within the lengths on
// hand that make sense, or 0 for none at all. Nothing otherwise. Where the weaver's locale writes a
// decimal comma, it is `decimalSeparator`, and "2,5 m" reads too.
std::optional<FabricAmount> ParseFabricAmount(std::string_view text, char decimalSeparator = '.');

// What is on hand of a fabric, as the weaver types it and the fabric file keeps it: its length,
// "3 yd", and its width after a comma, "3 yd, 44 in", or nothing for none.
struct OnHand {
    std::optional<FabricAmount> length;
    std::optional<FabricAmount> width;
};

// Reads what is on hand as the fabric file does: nothing (empty), a length (0 for none at all), or
// a length and a width above 0 after a comma. Nothing otherwise. A decimal comma
// (`decimalSeparator`) reads too: "2,5 m, 110 cm".
std::optional<OnHand> ParseOnHand(std::string_view text, char decimalSeparator = '.');

struct Fabric;
// What is on hand of `fabric` as ParseOnHand reads it: "3 yd, 44 in", "3 yd", or "" for none.
std::string OnHandText(const Fabric& fabric);

// How heavy a fabric is, as the weaver gives it: grams a square meter, or ounces a square yard.
struct FabricWeight {
    double amount = 0;
    std::string unit; // "g/m2" or "oz/yd2"

    double GramsPerSquareInch() const;
    // "200 g/m2".
    std::string Text() const;
    friend bool operator==(const FabricWeight&, const FabricWeight&) = default;
};

// Reads "200 g/m2" or "6 oz/yd2", from the lightest voile (10 g/m2) to the heaviest canvas and
// felt (2000 g/m2). Nothing otherwise.
std::optional<FabricWeight> ParseFabricWeight(std::string_view text, char decimalSeparator = '.');

// A picture of a fabric, a photo or scan beside the design: its file, by a path relative to the
// design's folder, and how wide the picture is on the fabric.
struct FabricPicture {
    std::string path;
    FabricAmount width;
    friend bool operator==(const FabricPicture&, const FabricPicture&) = default;
};

// The fabric a color number stands for: the name the weaver knows it by, the color it really
// has when the palette's color is only near it, and how much of it the weaver has (its length
// and, when it differs from the plan's, its width).
struct Fabric {
    std::string name;
    std::optional<Rgb> ownColor;
    std::optional<FabricAmount> onHand = {};
    std::optional<FabricAmount> onHandWidth = {};
    std::optional<FabricWeight> weight = {};
    std::optional<FabricPicture> picture = {};

    friend bool operator==(const Fabric&, const Fabric&) = default;
};

// A design's fabrics by color number, 1 to 64 (the numbers that have a palette color).
using Fabrics = std::map<int, Fabric>;

inline constexpr int kLastFabricColor = 64;

// The fabric file of a design: beside the design file, its whole name followed by ".fabrics"
// ("rugdata.txt" gives "rugdata.txt.fabrics"), so that no two design files share one. The
// design file itself never holds fabrics, so a design reads the same with or without them.
std::filesystem::path FabricFileFor(const std::filesystem::path& designFile);

// The fabric file a design's fabrics are read from: its own, or, while it has none, one written
// under the name fabric files had before, the design file's ending replaced ("rugdata.fabrics").
// Saves always go to its own.
std::filesystem::path FabricFileToRead(const std::filesystem::path& designFile);

// The bytes WriteFabricFile writes: a comment line saying what the lines hold, then one line per
// fabric in color order: "9 #2B4C7E blue denim", with "-" for a fabric without an own color, and
// what is on hand and the fabric's weight in brackets before the name, and its picture in braces
// after them: "9 #2B4C7E [3 yd, 45 in, 340 g/m2] {12 in denim.jpg} blue denim".
std::string FabricFileText(const Fabrics& fabrics);

// Reads fabric file bytes, all or nothing: on a fault (a number outside 1 to 64, a color that is
// not #RRGGBB or -, a number given twice, a control character in a name) `fabrics` is left as it
// is and the fault names its line. Blank lines and lines starting with # are passed over.
std::optional<DesignFileError> ParseFabricFileText(std::string_view text, Fabrics& fabrics,
                                                   const std::filesystem::path& file);

// Reads the fabric file, all or nothing. A design without a fabric file has no fabrics: that
// is no fault, and `fabrics` is emptied.
std::optional<DesignFileError> ReadFabricFile(Fabrics& fabrics, const std::filesystem::path& file);

// The bytes of a fabric file that held `basis` once it holds `fabrics`: comments, blank lines
// and the lines of fabrics that did not change are kept byte for byte, a changed fabric's line
// is written anew in its place, a fabric gone loses its line, and a new one is added at the end.
// A basis that does not read as a fabric file gives FabricFileText.
std::string FabricFileTextOver(std::string_view basis, const Fabrics& fabrics);

// Whether any fabric has a name, an own color or an amount on hand: a file is made for them.
bool NamesAnyFabric(const Fabrics& fabrics);

// The bytes WriteFabricFile writes into `file` over the file at `basis` (`file` itself when not
// given), or why they cannot be written: a fabric that is no line of the file, or too large a
// file to read back.
std::optional<DesignFileError> FabricFileBytes(const Fabrics& fabrics,
                                               const std::filesystem::path& file,
                                               const std::filesystem::path& basis,
                                               std::string& bytes);

// Replaces the fabric file whole, with the design file's atomic save, keeping what the weaver
// wrote in it (FabricFileTextOver, over the file at `basis`, `file` itself when not given).
// Fabrics whose name and own color are both empty are left out; with none left and no file yet,
// no file is made. Fabrics that would not read back (too large a file) are not written.
std::optional<DesignFileError> WriteFabricFile(const Fabrics& fabrics,
                                               const std::filesystem::path& file,
                                               const std::filesystem::path& basis = {});

// Puts the palette's colors in the design, then each fabric's own color in place of its
// number's, or where it has none, its picture's average color from `pictureColors`: every
// drawing of the design shows the fabrics as they are.
void ApplyFabricColors(RugDesign& design, const Fabrics& fabrics,
                       const std::map<int, Rgb>& pictureColors = {});

// The name of the fabric of a color number, or the empty text.
std::string FabricName(const Fabrics& fabrics, int color);
