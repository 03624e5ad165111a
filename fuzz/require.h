#pragma once

#include <cstdlib>

// A fuzz target's check: a property that does not hold stops the run as a crash, which
// libFuzzer reports with the input that showed it.
inline void Require(bool condition) {
    if (!condition)
        std::abort();
}
