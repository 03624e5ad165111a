/*
 * Turns a loom's settings into lines of text, one setting a line, and reads them back. The warp's
 * color is handled on its own; the numbers go through one table, which gives the writer and the
 * parser the same keys, order, ranges and scales. Shares such as the take-up are held as fractions
 * and written as percents. A save parses what the file holds to learn the old values, carries over
 * the lines whose setting did not change, and replaces the file whole. Reading fills a fresh set
 * of settings and hands it over only when no line is at fault.
 */
#include "loomsettings.h"

#include "atomicfile.h"
#include "designvalue.h"
#include "displaytext.h"
#include "numberchars.h"
#include "sidefile.h"
#include "units.h"

#include <algorithm>
#include <cmath>

namespace fs = std::filesystem;

namespace {

// The shortest digits that read back as the same number: the file keeps what the box shows.
std::string Number(double value) {
    // The shortest form of a double takes at most 24 characters, so 32 are enough. The string is
    // made from the two ends, without relying on a terminating null.
    char text[32];
    const auto end = ShortestChars(text, text + sizeof text, value);
    return std::string(text, end);
}

std::string WarpLine(const LoomSettings& loom) {
    return "warp " + RgbText(loom.warp) + "\n";
}

// A number's line, "sett 12", "take-up 12.5".
std::string NumberLine(const LoomNumber& number, const LoomSettings& loom) {
    // The number is written as shown, not as held: a take-up of 0.125 times its scale of 100 gives
    // "take-up 12.5".
    return std::string(number.key) + " " + Number(loom.*number.member * number.scale) + "\n";
}

// The sett is always written; the others where they are not their defaults.
bool Written(const LoomNumber& number, const LoomSettings& loom) {
    // A line left out reads back as the default, so changing a default in LoomSettings also
    // changes what files without that line mean.
    return number.key == "sett" || loom.*number.member != LoomSettings{}.*number.member;
}

// "the sett", "the take-up", "the loom waste".
std::string Named(const LoomNumber& number) {
    std::string name(number.key);
    std::replace(name.begin(), name.end(), '-', ' ');
    return "the " + name;
}

// " ends per inch", " percent", " in".
std::string UnitWord(const LoomNumber& number) {
    // The sett is the row with an empty unit. A unit other than "%" is taken as inches, so a row
    // with a new unit needs its own case here.
    const std::string_view unit = number.unit;
    if (unit.empty())
        return " ends per inch";
    return unit == "%" ? " percent" : " in";
}

} // namespace

fs::path LoomFileFor(const fs::path& designFile) {
    fs::path file = designFile;
    // The suffix goes after the whole name. Replacing the extension instead would give two designs
    // that differ only in it the same loom file.
    file += ".loom";
    return file;
}

// Built once, on the first call, and shared. Ranges are in shown units: the take-up runs from 0 to
// 50 here and from 0 to 0.5 in LoomSettings. A new row is read and written with no other change,
// but the parser's fault for an unknown key spells out the keys by hand.
const std::vector<LoomNumber>& LoomNumbers() {
    static const std::vector<LoomNumber> numbers = {
        {"sett", "Ends per inch", "", &LoomSettings::endsPerInch, 1, kFewestEndsPerInch,
         kMostEndsPerInch,
         "How many warp ends an inch of the rug holds (the sett): the ribs of the woven look, and "
         "the ends of the warp"},
        {"take-up", "Take-up", "%", &LoomSettings::takeUp, 100, 0, kMostTakeUp * 100,
         "How much more strip a pick takes than the rug is wide (over and under the warp, and the "
         "turns): the cutting plan cuts every strip so much longer"},
        {"warp-take-up", "Warp take-up", "%", &LoomSettings::warpTakeUp, 100, 0, 50,
         "How much longer a warp end is than the cloth woven on it: it goes over and under the "
         "weft"},
        {"fringe", "Fringe", "in", &LoomSettings::fringe, 1, 0, 36,
         "The warp left at each end of the rug for its fringe"},
        {"loom-waste", "Loom waste", "in", &LoomSettings::loomWaste, 1, 0, 72,
         "The warp the loom keeps: tied on at the back, and left when the rug is cut off"},
        {"sample", "Sample", "in", &LoomSettings::sample, 1, 0, 72,
         "A sample woven first, before the rug: the plan cuts it strips like the first, and "
         "warps for it"},
        {"headers", "Headers", "in", &LoomSettings::headers, 1, 0, 12,
         "A header woven at each end of the rug, before its hem: the plan cuts it strips like the "
         "first, and warps for it"},
    };
    return numbers;
}

std::string LoomFileText(const LoomSettings& loom) {
    std::string text = "# Tavorin loom: the warp's color (#RRGGBB) and its ends per inch (sett)\n" +
                       WarpLine(loom);
    for (const LoomNumber& number : LoomNumbers())
        if (Written(number, loom))
            text += NumberLine(number, loom);
    return text;
}

std::vector<std::string> LoomLines(const LoomSettings& loom) {
    std::vector<std::string> lines{WarpLine(loom)};
    for (const LoomNumber& number : LoomNumbers())
        lines.push_back(NumberLine(number, loom));
    // Each line was built with one line end, so pop_back never meets an empty string.
    for (std::string& line : lines)
        line.pop_back(); // its line end
    return lines;
}

std::string LoomFileTextOver(std::string_view basis, const LoomSettings& loom) {
    LoomSettings before;
    basis = WithoutByteOrderMark(basis);
    // This parse also fills `before`, the old values every later comparison is made against, with
    // defaults for settings the basis does not give. Its fault is dropped, so the empty path is
    // never shown. Past this point no setting stands twice and each key is known.
    if (basis.empty() || ParseLoomFileText(basis, before, {}))
        return LoomFileText(loom);
    std::string text;
    bool warpWritten = false;
    std::vector<bool> written(LoomNumbers().size(), false);
    while (!basis.empty()) {
        // The line keeps its line end. A last line without one, such as "sett 12", makes find give
        // npos, which is brought down to the size, 7. The line is never empty, as the loop runs
        // only while bytes are left, so line.back() below is valid.
        const auto end = std::min(basis.find('\n'), basis.size());
        const std::string_view line = basis.substr(0, std::min(end + 1, basis.size()));
        basis.remove_prefix(line.size());
        const std::string_view key = Trimmed(line).substr(0, Trimmed(line).find_first_of(" \t"));
        // A setting's line is written anew only when the setting changed, in its place.
        bool anew = false;
        if (key == "warp") {
            anew = loom.warp != before.warp;
            if (anew)
                text += WarpLine(loom);
            warpWritten = true;
        }
        for (std::size_t i = 0; i < LoomNumbers().size(); ++i) {
            const LoomNumber& number = LoomNumbers()[i];
            if (key != number.key)
                continue;
            // Compared with the old value, not the default: a file that says "take-up 12.5" gets
            // "take-up 10" in its place when the take-up goes back to 0.1, and an unchanged
            // "take-up 10" stays.
            anew = loom.*number.member != before.*number.member;
            if (anew)
                text += NumberLine(number, loom);
            written[i] = true;
        }
        if (!anew) {
            text += line;
            // Without this, a line added at the end would run on from the last one.
            if (line.back() != '\n')
                text += '\n';
        }
    }
    if (!warpWritten && loom.warp != before.warp)
        text += WarpLine(loom);
    // A setting the basis did not give was compared as its default: with no fringe line, 6 adds
    // nothing and 8 adds "fringe 8".
    for (std::size_t i = 0; i < LoomNumbers().size(); ++i) {
        const LoomNumber& number = LoomNumbers()[i];
        if (!written[i] && loom.*number.member != before.*number.member)
            text += NumberLine(number, loom);
    }
    return text;
}

std::optional<DesignFileError> ParseLoomFileText(std::string_view text, LoomSettings& loom,
                                                 const fs::path& file) {
    text = WithoutByteOrderMark(text);
    LoomSettings read;
    bool warpSeen = false;
    std::vector<bool> seen(LoomNumbers().size(), false);
    int number = 0;
    while (!text.empty()) {
        const auto end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // A file written on another system may end its lines with a carriage return.
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        line = Trimmed(line);
        // A line end closing the file leaves nothing here, so no empty last line is counted.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        // Counted before blank and comment lines are passed over, so a fault gives the line number
        // an editor shows.
        ++number;
        if (line.empty() || line.front() == '#')
            continue;
        const auto space = line.find_first_of(" \t");
        const std::string_view key = line.substr(0, space);
        const std::string_view value =
            space == std::string_view::npos ? std::string_view() : Trimmed(line.substr(space));
        if (key == "warp") {
            const auto color = ParseRgbText(value);
            if (!color)
                return DesignFileError{file, number, "the warp's color must be written #RRGGBB"};
            if (warpSeen)
                return DesignFileError{file, number, "the warp's color is given twice"};
            read.warp = *color;
            warpSeen = true;
            continue;
        }
        const auto& numbers = LoomNumbers();
        const auto it = std::find_if(numbers.begin(), numbers.end(),
                                     [&](const LoomNumber& n) { return n.key == key; });
        if (it == numbers.end())
            return DesignFileError{file, number,
                                   "is no loom setting: a line is \"warp #RRGGBB\", \"sett N\", "
                                   "\"take-up P\", \"warp-take-up P\", \"fringe N\", "
                                   "\"loom-waste N\", \"sample N\" or \"headers N\""};
        const auto given = ParseDecimalNumber(value);
        // Written as a negated "within" so that a NaN, which fails both comparisons, is refused.
        // Both ends of the range are allowed.
        if (!given || !(*given >= it->least && *given <= it->most))
            return DesignFileError{file, number,
                                   Named(*it) + " must be a number from " + Number(it->least) +
                                       " to " + Number(it->most) + UnitWord(*it)};
        const auto index = static_cast<std::size_t>(it - numbers.begin());
        if (seen[index])
            return DesignFileError{file, number, Named(*it) + " is given twice"};
        // Back from shown to held: "take-up 12.5" is stored as 0.125.
        read.*it->member = *given / it->scale;
        seen[index] = true;
    }
    // The one place the caller's settings are touched; each fault above returns before it.
    loom = read;
    return std::nullopt;
}

std::optional<DesignFileError> ReadLoomFile(LoomSettings& loom, const fs::path& file) {
    std::error_code ec;
    // symlink_status looks at the link itself, so a link that leads nowhere still counts as a file
    // and goes on to the read instead of quietly giving the defaults.
    if (!fs::exists(fs::symlink_status(file, ec))) {
        loom = LoomSettings{};
        return std::nullopt;
    }
    return ReadFileWith(file, "loom file", [&](std::string_view bytes) {
        return ParseLoomFileText(bytes, loom, file);
    });
}

// The take-up is the strip used over the strip laid flat, less 1: 20 picks across 30 in lay 600
// in, so 660 in used gives 0.1. All lengths come in as inches; `inCentimeters` changes only the
// wording of the reason.
std::optional<double> TakeUpOfSample(long picks, double stripUsed, double width,
                                     std::string& problem, bool inCentimeters) {
    if (picks < 1 || !(width > 0) || !std::isfinite(stripUsed)) {
        problem = "a sample needs at least one pick, of a rug of some width";
        return std::nullopt;
    }
    const double laid = static_cast<double>(picks) * width;
    // To a tenth of a percent, as a weaver types it.
    const double takeUp = std::round((stripUsed / laid - 1) * 1000) / 1000;
    // Checked after rounding, so 0.5004 counts as 0.5 and passes.
    if (!(takeUp >= 0 && takeUp <= kMostTakeUp)) {
        const auto length = [inCentimeters](double inches) {
            const double shown = inCentimeters ? inches * kCentimetersPerInch : inches;
            return Number(std::round(shown * 100) / 100) + (inCentimeters ? " cm" : " in");
        };
        // For 20 picks across 30 in, the reason gives 600 in to 900 in as the lengths that would
        // do.
        problem = Number(static_cast<double>(picks)) + " picks across " + length(width) +
                  " take from " + length(laid) + " of strip (no take-up) to " +
                  length(laid * (1 + kMostTakeUp)) + " (half as much again); " + length(stripUsed) +
                  " is no sample of them";
        return std::nullopt;
    }
    return takeUp;
}

// A file that cannot be read counts as empty, which makes LoomFileTextOver give a fresh text; the
// read's own reason is dropped.
std::string LoomFileTextFor(const fs::path& file, const LoomSettings& loom) {
    std::string problem;
    bool tooLarge = false;
    return LoomFileTextOver(
        ReadRegularFile(file, kLargestDesignFile, problem, tooLarge).value_or(std::string()), loom);
}

std::optional<DesignFileError> WriteLoomFile(const LoomSettings& loom, const fs::path& file) {
    if (auto problem = ReplaceFileAtomically(file, LoomFileTextFor(file, loom)))
        return DesignFileError{file, 0, "not saved: " + *problem};
    return std::nullopt;
}
