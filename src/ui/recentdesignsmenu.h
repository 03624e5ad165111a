#pragma once

#include <QMenu>
#include <filesystem>
#include <functional>
#include <vector>

class QSettings;

// Design > Recent designs: the designs opened last, the newest first, kept in the settings as
// the bytes of each path, so that a name that is not UTF-8 opens as it is. Filled each time it
// opens; choosing one hands its path to `open`.
class RecentDesignsMenu final : public QMenu {
    Q_OBJECT

public:
    // `open` opens a design, false when it could not.
    RecentDesignsMenu(QSettings& settings, std::function<bool(const std::filesystem::path&)> open,
                      QWidget* parent = nullptr);

    std::vector<std::filesystem::path> Designs() const;
    // Puts `file` first.
    void Remember(const std::filesystem::path& file);

private:
    void Fill();
    void Keep(const std::vector<std::filesystem::path>& recent);

    QSettings& m_settings;
    std::function<bool(const std::filesystem::path&)> m_open;
};
