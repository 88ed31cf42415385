/*
 * Shader-slot operations shared by the texture back-ends. Each goes through slot_at, so a missing
 * block or an out-of-range index does nothing or gives an empty result. alloc_shader names a slot
 * and gets its two texture handles from the back-end, free_shader gives them back before clearing,
 * and load_shader_texture fills one of them.
 */
#include "engine/slot_texture.h"

#include "engine/shader_slots.h"

bool slot_texture::make_slots_free() {
  // The first call creates the block. Later calls clear every slot in place without giving back
  // any textures.
  if (!shader_slots) return (shader_slots = create_shader_slots()) != nullptr;
  for (int32_t i = 0; i < MOX23_SHADER_SLOTS; ++i) clear_shader_slot(shader_slots[i]);
  return true;
}

shader_slot* slot_texture::slot_at(int32_t slot) const {
  return shader_slots && shader_slot_valid(slot) ? &shader_slots[slot] : nullptr;
}

int32_t slot_texture::find_free_shader() { return find_free_shader_slot(shader_slots); }

void slot_texture::free_shader(int32_t slot) {
  shader_slot* s = slot_at(slot);
  if (!s) return;
  // Only a slot in use holds textures; a free slot's handles were set to MOX23_NO_TEXTURE when it
  // was cleared.
  if (s->free == 0) free_textures(s->textures, 2);
  clear_shader_slot(*s);
}

void slot_texture::free_all_shaders() {
  for (int32_t i = 0; i < MOX23_SHADER_SLOTS; ++i) free_shader(i);
}

int32_t slot_texture::find_shader(const char* name) { return find_shader_slot(shader_slots, name); }

const char* slot_texture::get_shader_name(int32_t slot) {
  const shader_slot* s = slot_at(slot);
  return s ? s->name : "";
}

void slot_texture::alloc_shader(int32_t slot, const char* name) {
  shader_slot* s = slot_at(slot);
  if (!s) return;
  name_shader_slot(*s, name);
  alloc_textures(s->textures, 2);
}

int32_t slot_texture::load_shader_texture(int32_t slot, const char* path, int32_t which,
                                          char type_letter) {
  shader_slot* s = slot_at(slot);
  // Slot 0 is the texture and slot 1 the normal map, which a back-end may decline; every refusal
  // returns 0.
  if (!s || which < 0 || which > 1 || (which == 1 && !loads_normal_maps())) return 0;
  return load_texture(s->textures, path, which, type_letter);
}
