#pragma once

#include "editors/designdocument.h"
#include "editors/notice.h"
#include "recentdesignslist.h"

#include <QFileSystemWatcher>
#include <QObject>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <memory>

class QSettings;

// What a step of the session changed, for the window to show; a set of these flags.
enum SessionChange : unsigned {
    kDesignChanged = 1u << 0,    // the design's values or colors
    kEditedInPlace = 1u << 1,    // with kDesignChanged: an editor drew the design view itself
    kNudged = 1u << 2,           // with kDesignChanged: the workbench, which shows it already
    kFileChanged = 1u << 3,      // another design file is the one kept
    kFileRead = 1u << 4,         // a design file was read: remembered among the recent ones
    kFabricsChanged = 1u << 5,   // the fabrics or their file
    kLoomChanged = 1u << 6,      // the loom the woven look is drawn on
    kHistoryChanged = 1u << 7,   // what Undo and Redo would do
    kSaveStateChanged = 1u << 8, // whether the last change is saved
    kLoomReadAgain = 1u << 9,    // with kLoomChanged: another program's loom, read from its file
};

// The weaver's session with a design, below the window: the design document, the settling of a
// change nudged on the workbench before it is saved, the watch on the design file for another
// program's change, and the designs opened last. Each verb settles a change still waiting first,
// and tells the window what it changed through `changed`; the window shows it and holds no rule
// of its own. Qt's only for its timers and the watch on the disk.
class DesignSession final : public QObject {
    Q_OBJECT

public:
    // How long a workbench change rests before it is saved: a value being nudged is not
    // written at every step.
    static constexpr int kSettleMs = 700;

    DesignSession(std::filesystem::path designFile, Notice& notice, QSettings& settings);

    DesignDocument& Document() { return m_document; }
    const DesignDocument& Document() const { return m_document; }
    RecentDesigns& Recent() { return m_recent; }

    // The session's start: the design file read (or the starter design put there), its watch
    // begun and the file remembered. `start` is the start-up's own work.
    void Start(const std::function<void()>& start);

    // An editor or a command run as one step of the document.
    void Run(const std::function<void()>& handler);
    // The workbench changed the design: saved once it has settled.
    void Nudged();
    // Writes a change that has not settled yet; false, and said, when it failed.
    bool SettlePending();
    bool HasPendingChange() const { return m_document.HasPendingChange(); }

    bool Open(const std::filesystem::path& file);
    bool New(const std::filesystem::path& file);
    bool SaveAs(const std::filesystem::path& file);
    bool Revert();
    bool BackToOpened();
    void Undo();
    void Redo();
    void AdoptVariation(double shwoosh, double ratio);
    void AdoptFound(const FoundValues& values);
    // The fabrics changed, in the table or in their file read again.
    void FabricsChanged();
    void LoomChanged();
    // Looks whether another program has changed the design file, and offers to read it again.
    void CheckDiskChange();
    // Whether the window may close: a change waiting is saved, unsaved side files asked about.
    bool ReadyToClose();
    // Exit asked for from the menu: whether the session may end.
    bool Exit();

signals:
    void changed(unsigned what);

private:
    // After a verb that may have read or moved the design: what it changed, or only the history
    // when it did nothing.
    bool Done(bool done, bool read);
    void Watch();

    Notice& m_notice;
    DesignDocument m_document;
    RecentDesigns m_recent;
    std::filesystem::path m_shownFile;
    QTimer m_settle;
    QFileSystemWatcher m_watcher;
    // Looks at the design file a moment after the system says it changed.
    QTimer m_diskCheck;
};
