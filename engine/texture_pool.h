#pragma once
// The Direct3D back-ends' fixed pool of 4096 texture entries. A texture id is
// an index into it. When every entry is in use the pool says so and hands out
// MOX23_NO_TEXTURE, which no texture owns, instead of sharing an entry.
#include <cstdint>

#include "engine/com_ptr.h"

#include "engine/mox23.h"

constexpr int32_t kTexturePoolSize = 4096;

// Shows the "Run out of free texture-space!" message box.
void report_texture_pool_full();

// Texture is any COM-style texture object with Release(); each entry owns
// the texture it holds.
template <class Texture>
class texture_pool {
 public:
  // All entries free and empty; their textures are released.
  void clear() {
    for (auto& e : entries_) e = entry{};
  }

  uint32_t alloc() {
    for (int32_t i = 0; i < kTexturePoolSize; ++i)
      if (entries_[i].free) {
        entries_[i].free = 0;
        return static_cast<uint32_t>(i);
      }
    report_texture_pool_full();
    return MOX23_NO_TEXTURE;
  }

  // Releases the entry's texture and marks it free. Returns id.
  uint32_t free(uint32_t id) {
    if (!valid(id)) return id;
    entry& e = entries_[id];
    e.texture.reset();
    e.free = 1;
    return id;
  }

  // The entry's texture, or null for an id outside the pool.
  Texture* get(uint32_t id) const { return valid(id) ? entries_[id].texture.get() : nullptr; }

  // Stores a texture into an entry in use, releasing the one it held. A
  // texture for an id outside the pool is released at once.
  void set(uint32_t id, Texture* texture) {
    if (!valid(id)) {
      com_ptr<Texture> nowhere_to_keep(texture);
      return;
    }
    if (entries_[id].texture.get() != texture) entries_[id].texture.reset(texture);
  }

  static bool valid(uint32_t id) { return id < static_cast<uint32_t>(kTexturePoolSize); }

 private:
  struct entry {
    uint8_t free = 1;
    com_ptr<Texture> texture;
  };
  entry entries_[kTexturePoolSize];
};
