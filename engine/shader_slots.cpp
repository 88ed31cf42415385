#include "engine/shader_slots.h"

#include <new>

#include "common/text_utils.h"

const material_colors default_material = {
    {0, 0, 0, 1}, {1, 1, 1, 1}, {0, 0, 0, 0}, 0, {0, 0, 0}};

shader_slot* create_shader_slots() {
  // With nothrow, a failed allocation gives null, which goes back to the caller. Each slot is then
  // cleared so that every one starts free.
  shader_slot* slots = new (std::nothrow) shader_slot[MOX23_SHADER_SLOTS]();
  if (!slots) return nullptr;
  for (int32_t i = 0; i < MOX23_SHADER_SLOTS; ++i) clear_shader_slot(slots[i]);
  return slots;
}

void clear_shader_slot(shader_slot& slot) {
  slot = shader_slot{};
  slot.free = 1;
  str_copy_pad("???", slot.name, sizeof slot.name);
  slot.textures[0] = slot.textures[1] = MOX23_NO_TEXTURE;
}

int32_t find_free_shader_slot(const shader_slot* slots) {
  if (!slots) return -1;
  for (int32_t i = 0; i < MOX23_SHADER_SLOTS; ++i)
    if (slots[i].free == 1) return i;
  return -1;
}

int32_t find_shader_slot(const shader_slot* slots, const char* name) {
  if (!slots || !name) return -1;
  // Names are stored cut to the field, so a longer name is looked up cut too.
  char wanted[sizeof slots[0].name];
  str_copy_pad(name, wanted, sizeof wanted);
  for (int32_t i = 0; i < MOX23_SHADER_SLOTS; ++i)
    if (str_equal_nocase(slots[i].name, wanted)) return i;
  return -1;
}

void name_shader_slot(shader_slot& slot, const char* name) {
  slot.free = 0;
  str_copy_pad(name, slot.name, sizeof slot.name);
}
