#include "loomsettings.h"

#include "atomicfile.h"
#include "designvalue.h"
#include "displaytext.h"
#include "sidefile.h"

#include <charconv>
#include <cmath>

namespace fs = std::filesystem;

namespace {

// The shortest digits that read back as the same number: the file keeps what the box shows.
std::string Number(double value) {
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return std::string(text, end);
}

std::string WarpLine(const LoomSettings& loom) {
    return "warp " + RgbText(loom.warp) + "\n";
}

std::string SettLine(const LoomSettings& loom) {
    return "sett " + Number(loom.endsPerInch) + "\n";
}

std::string TakeUpLine(const LoomSettings& loom) {
    return "take-up " + Number(loom.takeUp * 100) + "\n";
}

} // namespace

fs::path LoomFileFor(const fs::path& designFile) {
    fs::path file = designFile;
    file += ".loom";
    return file;
}

std::string LoomFileText(const LoomSettings& loom) {
    return "# Tavorin loom: the warp's color (#RRGGBB) and its ends per inch (sett)\n" +
           WarpLine(loom) + SettLine(loom) +
           (loom.takeUp != kUsualTakeUp ? TakeUpLine(loom) : std::string());
}

std::string LoomFileTextOver(std::string_view basis, const LoomSettings& loom) {
    LoomSettings before;
    basis = WithoutByteOrderMark(basis);
    if (basis.empty() || ParseLoomFileText(basis, before, {}))
        return LoomFileText(loom);
    std::string text;
    bool warpWritten = false;
    bool settWritten = false;
    bool takeUpWritten = false;
    while (!basis.empty()) {
        const auto end = std::min(basis.find('\n'), basis.size());
        const std::string_view line = basis.substr(0, std::min(end + 1, basis.size()));
        basis.remove_prefix(line.size());
        const std::string_view key = Trimmed(line).substr(0, Trimmed(line).find_first_of(" \t"));
        // A setting's line is written anew only when the setting changed, in its place.
        if (key == "warp" && loom.warp != before.warp) {
            text += WarpLine(loom);
        } else if (key == "sett" && loom.endsPerInch != before.endsPerInch) {
            text += SettLine(loom);
        } else if (key == "take-up" && loom.takeUp != before.takeUp) {
            text += TakeUpLine(loom);
        } else {
            text += line;
            if (line.back() != '\n')
                text += '\n';
        }
        warpWritten = warpWritten || key == "warp";
        settWritten = settWritten || key == "sett";
        takeUpWritten = takeUpWritten || key == "take-up";
    }
    if (!warpWritten && loom.warp != before.warp)
        text += WarpLine(loom);
    if (!settWritten && loom.endsPerInch != before.endsPerInch)
        text += SettLine(loom);
    if (!takeUpWritten && loom.takeUp != before.takeUp)
        text += TakeUpLine(loom);
    return text;
}

std::optional<DesignFileError> ParseLoomFileText(std::string_view text, LoomSettings& loom,
                                                 const fs::path& file) {
    text = WithoutByteOrderMark(text);
    LoomSettings read;
    bool warpSeen = false;
    bool settSeen = false;
    bool takeUpSeen = false;
    int number = 0;
    while (!text.empty()) {
        const auto end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // A file written on another system may end its lines with a carriage return.
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        line = Trimmed(line);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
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
        } else if (key == "sett") {
            const auto sett = ParseDecimalNumber(value);
            if (!sett || !IsSensibleSett(*sett))
                return DesignFileError{file, number,
                                       "the sett must be a number of ends per inch from 1 to "
                                       "100"};
            if (settSeen)
                return DesignFileError{file, number, "the sett is given twice"};
            read.endsPerInch = *sett;
            settSeen = true;
        } else if (key == "take-up") {
            const auto percent = ParseDecimalNumber(value);
            if (!percent || !(*percent >= 0 && *percent <= kMostTakeUp * 100))
                return DesignFileError{file, number, "the take-up must be a percent from 0 to 50"};
            if (takeUpSeen)
                return DesignFileError{file, number, "the take-up is given twice"};
            read.takeUp = *percent / 100;
            takeUpSeen = true;
        } else {
            return DesignFileError{file, number,
                                   "is no loom setting: a line is \"warp #RRGGBB\", \"sett N\" "
                                   "or \"take-up P\""};
        }
    }
    loom = read;
    return std::nullopt;
}

std::optional<DesignFileError> ReadLoomFile(LoomSettings& loom, const fs::path& file) {
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(file, ec))) {
        loom = LoomSettings{};
        return std::nullopt;
    }
    return ReadFileWith(file, "loom file", [&](std::string_view bytes) {
        return ParseLoomFileText(bytes, loom, file);
    });
}

std::optional<double> TakeUpOfSample(long picks, double stripUsed, double width,
                                     std::string& problem) {
    if (picks < 1 || !(width > 0) || !std::isfinite(stripUsed)) {
        problem = "a sample needs at least one pick, of a rug of some width";
        return std::nullopt;
    }
    const double laid = static_cast<double>(picks) * width;
    // To a tenth of a percent, as a weaver types it.
    const double takeUp = std::round((stripUsed / laid - 1) * 1000) / 1000;
    if (!(takeUp >= 0 && takeUp <= kMostTakeUp)) {
        problem = Number(static_cast<double>(picks)) + " picks across " + Number(width) +
                  " in take from " + Number(laid) + " in of strip (no take-up) to " +
                  Number(laid * (1 + kMostTakeUp)) + " in (half as much again); " +
                  Number(stripUsed) + " in is no sample of them";
        return std::nullopt;
    }
    return takeUp;
}

bool IsSensibleSett(double endsPerInch) {
    return std::isfinite(endsPerInch) && endsPerInch >= kFewestEndsPerInch &&
           endsPerInch <= kMostEndsPerInch;
}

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
