#include "recentdesignsmenu.h"

#include "editors/recentdesigns.h"
#include "model/designfile.h"
#include "model/displaytext.h"

#include <QFile>
#include <QSettings>

namespace {

constexpr const char* kRecentKey = "designs/recent";

} // namespace

RecentDesignsMenu::RecentDesignsMenu(QSettings& settings,
                                     std::function<bool(const std::filesystem::path&)> open,
                                     QWidget* parent)
    : QMenu(QStringLiteral("Recent designs"), parent), m_settings(settings),
      m_open(std::move(open)) {
    setObjectName(QStringLiteral("RecentDesigns"));
    connect(this, &QMenu::aboutToShow, this, &RecentDesignsMenu::Fill);
}

std::vector<std::filesystem::path> RecentDesignsMenu::Designs() const {
    // A list written as text, or made longer by hand, is read too.
    std::vector<std::filesystem::path> recent;
    for (const QVariant& entry : m_settings.value(kRecentKey).toList()) {
        if (recent.size() == kRecentDesigns)
            break;
        const QByteArray bytes = entry.typeId() == QMetaType::QByteArray
                                     ? entry.toByteArray()
                                     : QFile::encodeName(entry.toString());
        if (!bytes.isEmpty())
            recent.emplace_back(bytes.toStdString());
    }
    return recent;
}

void RecentDesignsMenu::Keep(const std::vector<std::filesystem::path>& recent) {
    QVariantList entries;
    for (const std::filesystem::path& path : recent)
        entries.append(QByteArray::fromStdString(path.string()));
    m_settings.setValue(kRecentKey, entries);
}

void RecentDesignsMenu::Remember(const std::filesystem::path& file) {
    Keep(WithOpened(Designs(), file));
}

void RecentDesignsMenu::Fill() {
    clear();
    const std::vector<std::filesystem::path> recent = Designs();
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
            if (!m_open(path) && ReadDesignFile(probe, path)) {
                std::vector<std::filesystem::path> kept = Designs();
                std::erase(kept, path);
                Keep(kept);
            }
        });
    }
}
