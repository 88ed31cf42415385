#pragma once
// The helpers every world object uses, scenery, racing and combat alike:
// models from the shared model table, the core engine's interfaces, the
// frame's time step, materials by texture name, game paths, and the error a
// constructor throws when its object cannot be built.
//
// The rest of the kit: data files (obj_data_file.h), field tables for keys
// and attributes (obj_fields.h), values taken from outside (obj_values.h),
// drawing a posed model (obj_pose.h) and the triangles of a loaded model
// (model_triangles.h).
#include <cstdint>
#include <new>
#include <stdexcept>

#include "common/export.h"

class Model;
class obj_base;
class mox23_render;
class mox23_shader;
class mox23_text;
class mox23_texture;

// An object that cannot be built: its data file, image or model is missing.
// The creating caller catches it and goes on without the object.
class MOX_EXPORT obj_load_error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Runs `make` (a constructor, or a factory that calls one) and gives what it
// made. When the object cannot be built, its data missing (obj_load_error)
// or memory short (std::bad_alloc), it gives what `failed` returns instead:
// the caller goes on without the object. Any other exception is a fault and
// passes on.
template <typename Make, typename Failed>
auto obj_build_or(Make make, Failed failed) -> decltype(make()) {
  try {
    return make();
  } catch (const obj_load_error&) {
  } catch (const std::bad_alloc&) {
  }
  return failed();
}

// Prints "^1<what>: <name>" (plain text, never a format) and throws
// obj_load_error.
[[noreturn]] MOX_EXPORT void obj_fail(const char* what, const char* name);

// The damage slot of objects with a health value (statue, gate): at 0 or
// below the object is killed through its own kill slot.
MOX_EXPORT void obj_statue_damage(obj_base* obj, float& health, float amount);

// ---- models

// The model of that name from the table, loaded from the game path of the
// same name when the table does not have it yet. Null for an empty name or
// a model no file provides; the model library says why, once: the name is
// not looked for again. (A file that fails inside its reader stays in the
// table as an empty model, so it is not read again either.)
MOX_EXPORT Model* obj_find_model(const char* name);
// The same, printing "^1Model not loaded: <name>" (or that no name was
// given) when there is none: the object then draws nothing.
MOX_EXPORT Model* obj_load_model(const char* name);
// The same for an object that cannot be without its model: obj_fail.
MOX_EXPORT Model* obj_need_model(const char* name);

// A model's figures, 0 without one: bounding radius, key frames per second,
// frame count and the top of its box (max.y).
MOX_EXPORT float obj_model_radius(const Model* model);
float obj_model_fps(const Model* model);
int obj_model_frames(const Model* model);
float obj_model_top(const Model* model);

// The model's operations; each does nothing without a model.
void obj_model_prepare(Model* model);
void obj_model_animate(Model* model, float time, int next_key, int interpolate);

// Key-frame playback: moves the position (frame, fraction towards
// next_frame = frame + 1) on by `frames`, backwards when negative. A position
// that is not a finite number within a thousand million frames (a clock jump,
// a broken frame rate) starts again at 0.
void obj_advance_frames(int& frame, int& next_frame, float& fraction, float frames);
// A looping animation back at `first` once the position left first .. last.
void obj_loop_frames(int& frame, int& next_frame, int first, int last);

// ---- the engine

// The core engine's interfaces, null while there is no engine.
MOX_EXPORT mox23_render* obj_render();
mox23_shader* obj_shader();
mox23_text* obj_text();
mox23_texture* obj_texture();

// The engine clock in milliseconds, 0 before the engine exists.
uint32_t obj_now();

// Seconds since `last` by the engine clock, times the core's time scale;
// `last` moves on to now.
float obj_time_step(uint32_t& last);
// The same in real seconds, without the time scale.
float obj_time_step_real(uint32_t& last);
// The scaled step of a frame no longer than `longest_ms` (a window dragged,
// a busy machine): what runs by it pauses for a long frame rather than jump.
// A step that is not a finite positive number counts as 0.
float obj_time_step_capped(uint32_t& last, uint32_t longest_ms);
// A time step as whole milliseconds, truncated toward zero.
inline int obj_step_ms(float step) { return static_cast<int>(step * 1000.0f); }

// The material id of a texture name; -1 for an empty name. The object holds
// the material until it gives it back with obj_release_material.
int obj_material(const char* texture);
// Gives back a material obj_material handed out; the id becomes -1.
void obj_release_material(int& id);

// 1 when the v texture coordinate is flipped: Direct3D 9 with TGA textures.
int obj_flip_v();

// ---- game paths

// The game path "<folder>\<name><extension>", or false when it does not fit
// a 255-byte field.
MOX_EXPORT bool obj_path(char (&out)[255], const char* folder, const char* name, const char* extension);
