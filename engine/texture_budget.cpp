#include "engine/texture_budget.h"

#include <cstdint>

#include "common/dds.h"
#include "common/tga.h"

size_t texture_bytes_of_image(const unsigned char* head, size_t size) {
  if (dds_is_dds(head, size)) {
    size_t most = 0;
    const char* why = "";
    return dds_file_plan(head, size, SIZE_MAX, most, &why) ? most - kDdsHeaderSize : 0;
  }
  if (!head || size < kTgaHeaderSize) return 0;
  const size_t width = head[12] | (head[13] << 8), height = head[14] | (head[15] << 8);
  return width * height * 16 / 3;  // 4 bytes a pixel, times 4/3
}

size_t texture_budget::held_by(uint32_t id) const {
  const auto found = by_texture_.find(id);
  return found == by_texture_.end() ? 0 : found->second;
}

void texture_budget::hold(uint32_t id, size_t bytes) {
  release(id);
  by_texture_[id] = bytes;
  held_ += bytes;
}

void texture_budget::release(uint32_t id) {
  const auto found = by_texture_.find(id);
  if (found == by_texture_.end()) return;
  held_ -= found->second;
  by_texture_.erase(found);
}

void texture_budget::clear() {
  by_texture_.clear();
  held_ = 0;
}
