#pragma once

#include <filesystem>
#include <vector>

class QSettings;

// The designs opened last, the newest first, kept in the settings as the bytes of each path, so
// that a name that is not UTF-8 opens as it is.
class RecentDesigns {
public:
    explicit RecentDesigns(QSettings& settings) : m_settings(settings) {}
    std::vector<std::filesystem::path> Designs() const;
    // Puts `file` first.
    void Remember(const std::filesystem::path& file);
    void Forget(const std::filesystem::path& file);

private:
    void Keep(const std::vector<std::filesystem::path>& recent);
    QSettings& m_settings;
};
