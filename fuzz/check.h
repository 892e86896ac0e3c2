// What every fuzz target shares: an invariant that does not hold is a finding, reported like a
// crash, so libFuzzer saves the input and the run fails.
#pragma once

#include <cstdio>
#include <cstdlib>

#define ZELK_CHECK(cond)                                                                       \
    do {                                                                                       \
        if (!(cond)) {                                                                         \
            std::fprintf(stderr, "invariant broken: %s (%s:%d)\n", #cond, __FILE__, __LINE__); \
            std::abort();                                                                      \
        }                                                                                      \
    } while (0)
