#pragma once
// The texture interface of the Direct3D back-ends: a pool of 4096 textures
// made by D3DX and filters as sampler states, over the shared shader slots.
// dx9_texture_base is shared; dx9_texture adds the Cg programs of a slot,
// dx9_ns_texture (in dx9_ns/) only binds a slot's colour map.
#include <d3d9.h>

#include "engine/program_cache.h"
#include "engine/slot_texture.h"
#include "engine/texture_pool.h"

class dx9_texture_base : public slot_texture {
 public:
  int32_t init() override;
  // Texturing off leaves stage 0 without a texture, so what draws next is
  // plain rather than coloured by what was bound last; on, the next bind
  // brings one.
  void set_texturing(uint8_t on) override {
    if (on == 0) unbind_texture();
  }
  int32_t min_filter(int32_t setting) override;
  int32_t mag_filter(int32_t setting) override;
  void alloc_textures(uint32_t* ids, int32_t count) override;
  int32_t load_texture(uint32_t* ids, const char* path, int32_t index, char type_letter) override;
  void free_textures(uint32_t* ids, int32_t count) override;

  // Stage 0 gets the pool texture of `id`.
  virtual void bind_texture(uint32_t id);
  void unbind_texture();
  IDirect3DTexture9* pool_texture(uint32_t id) const { return texture_pool.get(id); }

  ::texture_pool<IDirect3DTexture9> texture_pool;

 protected:
  // Sampler states of stage 0 after a load: wrap or mirror across u.
  virtual DWORD address_u() const = 0;
  // Stage 0's addressing, filters and anisotropy for a shader slot.
  void set_slot_sampler_states();
};

class dx9_texture : public dx9_texture_base {
 public:
  void free_shader(int32_t slot) override;
  int32_t bind_shader_params(int32_t slot) override;
  int32_t load_shader_program(int32_t slot, const char* path, int32_t kind) override;
  void set_shader_radii(int32_t slot, float a, float b, float c, float d) override;
  void begin_shader(int32_t slot) override;
  void end_shader(int32_t slot) override;

  // The slots' programs, compiled once per text and shared.
  program_cache programs;

 protected:
  DWORD address_u() const override { return D3DTADDRESS_MIRROR; }
};
