#pragma once

// Marks a loop of the look finder's scoring, run for every candidate it tries: it is built twice,
// for processors with AVX2 and for the rest, and the fitting one is chosen when the program
// starts. In a process with a window, the toolkit leaves the processor's wide registers in use,
// and on some processors the plain build of these loops then runs at less than half its speed;
// the AVX2 build does not pay for that. Both do the same operations in the same order (no fused
// multiply-add), so their scores are the same to the bit. Only where the compiler builds such
// pairs for this processor family; elsewhere, and in the sanitizers' build, a loop is built once.
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__) &&                             \
    !defined(__SANITIZE_ADDRESS__)
#define TAVORIN_HOT_LOOP __attribute__((target_clones("avx2", "default")))
#else
#define TAVORIN_HOT_LOOP
#endif
