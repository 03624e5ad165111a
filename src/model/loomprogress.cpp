/*
 * Keeps the pick under way as the first line of a text file and carries the lines after it over
 * when that line is rewritten. ReadProgress and LoomProgress share one parser; LoomProgress also
 * holds the pick in memory and reads and writes through its SideFile.
 */
#include "loomprogress.h"

#include "displaytext.h"

#include <charconv>
#include <string>

namespace fs = std::filesystem;

std::optional<DesignFileError> ParseProgressText(std::string_view bytes, long& pick,
                                                 const fs::path& file) {
    std::string_view line = WithoutByteOrderMark(bytes);
    line = line.substr(0, line.find('\n'));
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    line = Trimmed(line);
    long read = 0;
    // The min keeps substr from throwing on a line shorter than 5 characters, which then fails the
    // prefix test below.
    const std::string_view number = line.substr(std::min(line.size(), std::size_t{5}));
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), read);
    // The number must use up the line: "pick 12" gives 12, while "pick 12a", "pick 0" and a number
    // too large for a `long` are faults that leave `pick` as it was.
    if (line.substr(0, 5) != "pick " || error != std::errc() ||
        end != number.data() + number.size() || read < 1)
        return DesignFileError{file, 1, "must say \"pick N\", N the pick under way from 1"};
    pick = read;
    return std::nullopt;
}

std::string ProgressTextOver(const std::optional<std::string>& before, long pick) {
    std::string text = "pick " + std::to_string(pick) + "\n";
    if (before) {
        const std::string_view old = WithoutByteOrderMark(*before);
        // With pick 7, "pick 3\nblue weft\n" becomes "pick 7\nblue weft\n"; an old text without a
        // line break has nothing to carry over.
        const auto end = old.find('\n');
        if (end != std::string_view::npos)
            text += old.substr(end + 1);
    }
    return text;
}

fs::path ProgressFileFor(const fs::path& designFile) {
    fs::path file = designFile;
    file += ".progress";
    return file;
}

std::optional<DesignFileError> ReadProgress(long& pick, const fs::path& file) {
    std::error_code ec;
    // symlink_status does not follow links, so a link whose target is gone still goes on to be
    // read instead of passing for no file.
    if (!fs::exists(fs::symlink_status(file, ec))) {
        pick = 1;
        return std::nullopt;
    }
    return ReadFileWith(file, "progress file", [&](std::string_view bytes) {
        return ParseProgressText(bytes, pick, file);
    });
}

std::optional<DesignFileError> LoomProgress::Read() {
    long pick = 1;
    auto error = m_file.Read(
        [&](std::string_view bytes) { return ParseProgressText(bytes, pick, m_file.Path()); });
    m_pick = error ? 1 : pick;
    return error;
}

SideFile::Outcome LoomProgress::Keep(long pick, const SideFile::MayReplace& mayReplace) {
    const auto outcome =
        m_file.Write([this, pick] { return ProgressTextOver(m_file.Seen(), pick); }, mayReplace);
    if (outcome == SideFile::Outcome::Kept) {
        // Another window's pick is the weaver's now: what the file holds, when it reads.
        if (!Read())
            return outcome;
    }
    // Reached unless a kept file was read without fault; the pick asked for also replaces the 1
    // that a failed Read leaves.
    m_pick = pick;
    return outcome;
}
