/*
 * Holds the caller in a local event loop while a DrawingJob runs the work. A 50 ms timer carries
 * the picks laid to the dialog and a cancel to the job; the loop ends only in the job's second
 * callback, so a cancel does not cut the wait short by itself.
 */
#include "longwork.h"

#include "drawingjob.h"

#include <QEventLoop>
#include <QProgressDialog>
#include <QTimer>
#include <algorithm>
#include <cmath>

namespace {

// What the work gave: its problem, or nothing.
struct Outcome {
    // Wrapped because "no problem" is itself an empty optional, which must stay distinct from an
    // empty result of the job's function.
    std::optional<std::string> problem;
};

} // namespace

std::optional<std::string>
RunLongWork(QWidget* parent, const QString& label, double picks,
            const std::function<std::optional<std::string>(const DrawingStop&)>& work) {
    // The dialog counts in picks, as many as an int holds.
    const int most = static_cast<int>(std::clamp(std::isfinite(picks) ? picks : 1.0, 1.0, 2e9));
    QProgressDialog progress(label, QStringLiteral("Cancel"), 0, most, parent);
    progress.setWindowTitle(label);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(400);
    progress.setAutoReset(false);
    progress.setAutoClose(false);

    QEventLoop loop;
    std::optional<std::string> result;
    bool cancelled = false;
    DrawingJob job(progress);
    QTimer poll;
    poll.setInterval(50);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        // Cancel, Escape or the dialog closed.
        if (progress.wasCanceled() && !cancelled) {
            cancelled = true;
            job.Finish();
        }
        // Held one below the maximum, so the bar is not full while the work runs.
        progress.setValue(static_cast<int>(std::min<long>(job.PicksLaid(), most - 1)));
    });
    job.Run(
        [&work](const DrawingStop& stop) { return std::optional<Outcome>(Outcome{work(stop)}); },
        [&](Outcome outcome) {
            result = std::move(outcome.problem);
            loop.quit();
        });
    poll.start();
    loop.exec();
    // A cancel the timer saw outranks whatever the work gave.
    if (cancelled)
        return std::string("Stopped before it was done.");
    return result;
}
