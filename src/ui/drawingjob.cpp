#include "drawingjob.h"

DrawingJob::DrawingJob(QObject& owner, int threads) : m_owner(owner) {
    m_workers.setMaxThreadCount(threads);
}

DrawingJob::~DrawingJob() {
    // No worker may outlive the window it draws for.
    m_stop->Request();
    m_workers.waitForDone();
}

void DrawingJob::Restart() {
    m_stop->Request();
    m_stop = std::make_shared<DrawingStop>();
    ++m_generation;
}
