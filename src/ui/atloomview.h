#pragma once

#include "drawingjob.h"
#include "engine/loom/weavinginstructions.h"
#include "model/loomprogress.h"
#include "model/rugdesign.h"
#include "output/loombooklet.h"
#include "output/paper.h"

#include <QDialog>
#include <QFileSystemWatcher>
#include <QString>
#include <filesystem>
#include <optional>

class Notice;
class QLabel;
class QPrinter;
class PickStrip;

// At the loom: the pick under way, readable from a step away (large type, black on white, full
// screen with F11): the pick drawn across the rug's width with its joins, where each color starts
// and ends, its direction and strip, the next join, the next checkpoint and how far the rug is
// woven. Space or Page Down goes to the next pick, Backspace or Page Up to the one before, a
// number typed and Return to that pick; the keyboard alone works it, and so does a pedal that
// sends a key. The pick under way is kept beside the design file and found there the next time;
// a pick another window or program wrote there since is replaced only at the weaver's word, asked
// through `notice` (without one, the other's pick is followed).
// Ctrl+S saves the whole of it as a booklet to print.
class AtLoomView final : public QDialog {
    Q_OBJECT

public:
    // Whether the picks are laid before the view is made, with a progress and a Cancel (for a
    // booklet, which needs them all), or on a worker while the view shows and the window goes on.
    enum class Laying { Now, OnAWorker };

    // The strips to have ready are cut as `cut` says (take-up and join).
    AtLoomView(RugDesign design, std::filesystem::path designFile, Fabrics fabrics, PlanUnits units,
               Notice* notice = nullptr, QWidget* parent = nullptr, const PlanOptions& cut = {},
               Laying laying = Laying::Now);

    // Whether the picks are laid (or found not to be layable).
    bool Ready() const { return m_ready; }
    long Pick() const { return m_pick; }
    long PickCount() const;
    void GoTo(long pick);
    // The paper the booklet is laid on: the locale's until set.
    void SetPaper(const QPageSize& paper) { m_paper = paper; }
    // The instructions as a booklet to print (Ctrl+S asks where), on the view's paper. Gives
    // nothing when written, or what went wrong; the view says which.
    std::optional<std::string> SaveBooklet(const QString& path);
    // The booklet printed on `printer`, set up already. Gives nothing when printed, or what went
    // wrong.
    std::optional<std::string> PrintBooklet(QPrinter& printer);
    // Whether the view may close: a pick under way that could not be saved is saved again, and
    // when it still cannot be, the weaver is asked before it is lost.
    bool ReadyToClose();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    // The picks as laid, or why there are none.
    struct Laid {
        std::optional<WeavingInstructions> instructions;
        std::string fault;
    };
    void Present(Laid laid);
    BookletOptions Booklet() const;
    void ShowPick();
    QString NextJoin() const;
    QString NextCheckpoint() const;

    // Whether another window's or program's pick replaces the one under way here.
    bool MayReplaceOtherPick();
    // Follows the progress file when another window or program moves the pick under way (a
    // pick here that waits to be saved stays, and its save asks).
    void FollowProgressOnDisk();
    void WatchProgress();
    // Takes the pick the progress file holds now, another window's or program's, and says so.
    void FollowMovedPick();

    std::filesystem::path m_designFile;
    LoomProgress m_kept;
    bool m_pickUnsaved = false; // the pick under way could not be written to its file
    QFileSystemWatcher m_watcher;
    Notice* m_notice = nullptr;
    Fabrics m_fabrics;
    PlanUnits m_units;
    QPageSize m_paper = LocalePaper();
    std::optional<WeavingInstructions> m_instructions;
    long m_pick = 1;
    QString m_typed;
    QLabel* m_title = nullptr;
    QLabel* m_measures = nullptr;
    QLabel* m_join = nullptr;
    QLabel* m_checkpoint = nullptr;
    QLabel* m_progress = nullptr;
    QLabel* m_note = nullptr;
    PickStrip* m_strip = nullptr;
    bool m_ready = false;
    // Declared last, so that a worker still laying is stopped before the view it fills goes.
    DrawingJob m_job{*this};
};
