/*
 * Small helpers shared by the combat objects: model lookup with loading on first use, frame
 * timing, collision placement, data-file iteration and score credit.
 */
#include "core/combat/combat_shared.h"

#include "core/world/obj_values.h"
#include "core/core_files.h"
#include "core/core_globals.h"
#include "core/world/coll_placement.h"
#include "core/world/obj_colmodel.h"
#include "core/world/obj_world.h"
#include "engine/mox23.h"
#include "modellib/modellib.h"

Model* combat_fetch_model(const char* name) {
  Model* model = modellib_get(name);
  // A model is loaded only when the table lacks it, so later calls for the same name reuse the
  // first load.
  if (!model) model = modellib_add(name, core_resolve_file(name, core_pack_list));
  return model;
}

float combat_time_step(uint32_t& last_tick) {
  const uint32_t now = core_clock_now();
  // Unsigned subtraction still gives the elapsed milliseconds when the clock wraps. For example,
  // 250 ms at time scale 1 gives a step of 0.25.
  const float step = static_cast<float>(now - last_tick) / 1000.0f * core_time_scale;
  last_tick = now;
  return step;
}

void combat_place(CollisionModel3D* model, Vector3 position, float yaw, float pitch, float roll) {
  if (!model) return;
  coll_placement placement;
  placement.translate(position);
  // The order of these rotate calls sets the combined turn, so reordering them changes where the
  // model ends up.
  placement.rotate(yaw, 0, 1, 0);
  placement.rotate(pitch, 1, 0, 0);
  placement.rotate(roll, 0, 0, 1);
  float matrix[16];
  placement.world_matrix(matrix);
  obj_colmodel_set_transform(model, matrix);
}

const char* combat_sound_name(const char* name) {
  return name && name[0] ? name : "null.wav";
}

bool combat_read_data_file(const char* path, const std::function<void(const parsed_line&)>& line) {
  core_packfile file;
  // An open result of zero or less counts as failure.
  if (file.open(path) <= 0) {
    core_output("^1Data file not found:^7 %s", path);
    return false;
  }
  while (file.hasMore()) line(file.readRecord());
  return true;
}

void combat_credit_hit(obj_world* owner, obj_world* victim) {
  if (!owner || owner == victim || victim->state != OBJ_ALIVE) return;
  owner->setInt(ATTR_SCORE, obj_add_saturated(owner->getInt(ATTR_SCORE), core_kill_bonus));
  victim->setString(ATTR_KILLER_NAME, owner->getString(ATTR_NAME));
}

mox23_render* combat_render() { return core_engine ? core_engine->render : nullptr; }
