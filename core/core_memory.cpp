/*
 * Turns memory ledger refusals into printed lines: a failed take on a hold, or a file refused
 * before it is read, is formatted by memory_refusal and sent to core_output.
 */
#include "core/core_memory.h"

#include "common/memory/memory_refusal.h"
#include "core/core_globals.h"

namespace {

void say(memory_use use, size_t bytes, bool more_than, const char* file, const char* instead) {
  char line[kMemoryRefusalSize];
  memory_refusal(line, sizeof line, use, file, bytes, more_than, instead);
  core_output("^1%s", line);
}

}  // namespace

bool core_memory_take(memory_hold& hold, memory_use use, size_t bytes, const char* file, const char* instead) {
  if (hold.take(use, bytes)) return true;
  say(use, bytes, false, file, instead);
  return false;
}

// Clamped at zero so that the unsigned subtraction cannot wrap when more is held than the limit;
// for example, a limit of 100 with 120 held gives 0.
size_t core_memory_room() { return memory_limit() > memory_held() ? memory_limit() - memory_held() : 0; }

void core_memory_refused(memory_use use, size_t room, const char* file, const char* instead) {
  say(use, room, true, file, instead);
}
