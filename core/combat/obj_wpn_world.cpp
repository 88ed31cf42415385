#include "core/combat/obj_wpn_world.h"

#include "common/text_utils.h"
#include "core/combat/combat_values.h"
#include "core/combat/object_assets.h"
#include "core/core_globals.h"
#include "core/world/coll_placement.h"
#include "core/world/obj_colmodel.h"
#include "core/world/obj_shared.h"
#include "core/world/world_draw.h"
#include "engine/mox23.h"

obj_wpn_world::obj_wpn_world(const char* file, float x, float y, float z)
    : obj_world(Vector3(x, y, z)) {
  char path[255];
  asset_data_path(path, "weapons", file);
  char model_name[255] = {};
  asset_read_data(path, [&](const parsed_line& line) {
    const char* value = line.arg[0];
    if (str_equal_nocase(line.name, "model_world"))
      str_copy_pad(value, model_name, sizeof model_name);
    else if (str_equal_nocase(line.name, "name"))
      str_copy_pad(value, name, sizeof name);
    else if (str_equal_nocase(line.name, "timetolive"))
      timeToLive = str_to_int(value);
    else if (str_equal_nocase(line.name, "wpn_id"))
      weaponId = str_to_int(value);
    else if (str_equal_nocase(line.name, "ammo"))
      ammo = str_to_int(value);
  });
  model = asset_model(model_name);
  buildCollision();
  placeCollision();
  lastTime = asset_now();
}

void obj_wpn_world::kill() {
  if (state == OBJ_DEAD) return;
  model = nullptr;
  if (obj_world* carried = attached) {
    if (carried->next) carried->next->kill();
    carried->kill();
  }
  state = OBJ_DEAD;
}

void obj_wpn_world::update() {
  if (state == OBJ_DEAD) return;
  timeStep = asset_time_step(lastTime, false);
  // Life is counted in game time.
  timeToLive -= combat_trunc(core_time_scale * timeStep * 1000.0f);
  if (timeToLive <= 0) kill();
}

void obj_wpn_world::draw() {
  mox23_render* render = asset_render();
  if (!colModel || !model || !render || !cam_in_front(position, asset_model_radius(model))) return;
  render->push_state();
  render->translate(position.x, position.y, position.z);
  render->rotate(90, 1, 0, 0);  // lying on its side
  coll_placement placement;
  placement.translate(position);
  placement.rotate(90, 1, 0, 0);
  float matrix[16];
  placement.world_matrix(matrix);
  obj_colmodel_set_transform(colModel, matrix);
  asset_model_draw(model);
  render->pop_state();
}

void obj_wpn_world::buildCollision() { obj_build_colmodel(this, model); }

void obj_wpn_world::placeCollision() { obj_place_colmodel(colModel, position); }

const char* obj_wpn_world::getString(int id) { return id == ATTR_NAME ? name : nullptr; }

int obj_wpn_world::getInt(int id) {
  if (id == ATTR_WPN_ID) return weaponId;
  if (id == ATTR_AMMO) return ammo;
  return 0;
}

float obj_wpn_world::getFloat(int id) { return id == ATTR_RADIUS ? asset_model_radius(model) : 0.0f; }

void obj_wpn_world::setString(int id, const char* text) {
  if (id == ATTR_NAME) str_copy_pad(text, name, sizeof name);
}

void obj_wpn_world::setInt(int id, intptr_t value) {
  if (id == ATTR_WPN_ID) weaponId = combat_int(value);
  if (id == ATTR_AMMO) ammo = combat_int(value);
}
