/*
 * Shows the weaver one pick at a time, with its colors drawn across the rug, and remembers the
 * pick under way in a file kept beside the program's work. The constructor lays out the window and
 * has the picks laid, on a worker or while the caller waits, and both ways end in Present, which
 * reads the kept pick. From then on keys move the pick through GoTo, which saves it, while a file
 * watcher follows moves made elsewhere; both end in ShowPick, which redraws from m_pick. Until
 * Present has stored some picks, PickCount is zero and moving, drawing and booklets do nothing.
 */
#include "atloomview.h"

#include "editors/notice.h"
#include "engine/trace/repeatschedule.h"
#include "filewatch.h"
#include "longwork.h"
#include "model/displaytext.h"
#include "output/loombooklet.h"
#include "output/qtdrawing.h"
#include "output/wholefile.h"

#include <QCloseEvent>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace {

QFont Large(int points, bool bold = false) {
    QFont font;
    font.setPointSize(points);
    font.setBold(bold);
    return font;
}

QString Text(const std::string& text) {
    return QString::fromStdString(text);
}

// Stretches and joins a screen shows of one pick; the booklet lists them all.
constexpr std::size_t kMostShown = 24;

} // namespace

// The pick drawn across the rug's width, each stretch in its color, a line where a seam falls and
// a heavier one where the next strip is sewn on.
class PickStrip final : public QWidget {
public:
    explicit PickStrip(QWidget* parent) : QWidget(parent) {
        setMinimumHeight(90);
        setAccessibleName(QStringLiteral("The pick across the rug"));
    }
    // The line is held by address, not copied, so it must outlive every repaint; ShowPick passes
    // one inside m_instructions, which only Present replaces.
    void Show(const PickLine* line, double width) {
        m_line = line;
        m_width = width;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        // Before the first Show there is no line, and a width of zero would make the scale below a
        // division by zero; the strip then stays white.
        if (!m_line || m_width <= 0)
            return;
        constexpr int kMargin = 10;
        // Pixels per unit of rug width, with the margin taken off both sides. A widget 820 pixels
        // wide and a rug 80 wide give (820 - 20) / 80 = 10, so a stretch from 5 to 12 is painted
        // from pixel 60 to 130.
        const double scale = (width() - 2 * kMargin) / m_width;
        const QRectF across(kMargin, kMargin, m_width * scale, height() - 2 * kMargin);
        for (const PickStretch& stretch : m_line->stretches)
            painter.fillRect(QRectF(kMargin + stretch.from * scale, across.top(),
                                    (stretch.to - stretch.from) * scale, across.height()),
                             ToQColor(stretch.color));
        // The lines of the joins only where they stand apart: on a dense pick they would hide
        // its colors (the list below names them).
        const auto sparse = [&](bool stripEnds) {
            const double leastApart = stripEnds ? 24 : 12; // pixels, about four times the line
            const auto count = std::count_if(
                m_line->joins.begin(), m_line->joins.end(),
                [stripEnds](const PickJoin& join) { return !stripEnds || join.stripEnd; });
            // On 800 pixels up to 33 strip ends pass (33 * 24 = 792), and up to 66 joins of both
            // kinds together (66 * 12 = 792).
            return static_cast<double>(count) * leastApart <= across.width();
        };
        // Each kind of line is shown or left out as a whole. The first count takes in the strip
        // ends too, so on a dense pick the thin seams can go while the heavier strip ends stay.
        const bool seams = sparse(false);
        const bool stripEnds = sparse(true);
        for (const PickJoin& join : m_line->joins) {
            if (join.stripEnd ? !stripEnds : !seams)
                continue;
            const double x = kMargin + join.at * scale;
            painter.setPen(QPen(Qt::black, join.stripEnd ? 6 : 2));
            painter.drawLine(QPointF(x, 0), QPointF(x, height()));
        }
        // Drawn last, so the colors and the join lines do not cover the frame.
        painter.setPen(QPen(Qt::black, 2));
        painter.drawRect(across);
    }

private:
    const PickLine* m_line = nullptr;
    double m_width = 0;
};

// m_kept is built from the member m_designFile, because the parameter has been moved from by then;
// the class must therefore declare m_designFile before m_kept.
AtLoomView::AtLoomView(RugDesign design, std::filesystem::path designFile, Fabrics fabrics,
                       PlanUnits units, Notice* notice, QWidget* parent, const PlanOptions& cut,
                       Laying laying)
    : QDialog(parent), m_designFile(std::move(designFile)), m_kept(m_designFile), m_notice(notice),
      m_fabrics(std::move(fabrics)), m_units(units) {
    setWindowTitle(QStringLiteral("At the loom"));
    setObjectName(QStringLiteral("AtTheLoom"));
    setStyleSheet(QStringLiteral("QDialog, QLabel { background: white; color: black; }"));
    auto* layout = new QVBoxLayout(this);
    const auto label = [this](QVBoxLayout* in, int points, bool bold, const char* name) {
        auto* part = new QLabel(this);
        part->setFont(Large(points, bold));
        part->setWordWrap(true);
        part->setAccessibleName(QString::fromLatin1(name));
        in->addWidget(part);
        return part;
    };
    m_title = label(layout, 28, true, "Pick under way");
    m_strip = new PickStrip(this);
    layout->addWidget(m_strip);
    // A dense pick's colors and joins take more lines than the window has: they scroll, and
    // never run over what follows them.
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    // The inner widget takes the width of the scroll area, so the labels wrap to the window and
    // only their height ever needs scrolling.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* pick = new QWidget(scroll);
    auto* pickLayout = new QVBoxLayout(pick);
    pickLayout->setContentsMargins(0, 0, 0, 0);
    m_measures = label(pickLayout, 20, false, "Where the colors are");
    m_join = label(pickLayout, 18, false, "Joins");
    pickLayout->addStretch(1);
    scroll->setWidget(pick);
    layout->addWidget(scroll, 1);
    m_checkpoint = label(layout, 18, true, "Checkpoint");
    m_progress = label(layout, 18, false, "Progress");
    m_note = label(layout, 12, false, "Note");
    resize(900, 640);

    // Laying every pick and trying the strips' drift takes a while on a dense rug: done on a
    // worker, counted in picks laid (the list's, then each drift's).
    if (laying == Laying::OnAWorker) {
        m_title->setText(QStringLiteral("Laying the picks for the loom..."));
        // The work owns the design and its own copy of the cut, since the constructor returns
        // while it still runs. Keys pressed meanwhile find PickCount at zero and move nothing.
        m_job.Run(
            [design = std::move(design),
             cut](const DrawingStop& stop) mutable -> std::optional<Laid> {
                Laid laid;
                laid.instructions =
                    MakeWeavingInstructions(design, kCheckpointPicks, laid.fault, &stop, cut);
                return laid;
            },
            [this](Laid laid) { Present(std::move(laid)); });
        return;
    }
    // Now, for a booklet: with the progress shown and a Cancel.
    Laid laid;
    // The leading colons reach the free function, which the member PickCount would otherwise hide.
    // The total is one laying for the list and two for each drift tried: with three drifts, 500
    // picks would count as 500 * 7 = 3500. A count that is not finite becomes 1, so the progress
    // still has a usable total.
    const double rugPicks = ::PickCount(ReadRugNumbers(design));
    const double picks = std::isfinite(rugPicks) ? rugPicks * (1 + 2 * kDriftsTried.size()) : 1;
    // The work itself returns no problem, because its reason for failing travels in laid.fault; a
    // text that comes back here is from the run as a whole and takes that reason's place.
    if (auto stopped =
            RunLongWork(parent, QStringLiteral("Laying the picks for the loom..."), picks,
                        [&](const DrawingStop& stop) -> std::optional<std::string> {
                            laid.instructions = MakeWeavingInstructions(design, kCheckpointPicks,
                                                                        laid.fault, &stop, cut);
                            return std::nullopt;
                        }))
        laid.fault = *stopped;
    Present(std::move(laid));
}

// Takes over the laid picks and starts the view. The order matters: the picks must be stored
// before the kept pick can be clamped to them, and the watcher is connected last, so its signals
// find a pick already shown. With nothing to weave, the progress file is neither read nor watched.
void AtLoomView::Present(Laid laid) {
    m_instructions = std::move(laid.instructions);
    m_ready = true;
    if (!m_instructions || m_instructions->picks.empty()) {
        m_title->setText(QStringLiteral("Nothing to weave"));
        m_measures->setText(Text(laid.fault));
        return;
    }
    if (m_instructions->tolerance)
        m_note->setText(
            Text(ToleranceText(*m_instructions->tolerance, m_instructions->firstRepeat, m_units)));
    // A failed read replaces the tolerance note set just above, as both share one label.
    if (auto error = m_kept.Read())
        m_note->setText(Text(error->Describe()) +
                        QStringLiteral(" Starting at the first pick; the file is left as it is, "
                                       "and the pick under way here is not kept."));
    // A kept pick can come from a longer design: 900 in a rug of 640 picks becomes 640. The early
    // return above guarantees at least one pick, which std::clamp needs for its bounds to be in
    // order.
    m_pick = std::clamp(m_kept.Pick(), 1L, PickCount());
    ShowPick();
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, [this] { FollowProgressOnDisk(); });
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this,
            [this] { FollowProgressOnDisk(); });
    WatchProgress();
}

void AtLoomView::WatchProgress() {
    WatchFilesAndFolder(m_watcher, {m_kept.File().Path()});
}

// The watch is renewed first on every signal, because QFileSystemWatcher drops a file that is
// removed or replaced. A pick that could not be saved here is not overwritten by the one on disk,
// and folder signals about other files end at the ChangedOnDisk test.
void AtLoomView::FollowProgressOnDisk() {
    WatchProgress();
    if (m_pickUnsaved || !m_kept.File().ChangedOnDisk())
        return;
    if (auto error = m_kept.Read()) {
        m_note->setText(Text(error->Describe()));
        return;
    }
    if (m_kept.Pick() == m_pick)
        return;
    FollowMovedPick();
    ShowPick();
}

// Takes the pick m_kept now holds and says so in the note. It does not redraw, so callers must go
// on to ShowPick, which leaves the note alone.
void AtLoomView::FollowMovedPick() {
    m_pick = std::clamp(m_kept.Pick(), 1L, PickCount());
    m_note->setText(QStringLiteral("Another window or program moved the pick under way to pick "
                                   "%1; this view follows it.")
                        .arg(m_pick));
}

long AtLoomView::PickCount() const {
    return m_instructions ? static_cast<long>(m_instructions->picks.size()) : 0;
}

// Moves to a pick and saves it. Out of range requests stop at the ends: 0 goes to pick 1, and 700
// of 640 goes to 640. m_pick is set before Keep is called, because the question in
// MayReplaceOtherPick quotes it as the pick here.
void AtLoomView::GoTo(long pick) {
    if (PickCount() == 0)
        return;
    m_pick = std::clamp(pick, 1L, PickCount());
    m_pickUnsaved = false;
    switch (m_kept.Keep(m_pick, [this] { return MayReplaceOtherPick(); })) {
    case SideFile::Outcome::Written:
        break;
    // The other pick on disk stands, so the view moves to it instead of the one asked for.
    case SideFile::Outcome::Kept:
        FollowMovedPick();
        break;
    case SideFile::Outcome::Refused:
        // A file that could not be read is the weaver's and stays so; a full disk or the like
        // keeps the pick here, to be saved again.
        m_pickUnsaved = !m_kept.File().Fault();
        m_note->setText(Text(*m_kept.File().Problem()) +
                        (m_pickUnsaved ? QStringLiteral(" The pick is kept here and saved again "
                                                        "when this window closes.")
                                       : QString()));
        break;
    }
    ShowPick();
}

// Tries once more to save a pick that was refused earlier. Leaving another program's pick in the
// file also settles the matter; only a second refusal leads to the question, and without a notice
// to ask through, the window may close.
bool AtLoomView::ReadyToClose() {
    if (!m_pickUnsaved)
        return true;
    if (m_kept.Keep(m_pick, [this] { return MayReplaceOtherPick(); }) !=
        SideFile::Outcome::Refused) {
        m_pickUnsaved = false;
        return true;
    }
    return !m_notice ||
           m_notice->Confirm("Close without saving?",
                             "Closing Tavorin now loses what it could not save:\n\nThe pick under "
                             "way at the loom, pick " +
                                 std::to_string(m_pick) + ": " +
                                 m_kept.File().Problem().value_or("not saved"),
                             "Close anyway", "Keep it open");
}

void AtLoomView::closeEvent(QCloseEvent* event) {
    if (!ReadyToClose()) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

// QDialog turns Escape into reject, so the unsaved pick has to be asked about here as well as in
// closeEvent.
void AtLoomView::reject() {
    if (ReadyToClose())
        QDialog::reject();
}

// True lets the pick here overwrite the one on disk. The file is read again so that the question
// names its present pick; when it cannot be read, or nobody can be asked, the answer is no and the
// file is left alone.
bool AtLoomView::MayReplaceOtherPick() {
    long theirs = 0;
    if (!m_notice || ReadProgress(theirs, m_kept.File().Path()))
        return false;
    return m_notice->Confirm(
        "Pick changed on disk",
        ShownPath(m_kept.File().Path()) + " says pick " + std::to_string(theirs) +
            " now: another window or program at the loom moved it.\n\nGo on from pick " +
            std::to_string(m_pick) + " here, or go to pick " + std::to_string(theirs) + "?",
        "Go on from here", "Go to pick " + std::to_string(theirs));
}

void AtLoomView::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_PageDown:
        GoTo(m_pick + 1);
        return;
    case Qt::Key_Backspace:
        // While a number is being typed, Backspace edits it; only with no digits left does it step
        // back a pick.
        if (!m_typed.isEmpty()) {
            m_typed.chop(1);
            ShowPick();
            return;
        }
        GoTo(m_pick - 1);
        return;
    case Qt::Key_PageUp:
        GoTo(m_pick - 1);
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!m_typed.isEmpty())
            GoTo(m_typed.toLong());
        // GoTo has already redrawn with the digits still in the progress line, so they are cleared
        // and the pick is shown again.
        m_typed.clear();
        ShowPick();
        return;
    case Qt::Key_F11:
        // Flips only the full screen bit, so a maximized window is still maximized on its return.
        setWindowState(windowState() ^ Qt::WindowFullScreen);
        return;
    default:
        break;
    }
    if (event->matches(QKeySequence::Save) && PickCount() > 0) {
        QString path =
            QFileDialog::getSaveFileName(this, QStringLiteral("Save the instructions as a booklet"),
                                         QString::fromStdString(m_designFile.stem().string()) +
                                             QStringLiteral(" at the loom.pdf"),
                                         QStringLiteral("PDF files (*.pdf)"));
        if (path.isEmpty())
            return;
        if (!path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
            path += QStringLiteral(".pdf");
        SaveBooklet(path);
        return;
    }
    // Nine digits at most: 999999999 fits a 32-bit long, so toLong cannot overflow on a platform
    // where long is that short.
    if (event->text().size() == 1 && event->text().at(0).isDigit() && m_typed.size() < 9) {
        m_typed += event->text();
        ShowPick();
        return;
    }
    QDialog::keyPressEvent(event);
}

BookletOptions AtLoomView::Booklet() const {
    BookletOptions options;
    options.title = m_designFile.filename().string();
    options.units = m_units;
    options.paper = m_paper;
    options.fabrics = m_fabrics;
    return options;
}

// Returns the problem, or nothing on success. The work refers to the options and picks here by
// reference, so it must be over when RunLongWork returns. Unlike SaveBooklet, it leaves the note
// unchanged and the caller has to report the result.
std::optional<std::string> AtLoomView::PrintBooklet(QPrinter& printer) {
    if (PickCount() == 0)
        return std::string("the rug has no picks to weave");
    const BookletOptions options = Booklet();
    const WeavingInstructions& instructions = *m_instructions;
    return RunLongWork(this, QStringLiteral("Printing the booklet..."),
                       static_cast<double>(PickCount()), [&](const DrawingStop& stop) {
                           return PrintLoomBooklet(printer, instructions, options, &stop);
                       });
}

std::optional<std::string> AtLoomView::SaveBooklet(const QString& path) {
    if (PickCount() == 0)
        return std::string("the rug has no picks to weave");
    const BookletOptions options = Booklet();
    // A dense rug's booklet takes a while: written on a worker, its progress counted in picks,
    // with a Cancel that writes nothing.
    const WeavingInstructions& instructions = *m_instructions;
    auto problem =
        RunLongWork(this, QStringLiteral("Writing the booklet..."),
                    static_cast<double>(PickCount()), [&](const DrawingStop& stop) {
                        return WriteWholeFile(path, [&](QIODevice& device) {
                            return WriteLoomBooklet(device, instructions, options, &stop);
                        });
                    });
    QString why = problem ? Text(*problem) : QString();
    // The sentence below adds its own period, so one at the end of the reason would be doubled.
    if (why.endsWith(QLatin1Char('.')))
        why.chop(1);
    m_note->setText(problem ? QStringLiteral("The booklet was not saved: %1.").arg(why)
                            : QStringLiteral("The booklet is saved as %1.").arg(path));
    return problem;
}

// The search starts at the pick under way, index m_pick - 1, so its own joins come first and are
// listed together. For a later pick only the first join is named: at pick 5, with the next joins
// in pick 9, the text starts "Next join in pick 9". Needs at least one pick, which ShowPick checks
// before calling.
QString AtLoomView::NextJoin() const {
    const auto& picks = m_instructions->picks;
    const auto next = std::find_if(picks.begin() + m_pick - 1, picks.end(),
                                   [](const PickLine& line) { return !line.joins.empty(); });
    if (next == picks.end())
        return QStringLiteral("No join left to weave");
    if (next->number == m_pick)
        return QStringLiteral("Joins in this pick: ") + Text(JoinsText(*next, m_units, kMostShown));
    return QStringLiteral("Next join in pick %1: %2")
        .arg(next->number)
        .arg(Text(JoinText(next->joins.front(), m_units)));
}

QString AtLoomView::NextCheckpoint() const {
    return Text(CheckpointAhead(*m_instructions, m_pick, m_units, m_fabrics));
}

void AtLoomView::ShowPick() {
    // A design that cannot be drawn has no picks: its reason stays shown.
    if (PickCount() == 0)
        return;
    // Picks are counted from 1 and stored from 0; every change of m_pick is clamped, which keeps
    // this index in range.
    const PickLine& line = m_instructions->picks[static_cast<std::size_t>(m_pick - 1)];
    m_title->setText(QStringLiteral("Pick %1 of %2, %3, strip %4")
                         .arg(m_pick)
                         .arg(PickCount())
                         .arg(line.rightward ? QStringLiteral("left to right \u2192")
                                             : QStringLiteral("\u2190 right to left"))
                         .arg(line.strip));
    m_strip->Show(&line, m_instructions->rugWidth);
    m_measures->setText(Text(StretchesText(line, m_units, m_fabrics, kMostShown)));
    m_join->setText(NextJoin());
    m_checkpoint->setText(NextCheckpoint());
    // The pick under way does not count as woven. At pick 41 of 200, 40 picks are done, which is
    // 20%, and at a pick height of 0.25 that makes a length of 10. On the last pick 99.5 rounds
    // up, so 100% can show before it is woven.
    const double woven = static_cast<double>(m_pick - 1) * m_instructions->pickHeight;
    m_progress->setText(
        QStringLiteral("%1 woven, %2%%3")
            .arg(Text(PlanLength(woven, m_units)))
            .arg(qRound(100.0 * static_cast<double>(m_pick - 1) / static_cast<double>(PickCount())))
            .arg(m_typed.isEmpty() ? QString()
                                   : QStringLiteral("; go to pick %1 (Return)").arg(m_typed)));
}
