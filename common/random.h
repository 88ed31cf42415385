#pragma once
// The one random-number generator of the system. It is deterministic, so a run
// seeded the same way replays the same way on every platform: the classic
// linear congruential generator (state * 214013 + 2531011) whose result is the
// high 15 bits of the state, 0 to MOX_RAND_MAX.
//
// Each deliverable carries its own copy of the shared utilities, and with it
// its own generator state, seeded with 1 like the C runtime's.
#include <cstdint>

constexpr int MOX_RAND_MAX = 32767;

// Next value, 0 to MOX_RAND_MAX.
int mox_rand();

// Restarts the sequence from `seed`.
void mox_srand(uint32_t seed);
