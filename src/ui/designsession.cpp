#include "designsession.h"

#include "filewatch.h"

#include <QApplication>
#include <QFile>
#include <QSettings>

// m_shownFile is set from the document, since designFile has been moved from by then; it must
// therefore stay declared after m_document.
DesignSession::DesignSession(std::filesystem::path designFile, Notice& notice, QSettings& settings)
    : m_notice(notice), m_document(std::move(designFile), notice), m_recent(settings),
      m_shownFile(m_document.File()) {
    m_settle.setSingleShot(true);
    m_settle.setInterval(kSettleMs);
    connect(&m_settle, &QTimer::timeout, this, [this] { SettlePending(); });
    // A save replaces the file by renaming over it, which ends a watch on the file itself: the
    // folder is watched too, and the file watched again at each look.
    m_diskCheck.setSingleShot(true);
    // One save can signal for both the file and its folder; each signal starts the 300 ms again,
    // so a single look follows the last of them.
    m_diskCheck.setInterval(300);
    connect(&m_diskCheck, &QTimer::timeout, this, &DesignSession::CheckDiskChange);
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, [this] { m_diskCheck.start(); });
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this,
            [this] { m_diskCheck.start(); });
}

// `start` must come first: Watch adds the file only if it exists by then.
void DesignSession::Start(const std::function<void()>& start) {
    start();
    Watch();
    std::error_code ec;
    if (std::filesystem::is_regular_file(m_document.File(), ec))
        m_recent.Remember(m_document.File());
}

// Settling first also stops the timer, so it cannot fire in the event loop of a dialog the handler
// opens. A handler that changed nothing still emits, with no flags.
void DesignSession::Run(const std::function<void()>& handler) {
    if (HasPendingChange())
        SettlePending();
    // Printing, saving pictures and the like change nothing.
    if (m_document.Edit(handler))
        emit changed(kDesignChanged | kEditedInPlace | kHistoryChanged);
    else
        emit changed(0);
}

// Each nudge starts the wait again: nudges at 0, 300 and 600 ms lead to one save at 1300 ms.
void DesignSession::Nudged() {
    m_settle.start();
    emit changed(kDesignChanged | kNudged | kHistoryChanged);
}

bool DesignSession::SettlePending() {
    m_settle.stop();
    const bool saved = m_document.Settle();
    emit changed(kSaveStateChanged);
    return saved;
}

// Rereading the same file gives design, fabrics, history and read, 1 + 32 + 128 + 16 = 177;
// another file adds 8. When nothing was done only the history flag, 128, goes out.
bool DesignSession::Done(bool done, bool read) {
    m_settle.stop();
    if (!done) {
        emit changed(kHistoryChanged);
        return false;
    }
    unsigned what = kDesignChanged | kFabricsChanged | kHistoryChanged;
    if (m_document.File() != m_shownFile) {
        m_shownFile = m_document.File();
        what |= kFileChanged;
    }
    if (read) {
        what |= kFileRead;
        m_recent.Remember(m_document.File());
    }
    Watch();
    emit changed(what);
    return true;
}

bool DesignSession::Open(const std::filesystem::path& file) {
    m_settle.stop();
    return Done(m_document.Open(file), true);
}

bool DesignSession::New(const std::filesystem::path& file) {
    m_settle.stop();
    return Done(m_document.New(file), true);
}

bool DesignSession::Revert() {
    m_settle.stop();
    return Done(m_document.Revert(), true);
}

// The comparison with m_shownFile is made before Done is entered, which then brings m_shownFile up
// to date. Saving over the same file thus counts as no reading.
bool DesignSession::SaveAs(const std::filesystem::path& file) {
    m_settle.stop();
    if (!m_document.SaveAs(file))
        return Done(false, false);
    // A copy elsewhere is read, and is a design opened.
    return Done(true, m_document.File() != m_shownFile);
}

bool DesignSession::BackToOpened() {
    m_settle.stop();
    const bool changed = m_document.BackToOpened();
    Done(true, false);
    return changed;
}

void DesignSession::Undo() {
    if (HasPendingChange())
        SettlePending();
    m_document.Undo();
    Done(true, false);
}

void DesignSession::Redo() {
    if (HasPendingChange())
        SettlePending();
    m_document.Redo();
    Done(true, false);
}

void DesignSession::AdoptVariation(double shwoosh, double ratio) {
    if (HasPendingChange())
        SettlePending();
    if (auto refusal = m_document.AdoptVariation(shwoosh, ratio)) {
        m_notice.Tell("Variation not taken", *refusal);
        return;
    }
    Done(true, false);
}

void DesignSession::AdoptFound(const FoundValues& values) {
    if (HasPendingChange())
        SettlePending();
    if (auto refusal = m_document.AdoptFound(values)) {
        m_notice.Tell("Design not taken", *refusal);
        return;
    }
    Done(true, false);
}

void DesignSession::FabricsChanged() {
    emit changed(kFabricsChanged | kHistoryChanged);
}

void DesignSession::LoomChanged() {
    emit changed(kLoomChanged | kHistoryChanged);
}

void DesignSession::Watch() {
    // The loom's file too: an editor may change it in place, which its folder does not tell.
    WatchFilesAndFolder(m_watcher, {m_document.File(), LoomFileFor(m_document.File())});
}

void DesignSession::CheckDiskChange() {
    // A question asked while a prompt or dialog is open would stand in its way: asked after.
    if (QApplication::activeModalWidget()) {
        m_diskCheck.start();
        return;
    }
    Watch();
    // Another program's loom (calibrate's take-up, another window's) is the one drawn and
    // shown, unless a loom set here waits to be saved: its save asks first.
    if (m_document.FollowLoomOnDisk())
        emit changed(kLoomChanged | kLoomReadAgain);
    if (!m_document.ChangedOnDisk())
        return;
    const bool pending = HasPendingChange();
    m_settle.stop();
    if (m_document.CheckDiskChange()) {
        Done(true, true);
        return;
    }
    emit changed(kHistoryChanged | (pending ? kSaveStateChanged : 0u));
}

bool DesignSession::ReadyToClose() {
    m_settle.stop();
    return m_document.ReadyToClose();
}

// The timer is stopped only once the document agrees, so that after a refused exit a waiting nudge
// is still saved on time.
bool DesignSession::Exit() {
    if (!m_document.Exit())
        return false;
    m_settle.stop();
    return true;
}
