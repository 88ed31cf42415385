/*
 * Keeps Direct3D textures behind numeric ids. alloc hands out ids, load_texture reads a file
 * against the shared budget and has D3DX decode it into the id's entry, and free_textures releases
 * both the texture and its budget share. Filter settings map to sampler-state values. Loads and
 * shader slots leave stage 0 with those filters and wrap addressing across v.
 */
#include "engine/dx9/dx9_texture.h"

#include "engine/dx9/dx9_util.h"
#include "engine/texture_file.h"

int32_t dx9_texture_base::init() {
  // The anisotropy level is clamped to the device limit before any sampler uses it.
  if (aniso_level > aniso_limit) aniso_level = aniso_limit;
  make_slots_free();
  texture_pool.clear();
  budget.clear();
  return 1;
}

int32_t dx9_texture_base::min_filter(int32_t setting) {
  // Anisotropy switched on overrides the setting. Otherwise 2 is linear, 3 is anisotropic and any
  // other value is point; for example, 1 gives point.
  if (aniso_on == 1) return D3DTEXF_ANISOTROPIC;
  if (setting == 2) return D3DTEXF_LINEAR;
  if (setting == 3) return D3DTEXF_ANISOTROPIC;
  return D3DTEXF_POINT;
}

int32_t dx9_texture_base::mag_filter(int32_t setting) { return min_filter(setting); }

void dx9_texture_base::alloc_textures(uint32_t* ids, int32_t count) {
  if (!ids) return;
  // A count of 0 or less leaves ids untouched.
  for (int32_t i = 0; i < count; ++i) ids[i] = texture_pool.alloc();
}

void dx9_texture_base::free_textures(uint32_t* ids, int32_t count) {
  if (!ids) return;
  for (int32_t i = 0; i < count; ++i) {
    texture_pool.free(ids[i]);
    budget.release(ids[i]);
  }
}

// D3DX decides the image format from the file's content, so the type letter
// plays no part here.
int32_t dx9_texture_base::load_texture(uint32_t* ids, const char* path, int32_t index, char) {
  IDirect3DDevice9* dev = device_of(engine);
  // An invalid id returns 0 before any sampler state is touched.
  if (!ids || !path || index < 0 || !dev || !texture_pool.valid(ids[index])) return 0;
  const uint32_t id = ids[index];
  texture_file file;
  IDirect3DTexture9* t = nullptr;
  // If the read or the decode fails, t stays null, so 0 is returned. The sampler states below are
  // still set.
  if (read_texture_file(engine, budget, id, path, image_file_plan, "Texture", file)) {
    if (SUCCEEDED(D3DXCreateTextureFromFileInMemory(dev, file.bytes.data(), UINT(file.bytes.size()), &t))) {
      texture_pool.set(id, t);
      // The budget holds this id's texture bytes until free_textures releases them.
      budget.hold(id, file.texture_bytes);
    } else {
      log_bad_image(engine, "Texture", path, "the image cannot be decoded");
    }
  }

  // The u addressing comes from the subclass; dx9_texture mirrors.
  dev->SetSamplerState(0, D3DSAMP_ADDRESSU, address_u());
  dev->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_WRAP);
  dev->SetSamplerState(0, D3DSAMP_MINFILTER, DWORD(min_filter(min_filter_mode)));
  dev->SetSamplerState(0, D3DSAMP_MIPFILTER, DWORD(min_filter(min_filter_mode)));
  dev->SetSamplerState(0, D3DSAMP_MAGFILTER, DWORD(mag_filter(mag_filter_mode)));
  dev->SetSamplerState(0, D3DSAMP_MAXANISOTROPY, DWORD(aniso_on * aniso_level));
  return t ? 1 : 0;
}

void dx9_texture_base::set_slot_sampler_states() {
  IDirect3DDevice9* dev = device_of(engine);
  if (!dev) return;
  dev->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_WRAP);
  dev->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_WRAP);
  dev->SetSamplerState(0, D3DSAMP_MINFILTER, DWORD(min_filter(min_filter_mode)));
  dev->SetSamplerState(0, D3DSAMP_MIPFILTER, DWORD(min_filter(min_filter_mode)));
  dev->SetSamplerState(0, D3DSAMP_MAGFILTER, DWORD(mag_filter(mag_filter_mode)));
  dev->SetSamplerState(0, D3DSAMP_MAXANISOTROPY, DWORD(aniso_on * aniso_level));
}

void dx9_texture_base::bind_texture(uint32_t id) {
  if (IDirect3DDevice9* dev = device_of(engine)) dev->SetTexture(0, texture_pool.get(id));
}

void dx9_texture_base::unbind_texture() {
  if (IDirect3DDevice9* dev = device_of(engine)) dev->SetTexture(0, nullptr);
}
