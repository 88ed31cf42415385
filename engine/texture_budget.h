#pragma once
// One budget for the image data all textures of an engine hold together. A
// texture that would take the textures beyond it is refused on its file's
// header, before the image is decoded, so that a race of huge images cannot
// flood the memory; giving a texture back returns its share.
#include <cstddef>
#include <cstdint>
#include <unordered_map>

// What every texture together may hold: far more than a race's images need
// (the demo's take a few megabytes), far less than would crowd the machine.
constexpr size_t kTextureBudgetBytes = size_t{256} << 20;

// What the texture of an image file holds once made, told from the file's
// header (already accepted by its reader): four bytes a pixel and a third
// more for the smaller levels, or the compressed levels of a DDS file.
size_t texture_bytes_of_image(const unsigned char* head, size_t size);

class texture_budget {
 public:
  explicit texture_budget(size_t limit = kTextureBudgetBytes) : limit_(limit) {}

  // Whether `bytes` may go into texture `id`, counting what it holds now as
  // given back.
  bool fits(uint32_t id, size_t bytes) const { return held_ - held_by(id) + bytes <= limit_; }
  // Texture `id` now holds `bytes` (instead of what it held).
  void hold(uint32_t id, size_t bytes);
  // Texture `id` is gone.
  void release(uint32_t id);
  void clear();

  size_t held() const { return held_; }
  size_t limit() const { return limit_; }

 private:
  size_t held_by(uint32_t id) const;

  std::unordered_map<uint32_t, size_t> by_texture_;
  size_t held_ = 0;
  size_t limit_;
};
