#pragma once

#include "designfile.h"
#include "sidefile.h"

#include <filesystem>
#include <optional>

// How far the weaver has woven a design at the loom: the pick under way, counted from 1. Kept
// beside the design file (its whole name followed by ".progress"), never in it.
std::filesystem::path ProgressFileFor(const std::filesystem::path& designFile);

// Reads progress file bytes: "pick N", N from 1, into `pick`; a fault names the line otherwise.
std::optional<DesignFileError> ParseProgressText(std::string_view bytes, long& pick,
                                                 const std::filesystem::path& file);

// The pick the progress file holds ("pick 37"); 1 when there is none. All or nothing: a file
// that says anything else is a fault that names its line.
std::optional<DesignFileError> ReadProgress(long& pick, const std::filesystem::path& file);

// The progress file's text for `pick`, over what the file held: its first line says the pick,
// and the lines the weaver wrote after it (a note, a count of bobbins) stay as they were.
std::string ProgressTextOver(const std::optional<std::string>& before, long pick);

// The progress of one design at the loom, kept by the rule of every file beside the design: a
// file whose first line says anything but "pick N" (or a link to another file) is never
// replaced, the weaver's lines after it are kept, and a pick another window or program wrote
// since is replaced only at the weaver's word.
class LoomProgress {
public:
    explicit LoomProgress(const std::filesystem::path& designFile)
        : m_file(ProgressFileFor(designFile), "progress file") {}

    // Reads the pick under way: 1 when there is no file, and when it cannot be read (told).
    std::optional<DesignFileError> Read();
    long Pick() const { return m_pick; }
    // Keeps `pick` as the pick under way. When another window or program wrote another pick
    // since, `mayReplace` is asked; kept, Pick() is the pick the file holds now.
    SideFile::Outcome Keep(long pick, const SideFile::MayReplace& mayReplace);
    const SideFile& File() const { return m_file; }
    // What the file holds for the pick under way, the weaver's lines included.
    std::string Text() const {
        return InStyleOf(m_file.Seen(), ProgressTextOver(m_file.Seen(), m_pick));
    }

private:
    SideFile m_file;
    long m_pick = 1;
};
