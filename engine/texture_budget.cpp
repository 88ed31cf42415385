/*
 * Estimates from a file's header how much a texture will hold, and keeps each texture's share. The
 * shares are summed in held_, and each is charged to the race's memory ledger when memory_reserve
 * allows. hold replaces a texture's earlier share, and release and clear give back only what was
 * charged.
 */
#include "engine/texture_budget.h"

#include <algorithm>
#include <cstdint>

#include "common/dds.h"
#include "common/memory/memory_ledger.h"
#include "common/tga.h"

size_t texture_bytes_of_image(const unsigned char* head, size_t size) {
  if (dds_is_dds(head, size)) {
    size_t most = 0;
    const char* why = "";
    // The plan's size counts the whole file, header included; a refused plan gives 0.
    return dds_file_plan(head, size, SIZE_MAX, most, &why) ? most - kDdsHeaderSize : 0;
  }
  if (!head || size < kTgaHeaderSize) return 0;
  // Width and height are little-endian 16-bit fields: 2048 x 2048 gives 2048 * 2048 * 16 / 3 =
  // 22,369,621 bytes, the 22 MiB a refusal reports.
  const size_t width = head[12] | (head[13] << 8), height = head[14] | (head[15] << 8);
  return width * height * 16 / 3;  // 4 bytes a pixel, times 4/3
}

size_t texture_budget::held_by(uint32_t id) const {
  const auto found = by_texture_.find(id);
  return found == by_texture_.end() ? 0 : found->second.bytes;
}

bool texture_budget::within_race(uint32_t id, size_t bytes) const {
  const auto found = by_texture_.find(id);
  const size_t charged = found != by_texture_.end() && found->second.charged ? found->second.bytes : 0;
  // Only charged bytes count as given back. The first test keeps bytes - charged from wrapping,
  // and min keeps the free room at 0 when held exceeds the limit.
  return bytes <= charged || bytes - charged <= memory_limit() - std::min(memory_held(), memory_limit());
}

void texture_budget::hold(uint32_t id, size_t bytes) {
  release(id);
  // The share records whether the ledger accepted the charge, so that release returns only charged
  // bytes.
  by_texture_[id] = share{bytes, memory_reserve(memory_use::image, bytes)};
  held_ += bytes;
}

void texture_budget::release(uint32_t id) {
  const auto found = by_texture_.find(id);
  if (found == by_texture_.end()) return;
  held_ -= found->second.bytes;
  if (found->second.charged) memory_release(memory_use::image, found->second.bytes);
  by_texture_.erase(found);
}

void texture_budget::clear() {
  for (const auto& [id, s] : by_texture_)
    if (s.charged) memory_release(memory_use::image, s.bytes);
  by_texture_.clear();
  held_ = 0;
}
