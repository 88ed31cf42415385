/*
 * Keeps the budget in process-wide atomics: a total checked against the limit, and per-use totals
 * read only for reports and names. Reserving uses a compare-and-swap loop, so threads reserving at
 * once cannot together go past the limit.
 */
#include "common/memory/memory_ledger.h"

#include <atomic>

namespace {

constexpr size_t kUses = static_cast<size_t>(memory_use::count);

std::atomic<size_t> g_held{0};
std::atomic<size_t> g_held_by[kUses];
std::atomic<size_t> g_limit{kRaceMemoryBudgetBytes};

size_t index_of(memory_use use) {
  const auto i = static_cast<size_t>(use);
  // An out-of-range use is counted as images (index 0).
  return i < kUses ? i : 0;
}

}  // namespace

bool memory_reserve(memory_use use, size_t bytes) {
  size_t held = g_held.load();
  do {
    const size_t limit = g_limit.load();
    // Comparing with limit - bytes never overflows: limit 1000, held 600, bytes 401 gives 600 >
    // 599, refused.
    if (bytes > limit || held > limit - bytes) return false;
  } while (!g_held.compare_exchange_weak(held, held + bytes));
  g_held_by[index_of(use)] += bytes;
  return true;
}

void memory_release(memory_use use, size_t bytes) {
  g_held -= bytes;
  g_held_by[index_of(use)] -= bytes;
}

size_t memory_held(void) { return g_held.load(); }
size_t memory_held_by(memory_use use) { return g_held_by[index_of(use)].load(); }
size_t memory_limit(void) { return g_limit.load(); }
// Zero restores the default budget.
void memory_set_limit(size_t bytes) { g_limit = bytes ? bytes : kRaceMemoryBudgetBytes; }

const char* memory_use_name(memory_use use) {
  static const char* const names[kUses] = {"images", "sounds", "terrain", "water", "models", "scripts"};
  return names[index_of(use)];
}
