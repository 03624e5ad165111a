#pragma once

#include <QMenu>
#include <filesystem>
#include <functional>

class RecentDesigns;

// Design > Recent designs: the designs opened last, the newest first, filled each time it opens;
// choosing one hands its path to `open`.
class RecentDesignsMenu final : public QMenu {
    Q_OBJECT

public:
    // `open` opens a design, false when it could not.
    RecentDesignsMenu(RecentDesigns& recent, std::function<bool(const std::filesystem::path&)> open,
                      QWidget* parent = nullptr);

private:
    void Fill();

    RecentDesigns& m_recent;
    std::function<bool(const std::filesystem::path&)> m_open;
};
