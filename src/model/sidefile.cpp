/*
 * Reads and replaces a file beside a design without overwriting content Tavorin has not seen. Read
 * records the file's bytes and any fault; Write checks both, so a fault blocks writing until a
 * Read ends without one. New text takes its mark and line ends from the bytes last seen.
 */
#include "sidefile.h"

#include "atomicfile.h"

namespace fs = std::filesystem;

std::string_view WithoutByteOrderMark(std::string_view text) {
    constexpr std::string_view kMark = "\xEF\xBB\xBF";
    if (text.substr(0, kMark.size()) == kMark)
        text.remove_prefix(kMark.size());
    return text;
}

std::string InStyleOf(const std::optional<std::string>& before, const std::string& text) {
    if (!before)
        return text;
    constexpr std::string_view kMark = "\xEF\xBB\xBF";
    const std::string_view old = *before;
    std::string styled;
    // Text that already starts with the mark does not get a second one.
    if (old.substr(0, kMark.size()) == kMark && text.compare(0, kMark.size(), kMark) != 0)
        styled = kMark;
    const auto firstEnd = old.find('\n');
    // Only the first line end decides, whatever later lines use. Without one, the text stays as it
    // is; testing for 0 keeps firstEnd - 1 in range.
    if (firstEnd == std::string_view::npos || firstEnd == 0 || old[firstEnd - 1] != '\r')
        return styled + text;
    styled.reserve(styled.size() + text.size() + text.size() / 16);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r'))
            styled += '\r';
        styled += text[i];
    }
    return styled;
}

std::optional<DesignFileError> SideFile::Read(const Parse& parse, const fs::path& from) {
    RemoveStaleTemporaryFiles(m_file);
    m_fault.reset();
    m_problem.reset();
    // What is there now is what a later write is measured against, read or not.
    m_seen.SawNow(m_file);
    const fs::path& read = from.empty() ? m_file : from;
    std::error_code ec;
    // A link is not followed here, so one whose target is gone still goes on to the read instead
    // of passing for no file.
    if (!fs::exists(fs::symlink_status(read, ec)))
        return std::nullopt;
    auto error = ReadFileWith(read, m_kind.c_str(), [&](std::string_view bytes) {
        return parse(WithoutByteOrderMark(bytes));
    });
    if (error)
        m_fault = error->Describe();
    return error;
}

SideFile::Outcome SideFile::Write(const std::function<std::string()>& bytes,
                                  const MayReplace& mayReplace) {
    if (m_fault) {
        m_problem = "it could not be read, so it is not replaced: " + *m_fault;
        return Outcome::Refused;
    }
    for (;;) {
        if (m_seen.ChangedSince(m_file)) {
            if (!mayReplace || !mayReplace())
                return Outcome::Kept;
            m_seen.SawNow(m_file);
        }
        bool changedMeanwhile = false;
        // Asked anew each round, after an allowed change is taken as seen, so the style follows
        // that change.
        const std::string text = InStyleOf(m_seen.Bytes(), bytes());
        if (auto refusal = RefusedAsTooLarge(text, m_file)) {
            m_problem = refusal->Describe();
            return Outcome::Refused;
        }
        auto problem = ReplaceFileAtomically(m_file, text, [&]() -> std::optional<std::string> {
            if (!m_seen.ChangedSince(m_file))
                return std::nullopt;
            changedMeanwhile = true;
            return std::string("changed by another program while it was being saved");
        });
        // Tested before the problem, since this stop means asking again, not failing.
        if (changedMeanwhile)
            continue;
        if (problem) {
            m_problem = "not saved: " + *problem;
            return Outcome::Refused;
        }
        // The styled text is recorded, or the next check would take this write for another
        // program's.
        m_seen.Saw(text);
        m_problem.reset();
        return Outcome::Written;
    }
}
