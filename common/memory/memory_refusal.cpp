/*
 * Formats the refusal sentence with snprintf, which cuts it to out_size, reading the ledger's
 * current total and limit at the moment of the call.
 */
#include "common/memory/memory_refusal.h"

#include <cstdio>

namespace {

constexpr size_t kMiB = size_t{1} << 20;

}  // namespace

void memory_refusal(char* out, size_t out_size, memory_use use, const char* what, size_t bytes, bool more_than,
                    const char* instead) {
  if (!out || out_size == 0) return;
  // Limit 200.5 MiB prints 200 by integer division; held 170 MiB plus one byte prints 171. A null
  // what or instead prints as empty.
  std::snprintf(out, out_size,
                "Not enough memory for %s (%s): it would take %s%zu MiB, and a race's data already take %zu of the "
                "%zu MiB they may take; %s.",
                what ? what : "", memory_use_name(use), more_than ? "more than " : "",
                more_than ? bytes / kMiB : mib_rounded_up(bytes), mib_rounded_up(memory_held()),
                memory_limit() / kMiB, instead ? instead : "");
}
