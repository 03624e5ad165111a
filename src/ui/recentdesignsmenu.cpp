#include "recentdesignsmenu.h"

#include "model/designfile.h"
#include "model/displaytext.h"
#include "recentdesignslist.h"

RecentDesignsMenu::RecentDesignsMenu(RecentDesigns& recent,
                                     std::function<bool(const std::filesystem::path&)> open,
                                     QWidget* parent)
    : QMenu(QStringLiteral("Recent designs"), parent), m_recent(recent), m_open(std::move(open)) {
    setObjectName(QStringLiteral("RecentDesigns"));
    connect(this, &QMenu::aboutToShow, this, &RecentDesignsMenu::Fill);
}

void RecentDesignsMenu::Fill() {
    clear();
    const std::vector<std::filesystem::path> recent = m_recent.Designs();
    if (recent.empty())
        addAction(QStringLiteral("No designs yet"))->setEnabled(false);
    for (std::size_t i = 0; i < recent.size(); ++i) {
        const std::filesystem::path path = recent[i];
        // An ampersand in a path is a letter of it, not a shortcut's mark.
        QString shown = QString::fromStdString(ShownPath(path));
        shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
        QAction* action = addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(shown));
        connect(action, &QAction::triggered, this, [this, path] {
            RugDesign probe;
            // A design that no longer reads leaves the list; one that stayed shut only because
            // the open design could not be saved stays in it.
            if (!m_open(path) && ReadDesignFile(probe, path))
                m_recent.Forget(path);
        });
    }
}
