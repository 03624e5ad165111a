/*
 * Keeps a list of paths under one settings key. Nothing is held in memory between calls: Remember
 * and Forget read the stored list through Designs, change that copy and write the whole of it back
 * through Keep.
 */
#include "recentdesignslist.h"

#include "editors/recentdesigns.h"

#include <QFile>
#include <QSettings>

namespace {

constexpr const char* kRecentKey = "designs/recent";

} // namespace

std::vector<std::filesystem::path> RecentDesigns::Designs() const {
    // A list written as text, or made longer by hand, is read too.
    std::vector<std::filesystem::path> recent;
    for (const QVariant& entry : m_settings.value(kRecentKey).toList()) {
        // Counts the paths kept, so an empty entry skipped below takes no place from a later one.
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

void RecentDesigns::Remember(const std::filesystem::path& file) {
    Keep(WithOpened(Designs(), file));
}

void RecentDesigns::Forget(const std::filesystem::path& file) {
    std::vector<std::filesystem::path> kept = Designs();
    // Paths are compared as written, so another spelling of the same file stays.
    std::erase(kept, file);
    Keep(kept);
}

void RecentDesigns::Keep(const std::vector<std::filesystem::path>& recent) {
    QVariantList entries;
    for (const std::filesystem::path& path : recent)
        entries.append(QByteArray::fromStdString(path.string()));
    m_settings.setValue(kRecentKey, entries);
}
