#include "loomsettings.h"

#include "atomicfile.h"
#include "designvalue.h"
#include "displaytext.h"

#include <cmath>
#include <sstream>

namespace fs = std::filesystem;

namespace {

std::string Number(double value) {
    std::ostringstream text;
    text << value;
    return text.str();
}

} // namespace

fs::path LoomFileFor(const fs::path& designFile) {
    fs::path file = designFile;
    file += ".loom";
    return file;
}

std::string LoomFileText(const LoomSettings& loom) {
    return "# Tavorin loom: the warp's color (#RRGGBB) and its ends per inch (sett)\nwarp " +
           RgbText(loom.warp) + "\nsett " + Number(loom.endsPerInch) + "\n";
}

std::optional<DesignFileError> ParseLoomFileText(std::string_view text, LoomSettings& loom,
                                                 const fs::path& file) {
    LoomSettings read;
    bool warpSeen = false;
    bool settSeen = false;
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
            if (!sett || !std::isfinite(*sett) || *sett <= 0 || *sett > kMostEndsPerInch)
                return DesignFileError{file, number,
                                       "the sett must be a number of ends per inch above 0, "
                                       "100 at most"};
            if (settSeen)
                return DesignFileError{file, number, "the sett is given twice"};
            read.endsPerInch = *sett;
            settSeen = true;
        } else {
            return DesignFileError{file, number,
                                   "is no loom setting: a line is \"warp #RRGGBB\" or \"sett N\""};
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

std::optional<DesignFileError> WriteLoomFile(const LoomSettings& loom, const fs::path& file) {
    if (auto problem = ReplaceFileAtomically(file, LoomFileText(loom)))
        return DesignFileError{file, 0, "not saved: " + *problem};
    return std::nullopt;
}
