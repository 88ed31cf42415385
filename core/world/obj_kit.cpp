/*
 * Implements the helpers shared by world objects: model lookup that remembers names which failed,
 * model and engine accessors that accept null, frame time steps from the engine clock, material
 * ids by texture name, and fixed-size game paths. The three model getters build on one another:
 * obj_find_model does the lookup, obj_load_model adds a message, and obj_need_model turns a
 * missing model into obj_load_error through obj_fail. All the time-step functions use elapsed_ms,
 * which reads the clock and moves the caller's stamp on, so passing one stamp to two of them in
 * the same frame gives the second a step near 0.
 */
#include "core/world/obj_kit.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <unordered_set>

#include "common/text_utils.h"
#include "core/core_files.h"
#include "core/core_globals.h"
#include "core/core_material.h"
#include "core/world/obj_world.h"
#include "engine/mox23.h"
#include "modellib/modellib.h"

// The message is printed before the throw, so it still appears when obj_build_or catches and
// discards the exception. A null name becomes an empty string in both the message and the
// exception.
void obj_fail(const char* what, const char* name) {
  core_output("^1%s: %s", what, name ? name : "");
  throw obj_load_error(std::string(what) + ": " + (name ? name : ""));
}

void obj_statue_damage(obj_base* obj, float& health, float amount) {
  // Every later call that leaves health at or below 0 calls kill again, so a kill slot that is hit
  // this way must cope with repeat calls.
  health -= amount;
  if (health <= 0.0f) obj->kill();
}

// ---- models

Model* obj_find_model(const char* name) {
  // The table is asked first, so a model that is already loaded never reaches the failed-name set
  // or the pack search.
  if (!name || !name[0]) return nullptr;
  if (Model* model = modellib_get(name)) return model;
  // A name the model library could make nothing of (no such file, no model
  // file, or a full table) is not tried again for every object that names
  // it: each try looks in every pack. Kept up to a bound.
  static std::unordered_set<std::string> failed;
  // Folding the case makes "Tree.ms3d" and "tree.ms3d" share one entry.
  std::string key = str_fold_case(name);
  if (failed.count(key)) return nullptr;
  Model* model = modellib_add(name, core_resolve_file(name, core_pack_list));
  // Only a null result is recorded. Once the set holds 4096 names, further failures are no longer
  // stored and are searched for again on each call.
  if (!model && failed.size() < 4096) failed.insert(std::move(key));
  return model;
}

Model* obj_load_model(const char* name) {
  if (!name || !name[0]) {
    core_output("^1No model named for an object");
    return nullptr;
  }
  Model* model = obj_find_model(name);
  if (!model) core_output("^1Model not loaded: %s", name);
  return model;
}

Model* obj_need_model(const char* name) {
  Model* model = obj_find_model(name);
  if (!model) obj_fail("Model not loaded", name);
  return model;
}

float obj_model_radius(const Model* model) { return model ? model->bound_radius : 0.0f; }
float obj_model_fps(const Model* model) { return model ? model->fps : 0.0f; }
int obj_model_frames(const Model* model) { return model ? model->totalFrames : 0; }
float obj_model_top(const Model* model) { return model ? model->max.y : 0.0f; }

void obj_model_prepare(Model* model) {
  if (model) model->prepare();
}

void obj_model_animate(Model* model, float time, int next_key, int interpolate) {
  if (model) model->animate(time, next_key, interpolate);
}

void obj_advance_frames(int& frame, int& next_frame, float& fraction, float frames) {
  // Worked example: frame 3, fraction 0.75, frames 0.5 gives at = 4.25, so frame becomes 4,
  // next_frame 5 and fraction 0.25.
  float at = static_cast<float>(frame) + fraction + frames;
  // Resetting beyond 1e9 keeps the cast to int within its range.
  if (!std::isfinite(at) || std::fabs(at) > 1e9f) at = 0.0f;
  frame = static_cast<int>(at);
  next_frame = frame + 1;
  fraction = at - static_cast<float>(frame);
}

void obj_loop_frames(int& frame, int& next_frame, int first, int last) {
  // Worked example: with first 2 and last 5, leaving frame 5 makes next_frame 6, which is beyond
  // last, so playback returns to frames 2 and 3.
  if (next_frame > last || frame < first) {
    frame = first;
    next_frame = first + 1;
  }
}

// ---- the engine

mox23_render* obj_render() { return core_engine ? core_engine->render : nullptr; }
mox23_shader* obj_shader() { return core_engine ? core_engine->shader : nullptr; }
mox23_text* obj_text() { return core_engine ? core_engine->text : nullptr; }
mox23_texture* obj_texture() { return core_engine ? core_engine->texture : nullptr; }

uint32_t obj_now() { return core_clock_now(); }

namespace {

// Milliseconds since `last` (unsigned: the clock may wrap); `last` moves on.
uint32_t elapsed_ms(uint32_t& last) {
  const uint32_t now = core_clock_now();
  // Unsigned subtraction gives the right gap across a wrap: last 0xFFFFFFF0 and now 0x10 give
  // 0x20, which is 32 ms.
  const uint32_t elapsed = now - last;
  last = now;
  return elapsed;
}

}  // namespace

float obj_time_step(uint32_t& last) {
  // Worked example: 40 ms at core_time_scale 0.5 gives a step of 0.02 s.
  return static_cast<float>(elapsed_ms(last)) / 1000.0f * core_time_scale;
}

float obj_time_step_real(uint32_t& last) { return static_cast<float>(elapsed_ms(last)) / 1000.0f; }

float obj_time_step_capped(uint32_t& last, uint32_t longest_ms) {
  uint32_t elapsed = elapsed_ms(last);
  // The cap applies to raw milliseconds before scaling, so with longest_ms 100 a 250 ms frame at
  // scale 1 gives 0.1 s. A negative or non-finite scale yields 0.
  if (elapsed > longest_ms) elapsed = longest_ms;
  const float step = static_cast<float>(elapsed) / 1000.0f * core_time_scale;
  return std::isfinite(step) && step > 0 ? step : 0.0f;
}

int obj_material(const char* texture) {
  if (!texture || !texture[0]) return -1;
  char name[255];
  // The loader gets a local copy, so the caller's texture name is left unchanged.
  str_copy_pad(texture, name, sizeof name);  // the loader rewrites the extension
  return core_load_material(name);
}

void obj_release_material(int& id) {
  core_release_material(id);
  // The caller's field stops naming the released material.
  id = -1;
}

int obj_flip_v() {
  // The flip is set only when an engine and a texture interface both exist and use_compressed is
  // 0; any other API, or no engine at all, gives 0.
  return core_engine && core_engine->api_type == API_DIRECT3D9 && core_engine->texture &&
                 core_engine->texture->use_compressed == 0
             ? 1
             : 0;
}

// ---- game paths

bool obj_path(char (&out)[255], const char* folder, const char* name, const char* extension) {
  // snprintf returns the full length it wanted to write, so a result of 255 or more means the path
  // was cut. Worked example: folder "maps", a 250-character name and ".ms3d" make 260 characters,
  // so the call returns false.
  const int n = std::snprintf(out, sizeof out, "%s\\%s%s", folder, name ? name : "", extension);
  return n >= 0 && n < static_cast<int>(sizeof out);
}
