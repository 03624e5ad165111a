#pragma once

#include <cstddef>
#include <functional>

// Runs work(0) to work(count - 1), each once, on as many threads as the machine has cores (this
// one among them), or `cores` when that is fewer and not 0, and returns when all are done. The
// pieces of work must not depend on each other's order.
void OnEveryCore(std::size_t count, const std::function<void(std::size_t)>& work,
                 std::size_t cores = 0);
