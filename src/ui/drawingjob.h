#pragma once

#include "engine/trace/drawrug.h"

#include <QMetaObject>
#include <QObject>
#include <QThreadPool>
#include <memory>
#include <optional>
#include <utility>

// Work of the window done on workers, the newest request wins: Restart stops everything under way
// and drops what it would hand back, so that only the latest request's results reach the window,
// on its own thread. The views that draw a design large or many times over, the finder, At the
// loom, the cutting plan, and the prints and exports own one each. Progress is the work's own:
// the picks its stop counts, or a count of its own.
class DrawingJob final {
public:
    // `owner` receives the results on its thread; `threads` drawings may run at once.
    explicit DrawingJob(QObject& owner, int threads = 1);
    ~DrawingJob();
    DrawingJob(const DrawingJob&) = delete;
    DrawingJob& operator=(const DrawingJob&) = delete;

    // Stops the drawings under way and starts a new request, to which Run adds drawings.
    void Restart();
    // Stops the drawings under way; nothing of them is handed back.
    void Stop() { Restart(); }
    // Asks the work under way to end early; what it gives by then is still handed back.
    void Finish() { m_stop->Request(); }
    // How many picks the latest request's work has laid so far.
    long PicksLaid() const { return m_stop->PicksLaid(); }

    // Runs `draw` on a worker with the request's stop; what it gives goes to `done` on the
    // owner's thread, unless another request has started by then.
    template <typename Draw, typename Done> void Run(Draw draw, Done done) {
        m_workers.start([this, draw = std::move(draw), done = std::move(done), stop = m_stop,
                         generation = m_generation]() mutable {
            auto result = draw(*stop);
            if (!result)
                return;
            QMetaObject::invokeMethod(
                &m_owner,
                [this, done = std::move(done), result = std::move(*result), generation]() mutable {
                    if (generation == m_generation)
                        done(std::move(result));
                },
                Qt::QueuedConnection);
        });
    }

private:
    QObject& m_owner;
    QThreadPool m_workers;
    std::shared_ptr<DrawingStop> m_stop = std::make_shared<DrawingStop>();
    unsigned m_generation = 0;
};
