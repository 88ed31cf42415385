#pragma once
// The entries of one pack as the library keeps them: their names (game
// paths) and sizes in archive order, found by name without regard to case
// or separator. Read once from the helper when the packs are found, it
// answers lookups, misses and listings without asking the helper again.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class qbx_index {
 public:
  static constexpr size_t npos = SIZE_MAX;

  // Adds the next entry in archive order. Of several entries with equal
  // names the first is the one found, as a walk from the start finds it.
  void add(uint64_t size, std::string_view name);
  void clear();

  size_t count() const { return offsets_.size(); }
  const char* name(size_t i) const { return names_.data() + offsets_[i]; }
  uint64_t size(size_t i) const { return sizes_[i]; }

  // The entry called `name` (qbx_name_equal), npos when there is none.
  size_t find(const char* name) const;

 private:
  void place(size_t i);
  void grow();

  std::string names_;  // every name, each ended by a zero byte
  std::vector<size_t> offsets_;
  std::vector<uint64_t> sizes_;
  std::vector<uint32_t> slots_;  // open addressing: entry + 1, 0 when free
};
