#pragma once
// The 512 shader slots' bookkeeping, shared by the four texture interfaces:
// names, free flags and the default material. Every operation ignores slot
// indices outside 0 to 511.
#include <cstdint>

#include "engine/mox23.h"

// The material the programs get when none is set: ambient (0, 0, 0, 1),
// diffuse (1, 1, 1, 1), specular and shininess 0.
extern const material_colors default_material;

inline bool shader_slot_valid(int32_t slot) { return slot >= 0 && slot < MOX23_SHADER_SLOTS; }

// A new block of 512 free slots named "???".
shader_slot* create_shader_slots();
// Marks the slot free, names it "???" and forgets its textures, programs,
// parameters and vertex declaration (the caller releases them first), so
// that nothing of what it held can be used again.
void clear_shader_slot(shader_slot& slot);
int32_t find_free_shader_slot(const shader_slot* slots);
// First slot whose name equals `name` ignoring case (free slots too), or -1.
int32_t find_shader_slot(const shader_slot* slots, const char* name);
// Marks the slot in use and stores its name (cut to 63 characters).
void name_shader_slot(shader_slot& slot, const char* name);
