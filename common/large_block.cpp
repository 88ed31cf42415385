#include "common/large_block.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>

namespace {

constexpr uintptr_t kHugePage = uintptr_t{2} << 20;

// The whole huge pages inside the block; the system may refuse, and the
// block then fills page by page as any other.
void* advised(void* block, size_t bytes) {
  if (!block || bytes < 2 * kHugePage) return block;
  const uintptr_t start = (reinterpret_cast<uintptr_t>(block) + kHugePage - 1) & ~(kHugePage - 1);
  const uintptr_t end = (reinterpret_cast<uintptr_t>(block) + bytes) & ~(kHugePage - 1);
  if (end > start) madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
  return block;
}

}  // namespace

void* large_block_malloc(size_t bytes) { return advised(std::malloc(bytes ? bytes : 1), bytes); }

void* large_block_calloc(size_t bytes) { return advised(std::calloc(bytes ? bytes : 1, 1), bytes); }
