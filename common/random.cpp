/*
 * One state for the whole file: mox_rand steps it and mox_srand resets it.
 */
#include "common/random.h"

namespace {
uint32_t g_state = 1;
}

int mox_rand() {
  g_state = g_state * 214013u + 2531011u;
  return static_cast<int>((g_state >> 16) & 0x7FFF);
}

void mox_srand(uint32_t seed) { g_state = seed; }
