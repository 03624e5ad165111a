#include "loomprogress.h"

#include "displaytext.h"

#include <charconv>
#include <string>

namespace fs = std::filesystem;

fs::path ProgressFileFor(const fs::path& designFile) {
    fs::path file = designFile;
    file += ".progress";
    return file;
}

std::optional<DesignFileError> ReadProgress(long& pick, const fs::path& file) {
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(file, ec))) {
        pick = 1;
        return std::nullopt;
    }
    return ReadFileWith(file, "progress file", [&](std::string_view bytes) {
        std::string_view line = bytes.substr(0, bytes.find('\n'));
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        line = Trimmed(line);
        long read = 0;
        const std::string_view number = line.substr(std::min(line.size(), std::size_t{5}));
        const auto [end, error] =
            std::from_chars(number.data(), number.data() + number.size(), read);
        if (line.substr(0, 5) != "pick " || error != std::errc() ||
            end != number.data() + number.size() || read < 1)
            return std::optional<DesignFileError>(
                DesignFileError{file, 1, "must say \"pick N\", N the pick under way from 1"});
        pick = read;
        return std::optional<DesignFileError>();
    });
}

std::optional<DesignFileError> WriteProgress(long pick, const fs::path& file) {
    if (auto problem = ReplaceFileAtomically(file, "pick " + std::to_string(pick) + "\n"))
        return DesignFileError{file, 0, "not saved: " + *problem};
    return std::nullopt;
}
