#pragma once
// Materials: a shader slot of the engine named after a texture file, holding
// the colour texture, the normal map and the fragment and vertex programs.
// The model library asks for one per model material through the callback the
// core lends it; the slot index is the material id. A slot stays while
// something holds its material.
#include <cstdint>

#include "common/export.h"
#include "common/file_read.h"
#include "engine/mox23.h"

// The material id of `name` (a texture file name such as "car.tga"), loading
// the slot when it is new; negative when no slot is free or there is no
// engine. The extension of `name` is rewritten in place to the texture format
// in use (tga or dds).
MOX_EXPORT int core_load_material(char* name);

// Gives back a material id core_load_material handed out: each call of
// core_load_material that returned the id is one holder, and when the last
// holder gives it back the slot is freed for another material.
MOX_EXPORT void core_release_material(int id);

// The engine's shader programs and the files they include are read by game
// path through this, from the tree or from the packs, once the engine takes
// it (core_bind_engine_shaders): a shader in a pack is then named by its own
// path and finds what lies beside it, never the scratch file.
unsigned char* core_read_game_file(const char* path, uint64_t most, int* size, file_read_status* status);

// Hands the engine the reader above and keeps its start of a race load
// (both found by name; an engine without them reads program files by the
// paths it is given).
void core_bind_engine_shaders(engine_set_game_file_reader_proc set_reader, engine_begin_shader_load_proc begin);

// A race load begins (the game calls it): its shader texts are read afresh,
// and its shader compiles get a budget of their own.
MOX_EXPORT void core_begin_shader_load();

// Prints the result of loading a program (kind 0 fragment, 1 vertex) or of
// binding the parameters (no path).
MOX_EXPORT void mat_report_shader(int id, const char* path, int result, int kind);

// "Texture '<name>' loaded." for an id of 0 or more, "NOT loaded." otherwise.
MOX_EXPORT void mat_report_texture(int id, const char* name);
