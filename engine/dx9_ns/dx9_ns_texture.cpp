/*
 * Binds textures for slots without programs: a slot's first texture goes on stage 0, modulated by
 * the vertex colour, and end_shader unbinds stage 0.
 */
#include "engine/dx9/dx9_util.h"
#include "engine/dx9_ns/dx9_ns_classes.h"

void dx9_ns_texture::bind_texture(uint32_t id) {
  IDirect3DDevice9* d = device_of(engine);
  if (!d) return;
  d->SetTexture(0, texture_pool.get(id));
  d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
}

void dx9_ns_texture::begin_shader(int32_t slot) {
  shader_slot* s = slot_at(slot);
  if (!s) return;
  bind_texture(s->textures[0]);
  set_slot_sampler_states();
}

void dx9_ns_texture::end_shader(int32_t) {
  if (IDirect3DDevice9* d = device_of(engine)) d->SetTexture(0, nullptr);
}
