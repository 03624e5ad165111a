#include "everycore.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>
#if defined(__linux__)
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
    std::vector<std::thread> helpers;
    for (std::size_t t = 1; t < std::min(cores, count); ++t)
        helpers.emplace_back(take);
    take();
    for (std::thread& helper : helpers)
        helper.join();
}
