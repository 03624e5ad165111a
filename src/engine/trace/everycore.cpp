#include "everycore.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>
#if defined(__linux__)
#include <pthread.h>
#include <sched.h>
#endif

std::size_t UsableCores() {
#if defined(__linux__)
    // A weaver's container, or a core set aside for other work, leaves fewer cores than the
    // machine has: threads beyond them would only wait their turn.
    cpu_set_t allowed;
    if (sched_getaffinity(0, sizeof allowed, &allowed) == 0 && CPU_COUNT(&allowed) > 0)
        return static_cast<std::size_t>(CPU_COUNT(&allowed));
#endif
    return std::max(1u, std::thread::hardware_concurrency());
}

namespace {

// Where each helper starts its work. A new thread is queued on the core of the thread that
// made it, and waits there, behind its busy maker, for milliseconds before the system moves it
// to an idle core: on two cores the two halves of a picture were drawn one after the other. So
// each helper is put at once on a core of its own among those the process may use, other than
// its maker's, and then let free to move as the system sees fit.
class Starts {
public:
    Starts() {
#if defined(__linux__)
        if (sched_getaffinity(0, sizeof m_allowed, &m_allowed) != 0)
            return;
        const int maker = sched_getcpu();
        for (int core = 0; core < CPU_SETSIZE; ++core)
            if (CPU_ISSET(core, &m_allowed) && core != maker)
                m_cores.push_back(core);
#endif
    }

    // Puts `thread`, the `helper`-th (from 0), on its own core: before it has run, so that it
    // does not wait behind its maker to move itself.
    void Place([[maybe_unused]] std::thread& thread, [[maybe_unused]] std::size_t helper) const {
#if defined(__linux__)
        if (m_cores.empty())
            return;
        cpu_set_t own;
        CPU_ZERO(&own);
        CPU_SET(m_cores[helper % m_cores.size()], &own);
        if (pthread_setaffinity_np(thread.native_handle(), sizeof own, &own) == 0)
            pthread_setaffinity_np(thread.native_handle(), sizeof m_allowed, &m_allowed);
#endif
    }

private:
#if defined(__linux__)
    cpu_set_t m_allowed{};
    std::vector<int> m_cores;
#endif
};

} // namespace

void OnEveryCore(std::size_t count, const std::function<void(std::size_t)>& work,
                 std::size_t most) {
    std::atomic<std::size_t> next{0};
    const auto take = [&] {
        for (std::size_t i = next++; i < count; i = next++)
            work(i);
    };
    std::size_t cores = UsableCores();
    if (most > 0)
        cores = std::min(cores, most);
    const std::size_t threads = std::min(cores, count);
    const Starts starts;
    std::vector<std::thread> helpers;
    for (std::size_t t = 1; t < threads; ++t) {
        helpers.emplace_back(take);
        starts.Place(helpers.back(), t - 1);
    }
    take();
    for (std::thread& helper : helpers)
        helper.join();
}
