/*
 * Threads draw indices from one shared atomic counter until it reaches count, so a thread with
 * short pieces of work simply takes more of them.
 */
#include "everycore.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

void OnEveryCore(std::size_t count, const std::function<void(std::size_t)>& work,
                 std::size_t most) {
    std::atomic<std::size_t> next{0};
    const auto take = [&] {
        for (std::size_t i = next++; i < count; i = next++)
            work(i);
    };
    std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
    if (most > 0)
        cores = std::min(cores, most);
    std::vector<std::thread> helpers;
    // Starts at 1 because the calling thread also takes work; a count of 0 or 1 starts no helper.
    for (std::size_t t = 1; t < std::min(cores, count); ++t)
        helpers.emplace_back(take);
    take();
    for (std::thread& helper : helpers)
        helper.join();
}
