/*
 * Places a weapon pickup read from a file under weapons, builds its collision shape from its model
 * and removes it once its life in game time is spent. The field table maps the file's keys to
 * members and answers the attribute getters and setters; name, weapon id and ammunition may also
 * be set from outside. kill also kills the object attached to it and the one following that.
 */
#include "core/combat/obj_wpn_world.h"

#include "core/core_globals.h"
#include "core/world/model_triangles.h"
#include "core/world/obj_fields.h"
#include "core/world/obj_pose.h"
#include "core/world/world_draw.h"

namespace {

const obj_fields<obj_wpn_world> kFields{
    {.key = "model_world", .value = &obj_wpn_world::model},
    {.key = "name", .attr = ATTR_NAME, .value = &obj_wpn_world::name, .settable = true},
    {.key = "timetolive", .value = &obj_wpn_world::time_to_live},
    {.key = "wpn_id", .attr = ATTR_WPN_ID, .value = &obj_wpn_world::weapon_id, .settable = true},
    {.key = "ammo", .attr = ATTR_AMMO, .value = &obj_wpn_world::ammo, .settable = true},
    {.attr = ATTR_RADIUS, .value = obj_computed<obj_wpn_world>{[](obj_wpn_world& w) { return obj_model_radius(w.model); }}},
};

}  // namespace

obj_wpn_world::obj_wpn_world(const char* file, float x, float y, float z)
    : obj_world(Vector3(x, y, z)) {
  kFields.read(*this, "weapons", file, "", "weapon file", obj_missing::fail);
  buildCollision();
  placeCollision();
  last_time = obj_now();
}

void obj_wpn_world::kill() {
  if (state == OBJ_DEAD) return;
  model = nullptr;
  // The attached object and the one after it go with the pickup.
  if (obj_world* carried = attached) {
    if (carried->next) carried->next->kill();
    carried->kill();
  }
  state = OBJ_DEAD;
}

void obj_wpn_world::update() {
  if (state == OBJ_DEAD) return;
  time_step = obj_time_step_real(last_time);
  // Life is counted in game time.
  time_to_live -= obj_trunc(core_time_scale * time_step * 1000.0f);
  if (time_to_live <= 0) kill();
}

void obj_wpn_world::draw() {
  if (!colModel || !model || !cam_in_front(position, obj_model_radius(model))) return;
  obj_pose(position).turn(90, 1, 0, 0).whole(model).draw(colModel);  // lying on its side
}

void obj_wpn_world::buildCollision() { obj_build_colmodel(this, model); }

void obj_wpn_world::placeCollision() { obj_pose(position).place(colModel); }

const char* obj_wpn_world::getString(int id) { return kFields.get_string(*this, id); }
int obj_wpn_world::getInt(int id) { return kFields.get_int(*this, id); }
float obj_wpn_world::getFloat(int id) { return kFields.get_float(*this, id); }
void obj_wpn_world::setString(int id, const char* text) { kFields.set_string(*this, id, text); }
void obj_wpn_world::setInt(int id, intptr_t value) { kFields.set_int(*this, id, value); }
