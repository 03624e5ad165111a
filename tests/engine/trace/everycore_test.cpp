// Work is shared among the cores this process may run on, not every core the machine has.
#include "engine/trace/everycore.h"

#include <algorithm>
#include <atomic>
#include <gtest/gtest.h>
#include <sched.h>
#include <set>
#include <thread>
#include <vector>

TEST(EveryCore, CountsOnlyTheCoresThisProcessMayRunOn) {
    cpu_set_t allowed;
    ASSERT_EQ(sched_getaffinity(0, sizeof allowed, &allowed), 0);
    EXPECT_EQ(UsableCores(), static_cast<std::size_t>(CPU_COUNT(&allowed)));

    int first = 0;
    while (!CPU_ISSET(first, &allowed))
        ++first;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(first, &one);
    ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
    const std::size_t usable = UsableCores();
    // On one core the work is done on this thread alone, each piece once.
    std::set<std::thread::id> threads;
    std::vector<int> done(8, 0);
    OnEveryCore(done.size(), [&](std::size_t i) {
        threads.insert(std::this_thread::get_id());
        ++done[i];
    });
    ASSERT_EQ(sched_setaffinity(0, sizeof allowed, &allowed), 0);
    EXPECT_EQ(usable, 1u);
    EXPECT_EQ(threads, std::set<std::thread::id>{std::this_thread::get_id()});
    EXPECT_EQ(done, std::vector<int>(8, 1));
}

TEST(EveryCore, StartsEachThreadOnACoreOfItsOwn) {
    // The system puts a new thread beside its maker and may leave it there while the work
    // lasts: the threads would then take turns on one core.
    const std::size_t cores = std::min<std::size_t>(UsableCores(), 4);
    if (cores < 2)
        GTEST_SKIP() << "one core";
    // Each piece holds its thread, busy, until every piece has begun: each thread takes one,
    // and none leaves its core idle for another to be put there.
    std::atomic<std::size_t> begun{0};
    std::vector<int> where(cores, -1);
    OnEveryCore(cores, [&](std::size_t i) {
        where[i] = sched_getcpu();
        ++begun;
        while (begun < cores) {
        }
    });
    EXPECT_EQ(std::set<int>(where.begin(), where.end()).size(), cores);
}
