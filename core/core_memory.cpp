#include "core/core_memory.h"

#include "core/core_globals.h"

namespace {

constexpr size_t kMiB = size_t{1} << 20;

size_t in_mib(size_t bytes) { return (bytes + kMiB - 1) / kMiB; }

void say(memory_use use, const char* more, size_t bytes, const char* file, const char* instead) {
  core_output("^1Not enough memory for %s (%s): it would take %s%zu MiB, and a race's data already take %zu of the "
              "%zu MiB they may take; %s.",
              file ? file : "", memory_use_name(use), more, in_mib(bytes), in_mib(memory_held()),
              memory_limit() / kMiB, instead);
}

}  // namespace

bool core_memory_take(memory_hold& hold, memory_use use, size_t bytes, const char* file, const char* instead) {
  if (hold.take(use, bytes)) return true;
  say(use, "", bytes, file, instead);
  return false;
}

size_t core_memory_room() { return memory_limit() > memory_held() ? memory_limit() - memory_held() : 0; }

void core_memory_refused(memory_use use, size_t room, const char* file, const char* instead) {
  say(use, "more than ", room / kMiB * kMiB, file, instead);
}
