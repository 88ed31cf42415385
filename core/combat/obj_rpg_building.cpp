/*
 * A strategy-mode building reads its stats from a file. While phase is 0 it rises from below the
 * ground; once built it stands in phase 1. update dispatches on phase: building lowers build_left
 * and raises the model in proportion, while standing_update runs the cooldown, farming,
 * regeneration and squad production. collide turns contact into shots at enemies in range, or into
 * arrow damage taken, and command finishes, upgrades, or starts and cancels production. A squad
 * must be handed over through setInt(ATTR_PENDING_UNIT) before CMD_PRODUCE.
 */
#include "core/combat/obj_rpg_building.h"

#include <cstdio>

#include "core/core_globals.h"
#include "core/world/model_triangles.h"
#include "core/world/obj_colmodel.h"
#include "core/world/obj_pose.h"
#include "core/world/world_draw.h"
#include "engine/mox23.h"

namespace {

// farm_res and farm_time hold one int per level. The two pending rows read through the weak link,
// so a deleted squad reads as no name and a create time of 0.
const obj_fields<obj_rpg_building> kFields(
    rpg_stat_rows<obj_rpg_building>(),
    {
        {.key = "building_id", .attr = ATTR_ID, .value = &obj_rpg_building::building_id},
        {.key = "buildtime", .value = &obj_rpg_building::build_total},
        {.key = "farm", .value = &obj_rpg_building::farm},
        {.key = "farm_res", .value = obj_int_per_level<obj_rpg_building>{&obj_rpg_building::farm_resources}},
        {.key = "farm_time", .value = obj_int_per_level<obj_rpg_building>{&obj_rpg_building::farm_time}},
        {.attr = ATTR_TEAM, .value = &obj_rpg_building::team},
        {.attr = ATTR_PRODUCTION_LEFT, .value = &obj_rpg_building::production_left},
        {.attr = ATTR_HEALTH, .value = &obj_rpg_building::health},
        {.attr = ATTR_YAW, .value = &obj_rpg_building::yaw, .settable = true},
        // What the pending squad says of itself.
        {.attr = ATTR_PENDING_NAME, .value = obj_computed_text<obj_rpg_building>{[](obj_rpg_building& b) {
           obj_world* unit = b.pending_unit.get();
           return unit ? unit->getString(ATTR_NAME) : static_cast<const char*>(nullptr);
         }}},
        {.attr = ATTR_CREATETIME, .value = obj_computed_int<obj_rpg_building>{[](obj_rpg_building& b) {
           obj_world* unit = b.pending_unit.get();
           return unit ? unit->getInt(ATTR_CREATETIME) : 0;
         }}},
    },
    obj_setters::finite);

}  // namespace

obj_rpg_building::obj_rpg_building(const char* file, int team_, float x, float y, float z)
    : obj_world(Vector3(x, y, z)) {
  kFields.read(*this, "rpg_buildings", file, "", "building file", obj_missing::quiet);
  rpg_prepare_models();
  // Health starts at the level-1 maximum and the cooldown starts full, so a new building cannot
  // shoot at once.
  health = health_max[0];
  attack_cooldown = attack_delay;
  team = team_;
  buildCollision();
  placeCollision();
  last_time = obj_now();
  phase = 0;
  build_left = build_total;
  // Sinking by the whole share puts the model's top at ground level; a model 8 high starts at y
  // -8.
  sink_by(1.0f);
}

// Sunk into the ground by that share of its own height.
void obj_rpg_building::sink_by(float share) { position.y = -obj_model_top(current_model) * share; }

bool obj_rpg_building::outside_the_world(obj_world* unit) {
  // A unit with a next pointer is linked. A unit without one could still be the tail, which the
  // walk from this building onward looks for.
  if (unit == this || unit->next) return false;
  for (obj_world* o = next; o; o = o->next)
    if (o == unit) return false;
  return true;
}

void obj_rpg_building::kill() {
  if (state != OBJ_ALIVE) return;
  current_model = nullptr;
  for (Model*& model : models) model = nullptr;
  obj_colmodel_destroy(colModel);
  // Dropping the counter stops a dead building from writing harvests into it.
  resource_counter = nullptr;
  state = OBJ_DEAD;
}

void obj_rpg_building::update() {
  if (state == OBJ_DEAD) return;
  time_step = obj_time_step(last_time);
  const int ms = obj_step_ms(time_step);
  if (phase == 1) {
    standing_update(ms);
    return;
  }
  build_left -= ms;
  // A build time of 0 finishes at once.
  sink_by(build_total > 0 ? static_cast<float>(build_left) / static_cast<float>(build_total) : 0.0f);
  if (build_left <= 0) {
    phase = 1;
    position.y = 0;
  }
}

void obj_rpg_building::standing_update(int ms) {
  // collide shoots when the cooldown is 0 or less, so it is only counted down while positive.
  if (attack_cooldown > 0) attack_cooldown -= ms;
  if (farm == 1) {
    farm_timer += ms;
    // The tables are indexed by level - 1, so level runs from 1 to kRpgLevels. At level 2 with
    // farm_time[1] at 3000, a harvest comes every 3000 ms.
    if (farm_timer >= farm_time[level - 1]) {
      farm_timer = 0;  // time beyond the harvest is dropped
      // Without a counter handed over through ATTR_RESOURCE_PTR, the harvest is lost.
      if (resource_counter) *resource_counter = obj_add_saturated(*resource_counter, farm_resources[level - 1]);
    }
  }
  hit_recovery_left -= ms;
  // Healing waits until hit_recovery_left runs out, and every arrow hit in collide resets it. The
  // gain is replenish_life per second of time_step, capped at rpg_health_max.
  if (hit_recovery_left <= 0) {
    hit_recovery_left = 0;
    health += time_step * replenish_life;
    if (health > rpg_health_max()) health = rpg_health_max();
  }
  if (producing) {
    // A squad is released on the update after production_left reaches 0. It is appended only if it
    // is still alive and unlinked, and the link is dropped either way.
    if (production_left <= 0) {
      production_left = 0;
      if (obj_world* unit = pending_unit.get(); unit && outside_the_world(unit)) append(unit);
      pending_unit = nullptr;
      producing = 0;
    } else {
      production_left -= ms;
    }
  }
  // Writing the test this way also kills on a NaN health.
  if (!(health > 0.0f)) kill();
}

void obj_rpg_building::collide(obj_world* other) {
  if (other == this || state == OBJ_DEAD) return;
  const int type = other->getType();
  if (type == OBJ_RPG_UNIT || type == OBJ_RPG_BUILDING) {
    if (other->getInt(ATTR_TEAM) == team) return;
    const float d = (position - other->position).length();
    // Reach is the building's radius plus missile_range; a radius of 5 and a range of 20 shoot at
    // anything within 25 of the centre. Shots are fired only if this level deals damage, and they
    // leave from the model's top.
    if (getFloat(ATTR_RADIUS) + missile_range >= d && damage_max[level - 1] > 0.0f && attack_cooldown <= 0) {
      attack_cooldown = attack_delay;
      rpg_shoot(this, Vector3(position.x, obj_model_top(current_model), position.z), other->position);
    }
  } else if (type == OBJ_ARROW) {
    if (other->owner == this) return;
    // An arrow hits only inside the radius. It resets the recovery pause and is killed, so each
    // arrow hits once.
    if (getFloat(ATTR_RADIUS) < (position - other->position).length()) return;
    health -= rpg_damage_taken(other->getInt(ATTR_ARROW_KIND), other->getFloat(ATTR_DAMAGE));
    hit_recovery_left = hit_recovery;
    other->kill();
  }
}

void obj_rpg_building::command(int code) {
  switch (code) {
    case CMD_FINISH_BUILD:
      phase = 1;
      // build_left keeps its value, but only phase 0 reads it.
      position.y = 0;
      break;
    case CMD_UPGRADE:
      // An upgrade needs a standing building with no production running. models[level] is the next
      // level's model because level counts from 1.
      if (level >= kRpgLevels || phase == 0 || producing) break;
      current_model = models[level];
      // Only a building at full health rises to the new maximum; a damaged one keeps its health.
      if (health == health_max[level - 1]) health = health_max[level];
      ++level;
      sink_by(1.0f);
      // The upgrade is rebuilt like a new building: sunk whole, in phase 0, with the full build
      // time.
      phase = 0;
      build_left = build_total;
      break;
    case CMD_PRODUCE:
      // Nothing to produce until a unit is handed over.
      if (phase == 0 || producing || !pending_unit.get()) break;
      // The squad's own create time is counted down in the ms that standing_update subtracts.
      production_left = pending_unit.get()->getInt(ATTR_CREATETIME);
      producing = 1;
      break;
    case CMD_CANCEL_PRODUCTION:
      if (!producing) break;
      production_left = 0;
      pending_unit = nullptr;  // it stays the controller's
      producing = 0;
      break;
    default:
      break;
  }
}

// The collision model follows the rising building through the draws.
void obj_rpg_building::draw() {
  if (!colModel || !current_model || !cam_in_front(position, obj_model_radius(current_model))) return;
  obj_pose(position).yaw(yaw).frames(current_model, frame, next_frame, frame_fraction).draw(colModel);
}

void obj_rpg_building::drawHud() {
  mox23_text* text = obj_text();
  if (!text) return;
  rpg_draw_health_max(50);
  char line[64];
  std::snprintf(line, sizeof line, "%i", obj_trunc(health));
  text->draw_text(0, 1020, 70, line, 2);
  if (phase == 0) {
    // build_total 4000 and build_left 1000 show 75%. Integer division truncates the value, and a
    // build time of 0 shows 100.
    const int built = build_total > 0 ? 100 - build_left * 100 / build_total : 100;
    std::snprintf(line, sizeof line, "%i%%", built);
    text->draw_text(0, 1020, 30, line, 2);
  }
}

void obj_rpg_building::buildCollision() { obj_build_colmodel(this, current_model); }

void obj_rpg_building::placeCollision() { obj_pose(position).yaw(yaw).place(colModel); }

const char* obj_rpg_building::getString(int id) { return kFields.get_string(*this, id); }
int obj_rpg_building::getInt(int id) { return kFields.get_int(*this, id); }
float obj_rpg_building::getFloat(int id) { return kFields.get_float(*this, id); }
void obj_rpg_building::setFloat(int id, float value) { kFields.set_float(*this, id, value); }

void obj_rpg_building::setInt(int id, intptr_t value) {
  if (id == ATTR_RESOURCE_PTR) {
    // The integer is taken as the address of the owner's counter. Harvests are written there until
    // kill clears it.
    resource_counter = reinterpret_cast<int32_t*>(value);
  } else if (id == ATTR_PENDING_UNIT && !producing) {
    // The address comes in as a number: only a live squad waiting outside
    // the world is taken (0 hands none).
    obj_world* unit = obj_world::live_at(value);
    // A refused unit leaves the previous pending unit in place. While producing, the whole call is
    // ignored, so the squad in production cannot be swapped.
    if (value && !(unit && unit->getType() == OBJ_RPG_UNIT && outside_the_world(unit))) {
      core_output("^3WARNING^4 OBJ_RPG_BUILDING %s: pending unit refused, not a squad waiting outside the world", name);
      return;
    }
    pending_unit = unit;
  }
}
