#pragma once
// What the core's data take of the race's memory ledger (common/memory):
// a file reserves what it will take before it is read or built, and when it
// does not fit, one line says which file, for what, and what the game does
// instead.
#include <cstddef>

#include "common/memory/memory_ledger.h"

// Takes `bytes` for `use` into `hold`; false, with the line naming `file`
// and ending with `instead`, when they do not fit.
bool core_memory_take(memory_hold& hold, memory_use use, size_t bytes, const char* file, const char* instead);

// What is left of the race's memory.
size_t core_memory_room();

// The line for a file refused before it was read: it would take more than
// `room` bytes.
void core_memory_refused(memory_use use, size_t room, const char* file, const char* instead);
