/*
 * Keeps one atomic counter per kind. Relaxed ordering fits because a count is only added to and
 * read, guarding no other data; an out-of-range kind counts as the first.
 */
#include "common/memory/work_ledger.h"

#include <atomic>
#include <cstddef>

namespace {

constexpr size_t kKinds = static_cast<size_t>(work_kind::count);

std::atomic<uint64_t> g_done[kKinds];

size_t index_of(work_kind kind) {
  const auto i = static_cast<size_t>(kind);
  return i < kKinds ? i : 0;
}

}  // namespace

void work_add(work_kind kind, uint64_t amount) { g_done[index_of(kind)].fetch_add(amount, std::memory_order_relaxed); }

uint64_t work_done(work_kind kind) { return g_done[index_of(kind)].load(std::memory_order_relaxed); }
