#pragma once
// The one sentence every library says when data do not fit in the race's
// memory budget (memory_ledger.h):
//   Not enough memory for <what> (<use>): it would take N MiB, and a race's
//   data already take H of the L MiB they may take; <instead>.
// Each library prints it with its own output and colour.
#include <cstddef>

#include "common/export.h"
#include "common/memory/memory_ledger.h"

// Whole mebibytes, rounded up: what data take is never said smaller than it is.
constexpr size_t mib_rounded_up(size_t bytes) {
  constexpr size_t mib = size_t{1} << 20;
  return bytes / mib + (bytes % mib != 0);
}

// Room for the sentence with a file path of a few hundred characters.
constexpr size_t kMemoryRefusalSize = 512;

extern "C" {
// Writes the sentence into `out` (cut to `out_size`): `what` (a file, or
// what of a file) would take `bytes` for `use`; `instead` says what the game
// does without it. With `more_than`, `bytes` is only known to be exceeded
// (the room that was left) and is said as "more than N MiB", rounded down.
// The budget's figures are read from the ledger as it is now: what is taken
// rounded up, the limit rounded down.
MOX_EXPORT void memory_refusal(char* out, size_t out_size, memory_use use, const char* what, size_t bytes,
                               bool more_than, const char* instead);
}
