#pragma once

#include <cstddef>
#include <functional>

// How many cores this process may run on: those its affinity allows where the system says, else
// all the machine has; at least 1.
std::size_t UsableCores();

// Runs work(0) to work(count - 1), each once, on as many threads as there are usable cores (this
// one among them), or `cores` when that is fewer and not 0, and returns when all are done. The
// pieces of work must not depend on each other's order.
void OnEveryCore(std::size_t count, const std::function<void(std::size_t)>& work,
                 std::size_t cores = 0);
