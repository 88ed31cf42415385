#include "engine/dx9/dx9_texture.h"

#include <cstdlib>

#include "engine/dx9/dx9_util.h"
#include "engine/engine_files.h"

int32_t dx9_texture_base::init() {
  if (aniso_level > aniso_limit) aniso_level = aniso_limit;
  make_slots_free();
  texture_pool.clear();
  return 1;
}

int32_t dx9_texture_base::min_filter(int32_t setting) {
  if (aniso_on == 1) return D3DTEXF_ANISOTROPIC;
  if (setting == 2) return D3DTEXF_LINEAR;
  if (setting == 3) return D3DTEXF_ANISOTROPIC;
  return D3DTEXF_POINT;
}

int32_t dx9_texture_base::mag_filter(int32_t setting) { return min_filter(setting); }

void dx9_texture_base::alloc_textures(uint32_t* ids, int32_t count) {
  if (!ids) return;
  for (int32_t i = 0; i < count; ++i) ids[i] = texture_pool.alloc();
}

void dx9_texture_base::free_textures(uint32_t* ids, int32_t count) {
  if (!ids) return;
  for (int32_t i = 0; i < count; ++i) texture_pool.free(ids[i]);
}

// D3DX decides the image format from the file's content, so the type letter
// plays no part here.
int32_t dx9_texture_base::load_texture(uint32_t* ids, const char* path, int32_t index, char) {
  IDirect3DDevice9* dev = device_of(engine);
  if (!ids || !path || index < 0 || !dev) return 0;
  int32_t size = 0;
  unsigned char* data = read_image_file(path, &size);
  IDirect3DTexture9* t = nullptr;
  if (data && size > 0) D3DXCreateTextureFromFileInMemory(dev, data, UINT(size), &t);
  std::free(data);
  if (t)
    texture_pool.set(ids[index], t);
  else
    engine->log("^1Error:^7 Texture file is missing or bad: %s", path);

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
