#pragma once
// The shader-slot operations of the texture interface and the texture
// budget, alike in the four back-ends. Each back-end's texture class derives
// from slot_texture and adds its textures, its loaders and what a slot does
// when it begins and ends; a slot index outside 0 to 511 is ignored
// everywhere.
#include "engine/mox23.h"
#include "engine/texture_budget.h"

class slot_texture : public mox23_texture {
 public:
  int32_t max_shaders() override { return MOX23_SHADER_SLOTS; }
  int32_t find_free_shader() override;
  // A slot in use gives back its textures; then it is free and named "???".
  // Back-ends with programs release those first.
  void free_shader(int32_t slot) override;
  void free_all_shaders() override;
  int32_t find_shader(const char* name) override;
  const char* get_shader_name(int32_t slot) override;
  void alloc_shader(int32_t slot, const char* name) override;
  int32_t load_shader_texture(int32_t slot, const char* path, int32_t which,
                              char type_letter) override;
  int32_t reserved(int32_t, int32_t) override { return -1; }

  // What the loaded textures hold together, and how much they may: each
  // back-end's loaders count what they make and free_textures gives it back.
  texture_budget budget;

 protected:
  // Makes the 512 slots, or frees every one again; false when they could
  // not be made.
  bool make_slots_free();
  // The slot, or null for an index outside 0 to 511.
  shader_slot* slot_at(int32_t slot) const;
  // Whether load_shader_texture loads the normal map too.
  virtual bool loads_normal_maps() const { return true; }
};
