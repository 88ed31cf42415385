#pragma once
// One budget for the image data all textures of an engine hold together. A
// texture that would take the textures beyond it is refused on its file's
// header, before the image is decoded, so that a race of huge images cannot
// flood the memory; giving a texture back returns its share. Each texture
// is also charged to the race's memory ledger (common/memory), which the
// game's other data share.
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <utility>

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
  texture_budget(const texture_budget&) = delete;
  // Takes the other's textures and their charges, giving back its own.
  texture_budget& operator=(texture_budget&& other) noexcept {
    if (this == &other) return *this;
    clear();
    by_texture_ = std::move(other.by_texture_);
    held_ = std::exchange(other.held_, 0);
    limit_ = other.limit_;
    other.by_texture_.clear();
    return *this;
  }
  ~texture_budget() { clear(); }

  // Whether `bytes` may go into texture `id`, counting what it holds now as
  // given back: within this budget and within the race's memory.
  bool fits(uint32_t id, size_t bytes) const { return within_textures(id, bytes) && within_race(id, bytes); }
  bool within_textures(uint32_t id, size_t bytes) const { return held_ - held_by(id) + bytes <= limit_; }
  bool within_race(uint32_t id, size_t bytes) const;
  // Texture `id` now holds `bytes` (instead of what it held).
  void hold(uint32_t id, size_t bytes);
  // Texture `id` is gone.
  void release(uint32_t id);
  void clear();

  size_t held() const { return held_; }
  size_t limit() const { return limit_; }

 private:
  size_t held_by(uint32_t id) const;

  struct share {
    size_t bytes = 0;
    bool charged = false;  // to the race's memory ledger
  };
  std::unordered_map<uint32_t, share> by_texture_;
  size_t held_ = 0;
  size_t limit_;
};
