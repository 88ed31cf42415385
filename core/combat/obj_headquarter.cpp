/*
 * Runs a team base read from a headquarters file that names a ruin model, a building model and two
 * team models. The model shown follows the team: team 1 gets the first team model and any other
 * team gets the second. When damage takes health to zero, the base shows the ruin and passes to
 * team 0. The rebuild command restores the team's model and full health. The collision model is
 * built once, in the constructor, from the model chosen there.
 */
#include "core/combat/obj_headquarter.h"

#include "core/world/model_triangles.h"
#include "core/world/obj_colmodel.h"
#include "core/world/obj_fields.h"
#include "core/world/obj_pose.h"
#include "core/world/world_draw.h"

namespace {

const obj_fields<obj_headquarter> kFields(
    {
        {.key = "name", .attr = ATTR_NAME, .value = &obj_headquarter::name},
        {.key = "model_ruin", .value = &obj_headquarter::ruin_model},
        {.key = "model_building", .value = &obj_headquarter::building_model},
        {.key = "model_work1team", .value = &obj_headquarter::team1_model},
        {.key = "model_work2team", .value = &obj_headquarter::team2_model},
        {.attr = ATTR_TEAM, .value = &obj_headquarter::team, .settable = true},
        {.attr = ATTR_INDESTRUCTIBLE, .value = &obj_headquarter::indestructible},
        {.attr = ATTR_HEALTH, .value = &obj_headquarter::health, .settable = true},
        {.attr = ATTR_HEALTH_MAX, .value = &obj_headquarter::health_max},
        {.attr = ATTR_RADIUS,
         .value = obj_computed<obj_headquarter>{[](obj_headquarter& h) { return obj_model_radius(h.current_model); }}},
        // What turns its model for those standing on it.
        {.attr = ATTR_YAW, .value = &obj_headquarter::yaw},
    },
    obj_setters::finite);

}  // namespace

obj_headquarter::obj_headquarter(const char* file, int team_, int indestructible_, float health_,
                                 float yaw_, float x, float y, float z)
    : obj_world(Vector3(x, y, z)) {
  kFields.read(*this, "headquarters", file, "", "headquarter file", obj_missing::fail);
  yaw = yaw_;
  indestructible = indestructible_;
  team = team_;
  // The accepted health also becomes the maximum that a rebuild restores; a rejected value leaves
  // both at 0.
  health = health_max = obj_accepts(this, ATTR_HEALTH, health_) ? health_ : 0.0f;
  current_model = team_model();
  buildCollision();
  placeCollision();
}

void obj_headquarter::kill() {
  if (state != OBJ_ALIVE) return;
  current_model = ruin_model = building_model = team1_model = team2_model = nullptr;
  obj_colmodel_destroy(colModel);
  state = OBJ_DEAD;
}

void obj_headquarter::damage(float amount) {
  // The base counts as indestructible only when the flag is exactly 1. Health is not clamped, so
  // it can go below zero, and each further hit applies the ruin model and team 0 again.
  if (indestructible == 1 || !obj_accepts_damage(this, amount)) return;
  health -= amount;
  if (health <= 0.0f) {
    current_model = ruin_model;
    team = 0;
  }
}

void obj_headquarter::command(int code) {
  // Only a dead base refuses to rebuild. After a ruin the team is 0, so team_model returns
  // team2_model.
  if (code != CMD_REBUILD || state == OBJ_DEAD) return;
  current_model = team_model();
  health = health_max;
}

void obj_headquarter::draw() {
  if (!colModel || !current_model || !cam_in_front(position, obj_model_radius(current_model))) return;
  obj_pose(position).yaw(yaw).whole(current_model).draw(colModel);
}

void obj_headquarter::buildCollision() { obj_build_colmodel(this, current_model); }

void obj_headquarter::placeCollision() { obj_pose(position).yaw(yaw).place(colModel); }

const char* obj_headquarter::getString(int id) { return kFields.get_string(*this, id); }
int obj_headquarter::getInt(int id) { return kFields.get_int(*this, id); }
float obj_headquarter::getFloat(int id) { return kFields.get_float(*this, id); }
void obj_headquarter::setInt(int id, intptr_t value) { kFields.set_int(*this, id, value); }
void obj_headquarter::setFloat(int id, float value) { kFields.set_float(*this, id, value); }
