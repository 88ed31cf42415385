#pragma once
// One budget for the memory a race's data takes, shared by every library of
// the game: the engine's images, the core's sounds, terrain and water, the
// model library's models, the game's scripts. Each reserves what a file will
// take before it reads or builds it and gives that back when it frees it, so
// that files each within their own limit cannot together take the game past
// what it is meant to have. It lives in a shared library of its own
// (libmox_memory.so) so that every library charges the one ledger; the
// shared utilities are copied into each library and could not hold it.
#include <cstddef>
#include <utility>

#include "common/export.h"

// What a race's data may take together, beside the program, its libraries
// and the renderer (157 MiB at the peak of starting and loading the demo race
// on OpenGL): with what each charge leaves out (the loads' passing buffers,
// the allocator's slack) the whole game then stays under 1 GB.
constexpr size_t kRaceMemoryBudgetBytes = size_t{672} << 20;

enum class memory_use { image, sound, terrain, water, model, script, count };

extern "C" {
// Takes `bytes` of the budget for `use`; false (taking nothing) when they
// would go beyond it.
MOX_EXPORT bool memory_reserve(memory_use use, size_t bytes);
// Gives back what memory_reserve took.
MOX_EXPORT void memory_release(memory_use use, size_t bytes);
MOX_EXPORT size_t memory_held(void);
MOX_EXPORT size_t memory_held_by(memory_use use);
MOX_EXPORT size_t memory_limit(void);
// Tests only: another limit (0 restores the budget).
MOX_EXPORT void memory_set_limit(size_t bytes);
// "images", "sounds", ...: for the line that says what did not fit.
MOX_EXPORT const char* memory_use_name(memory_use use);
}

// One reservation, given back when it goes.
class memory_hold {
 public:
  memory_hold() = default;
  memory_hold(const memory_hold&) = delete;
  memory_hold& operator=(const memory_hold&) = delete;
  memory_hold(memory_hold&& other) noexcept { *this = std::move(other); }
  memory_hold& operator=(memory_hold&& other) noexcept {
    if (this != &other) {
      reset();
      use_ = other.use_;
      bytes_ = std::exchange(other.bytes_, 0);
    }
    return *this;
  }
  ~memory_hold() { reset(); }

  // Holds `bytes` for `use` instead of what it held; false (holding what it
  // held) when they do not fit.
  bool take(memory_use use, size_t bytes) {
    const bool same = bytes_ != 0 && use == use_;
    if (same && bytes <= bytes_) {
      memory_release(use_, bytes_ - bytes);
      bytes_ = bytes;
      return true;
    }
    if (!memory_reserve(use, same ? bytes - bytes_ : bytes)) return false;
    if (!same) reset();
    use_ = use;
    bytes_ = bytes;
    return true;
  }
  void reset() {
    if (bytes_) memory_release(use_, std::exchange(bytes_, 0));
  }
  size_t bytes() const { return bytes_; }

 private:
  memory_use use_ = memory_use::image;
  size_t bytes_ = 0;
};
