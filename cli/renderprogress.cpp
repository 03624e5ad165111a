/*
 * Prints a drawing's progress from a thread of its own, which first waits a second and then
 * updates four times a second. The destructor sets the flag under the mutex, wakes the thread and
 * joins it, so a short drawing prints nothing and `watch` must outlive the object.
 */
#include "renderprogress.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <unistd.h>

using namespace std::chrono_literals;

RenderProgress::RenderProgress(const DrawingStop& watch, const PreparedRug& rug, std::string what)
    : m_watch(watch), m_what(std::move(what)) {
    if (rug.fault || !::isatty(STDERR_FILENO))
        return;
    // Set before the thread starts, because Show reads it without further setup.
    m_picks = rug.numbers.RugLength * rug.numbers.PicksPerInch;
    m_thread = std::thread([this] { Show(); });
}

RenderProgress::~RenderProgress() {
    if (!m_thread.joinable())
        return;
    {
        const std::lock_guard lock(m_mutex);
        m_finished = true;
    }
    m_done.notify_all();
    m_thread.join();
    // Reading m_shown without the lock is fine here, as the thread has been joined.
    if (m_shown)
        std::fprintf(stderr, "\rtavorin-cli: drawing %s: done\n", m_what.c_str());
}

void RenderProgress::Show() {
    std::unique_lock lock(m_mutex);
    if (m_done.wait_for(lock, 1s, [this] { return m_finished; }))
        return;
    do {
        const double share = m_picks > 0 ? std::min(1.0, m_watch.PicksLaid() / m_picks) : 0;
        std::fprintf(stderr, "\rtavorin-cli: drawing %s: %3d%%", m_what.c_str(),
                     static_cast<int>(share * 100));
        std::fflush(stderr);
        m_shown = true;
    } while (!m_done.wait_for(lock, 250ms, [this] { return m_finished; }));
}
