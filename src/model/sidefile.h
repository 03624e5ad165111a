#pragma once

#include "designfile.h"
#include "seenfile.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// A small file that stands beside a design file and is kept by the same rule whatever it holds
// (the fabrics, the loom, the progress at the loom):
// - it is read all or nothing; a file that could not be read is never replaced, so nothing the
//   weaver or another program wrote there is lost (Fault());
// - a byte-order mark that some editors put first is passed over;
// - what Tavorin last read or wrote is remembered, so that a write over another program's
//   change (or another window's) needs the weaver's word, asked again when the change comes while
//   the new content is being written (the look right before the rename);
// - it is replaced whole, through a link to the file linked to, keeping owner and mode, its
//   byte-order mark and its line ends;
// - the temporary files a save killed mid-way left beside it are cleared when it is read.
class SideFile {
public:
    using Parse = std::function<std::optional<DesignFileError>(std::string_view bytes)>;
    // Asked before another program's change is replaced: true replaces it.
    using MayReplace = std::function<bool()>;

    SideFile() = default;
    SideFile(std::filesystem::path file, std::string kind)
        : m_file(std::move(file)), m_kind(std::move(kind)) {}

    const std::filesystem::path& Path() const { return m_file; }

    // Reads the file: `parse` is handed its bytes, and what it gives is the fault. No file is no
    // fault, and `parse` is not called then. `from`, when given, is read in its place (a file
    // kept under a former name), while writes still go to the file's own name.
    std::optional<DesignFileError> Read(const Parse& parse, const std::filesystem::path& from = {});
    // Why the file could not be read when it was last read; it is not replaced then.
    const std::optional<std::string>& Fault() const { return m_fault; }
    // Whether there was a file when it was last read or written.
    bool Existed() const { return m_seen.Bytes().has_value(); }
    // What the file held when it was last read or written (before a write, what the write will
    // replace, once the weaver has let another program's change go); nothing when there was none.
    const std::optional<std::string>& Seen() const { return m_seen.Bytes(); }
    // Whether another program has changed the file since Tavorin last read or wrote it.
    bool ChangedOnDisk() const { return m_seen.ChangedSince(m_file); }

    enum class Outcome {
        Written,
        Kept,   // another program's change, kept at the weaver's word
        Refused // the file could not be read before, or could not be written: Problem() says
    };
    // Writes `bytes` whole: `bytes` is asked for its content once the weaver has let another
    // program's change go, since a rewrite keeps what that change holds. Refused when the file
    // could not be read.
    Outcome Write(const std::function<std::string()>& bytes, const MayReplace& mayReplace);
    // Why the last write did not go through; nothing once one did.
    const std::optional<std::string>& Problem() const { return m_problem; }

private:
    std::filesystem::path m_file;
    std::string m_kind;
    SeenFile m_seen;
    std::optional<std::string> m_fault;
    std::optional<std::string> m_problem;
};

// `text`, written with "\n" line ends, as the file it replaces was written: a byte-order mark
// first when that file had one, and every line ended "\r\n" when its first line was. A rewrite
// thus never mixes line ends nor drops the mark another editor put there.
std::string InStyleOf(const std::optional<std::string>& before, const std::string& text);

// The text without the UTF-8 byte-order mark that some editors write first.
std::string_view WithoutByteOrderMark(std::string_view text);
