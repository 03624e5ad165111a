#include "longwork.h"

#include <QEventLoop>
#include <QProgressDialog>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <memory>

std::optional<std::string>
RunLongWork(QWidget* parent, const QString& label, double picks,
            const std::function<std::optional<std::string>(const DrawingStop&)>& work) {
    DrawingStop stop;
    std::optional<std::string> result;
    const std::unique_ptr<QThread> worker(QThread::create([&] { result = work(stop); }));

    // The dialog counts in picks, as many as an int holds.
    const int most = static_cast<int>(std::clamp(std::isfinite(picks) ? picks : 1.0, 1.0, 2e9));
    QProgressDialog progress(label, QStringLiteral("Cancel"), 0, most, parent);
    progress.setWindowTitle(label);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(400);
    progress.setAutoReset(false);
    progress.setAutoClose(false);
    QTimer poll;
    poll.setInterval(50);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        // Cancel, Escape or the dialog closed.
        if (progress.wasCanceled())
            stop.Request();
        progress.setValue(static_cast<int>(std::min<long>(stop.PicksLaid(), most - 1)));
    });

    QEventLoop loop;
    QObject::connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit);
    poll.start();
    worker->start();
    loop.exec();
    worker->wait();
    if (stop.Requested())
        return std::string("Stopped before it was done.");
    return result;
}
