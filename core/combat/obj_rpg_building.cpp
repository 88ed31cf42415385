#include "core/combat/obj_rpg_building.h"

#include <cstdio>

#include "common/text_utils.h"
#include "core/world/obj_values.h"
#include "core/combat/object_assets.h"
#include "core/core_files.h"
#include "core/core_globals.h"
#include "core/world/obj_colmodel.h"
#include "core/world/obj_shared.h"
#include "core/world/world_draw.h"
#include "engine/mox23.h"

namespace {

void read_levels(const char* path, const parsed_line& line, int first_arg, float (&out)[kRpgLevels]) {
  for (int i = 0; i < kRpgLevels; ++i) out[i] = obj_file_real(path, line, first_arg + i, out[i]);
}

void read_levels(const parsed_line& line, int (&out)[kRpgLevels]) {
  for (int i = 0; i < kRpgLevels; ++i) out[i] = str_to_int(line.arg[i]);
}

}  // namespace

obj_rpg_building::obj_rpg_building(const char* file, int team_, float x, float y, float z)
    : obj_world(Vector3(x, y, z)) {
  readData(file);
  for (Model*& model : models) asset_model_prepare(model);
  currentModel = models[0];
  asset_model_animate(currentModel, 0, 1, 0);
  health = healthMax[0];
  attackCooldown = attackDelay;
  team = team_;
  buildCollision();
  placeCollision();
  lastTime = asset_now();
  phase = 0;
  buildLeft = buildTotal;
  sinkBy(1.0f);
}

void obj_rpg_building::readData(const char* file) {
  char path[255];
  std::snprintf(path, sizeof path, "rpg_buildings\\%s", file ? file : "");
  char model_names[kRpgLevels][255] = {};
  core_packfile data;
  data.open(path);
  while (data.hasMore()) {
    const parsed_line line = data.readRecord();
    const char* key = line.name;
    const char* value = line.arg[0];
    if (str_equal_nocase(key, "name")) {
      str_copy_pad(value, name, sizeof name);
    } else if (str_equal_nocase(key, "model0") || str_equal_nocase(key, "model1") ||
               str_equal_nocase(key, "model2")) {
      str_copy_pad(value, model_names[key[5] - '0'], sizeof model_names[0]);
    } else if (str_equal_nocase(key, "health")) {
      read_levels(path, line, 0, healthMax);
    } else if (str_equal_nocase(key, "replenish_life")) {
      replenishLife = obj_file_real(path, line, 0, replenishLife);
    } else if (str_equal_nocase(key, "missle_range")) {
      missileRange = obj_file_real(path, line, 0, missileRange);
    } else if (str_equal_nocase(key, "damage_min")) {
      read_levels(path, line, 0, damageMin);
    } else if (str_equal_nocase(key, "damage_max")) {
      read_levels(path, line, 0, damageMax);
    } else if (str_equal_nocase(key, "damage_type")) {
      damageType = str_to_int(value);
    } else if (str_equal_nocase(key, "building_id")) {
      buildingId = str_to_int(value);
    } else if (str_equal_nocase(key, "buildtime")) {
      buildTotal = str_to_int(value);
    } else if (str_equal_nocase(key, "armor")) {
      const int kind = str_to_int(value);
      if (kind < 0 || kind >= kRpgArmorKinds) {
        core_output("^1%s: no armour kind %d", path, kind);
        continue;
      }
      read_levels(path, line, 1, armor[kind]);
    } else if (str_equal_nocase(key, "attack_delay")) {
      attackDelay = str_to_int(value);
    } else if (str_equal_nocase(key, "missle_speed")) {
      missileSpeed = obj_file_real(path, line, 0, missileSpeed);
    } else if (str_equal_nocase(key, "farm")) {
      farm = str_to_int(value);
    } else if (str_equal_nocase(key, "farm_res")) {
      read_levels(line, farmResources);
    } else if (str_equal_nocase(key, "farm_time")) {
      read_levels(line, farmTime);
    } else if (str_equal_nocase(key, "hitrecovery")) {
      hitRecovery = str_to_int(value);
    }
  }
  data.close();
  for (int i = 0; i < kRpgLevels; ++i) models[i] = asset_model(model_names[i]);
}

// Sunk into the ground by that share of its own height.
void obj_rpg_building::sinkBy(float share) { position.y = -asset_model_top(currentModel) * share; }

bool obj_rpg_building::outsideTheWorld(obj_world* unit) {
  if (unit == this || unit->next) return false;
  for (obj_world* o = next; o; o = o->next)
    if (o == unit) return false;
  return true;
}

void obj_rpg_building::kill() {
  if (state != OBJ_ALIVE) return;
  currentModel = nullptr;
  for (Model*& model : models) model = nullptr;
  obj_colmodel_destroy(colModel);
  resourceCounter = nullptr;
  state = OBJ_DEAD;
}

void obj_rpg_building::update() {
  if (state == OBJ_DEAD) return;
  timeStep = asset_time_step(lastTime);
  const int ms = asset_step_ms(timeStep);
  if (phase == 1) {
    standingUpdate(ms);
    return;
  }
  buildLeft -= ms;
  // A build time of 0 finishes at once.
  sinkBy(buildTotal > 0 ? static_cast<float>(buildLeft) / static_cast<float>(buildTotal) : 0.0f);
  if (buildLeft <= 0) {
    phase = 1;
    position.y = 0;
  }
}

void obj_rpg_building::standingUpdate(int ms) {
  if (attackCooldown > 0) attackCooldown -= ms;
  if (farm == 1) {
    farmTimer += ms;
    if (farmTimer >= farmTime[level - 1]) {
      farmTimer = 0;  // time beyond the harvest is dropped
      if (resourceCounter) *resourceCounter = obj_add_saturated(*resourceCounter, farmResources[level - 1]);
    }
  }
  hitRecoveryLeft -= ms;
  if (hitRecoveryLeft <= 0) {
    hitRecoveryLeft = 0;
    health += timeStep * replenishLife;
    if (health > healthMax[level - 1]) health = healthMax[level - 1];
  }
  if (producing) {
    if (productionLeft <= 0) {
      productionLeft = 0;
      if (obj_world* unit = pendingUnit.get(); unit && outsideTheWorld(unit)) append(unit);
      pendingUnit = nullptr;
      producing = 0;
    } else {
      productionLeft -= ms;
    }
  }
  if (!(health > 0.0f)) kill();
}

void obj_rpg_building::shootAt(obj_world* other) {
  if (attackCooldown > 0) return;
  attackCooldown = attackDelay;
  const Vector3 start(position.x, asset_model_top(currentModel), position.z);
  Vector3 aim = other->position - start;
  aim.normalize();
  const float damage = static_cast<float>(rand_range(obj_trunc(damageMin[level - 1]),
                                                     obj_trunc(damageMax[level - 1])));
  asset_launch_arrow(this, damage, damageType, missileSpeed, start, aim);
}

void obj_rpg_building::collide(obj_world* other) {
  if (other == this || state == OBJ_DEAD) return;
  const int type = other->getType();
  if (type == OBJ_RPG_UNIT || type == OBJ_RPG_BUILDING) {
    if (other->getInt(ATTR_TEAM) == team) return;
    const float d = (position - other->position).length();
    if (getFloat(ATTR_RADIUS) + missileRange >= d && damageMax[level - 1] > 0.0f) shootAt(other);
  } else if (type == OBJ_ARROW) {
    if (other->owner == this) return;
    if (getFloat(ATTR_RADIUS) < (position - other->position).length()) return;
    health -= rpg_damage_taken(armor, other->getInt(ATTR_ARROW_KIND), level,
                               other->getFloat(ATTR_DAMAGE));
    hitRecoveryLeft = hitRecovery;
    other->kill();
  }
}

void obj_rpg_building::command(int code) {
  switch (code) {
    case CMD_FINISH_BUILD:
      phase = 1;
      position.y = 0;
      break;
    case CMD_UPGRADE:
      if (level >= kRpgLevels || phase == 0 || producing) break;
      currentModel = models[level];
      if (health == healthMax[level - 1]) health = healthMax[level];
      ++level;
      sinkBy(1.0f);
      phase = 0;
      buildLeft = buildTotal;
      break;
    case CMD_PRODUCE:
      // Nothing to produce until a unit is handed over.
      if (phase == 0 || producing || !pendingUnit.get()) break;
      productionLeft = pendingUnit.get()->getInt(ATTR_CREATETIME);
      producing = 1;
      break;
    case CMD_CANCEL_PRODUCTION:
      if (!producing) break;
      productionLeft = 0;
      pendingUnit = nullptr;  // it stays the controller's
      producing = 0;
      break;
    default:
      break;
  }
}

void obj_rpg_building::draw() {
  mox23_render* render = asset_render();
  if (!colModel || !currentModel || !render ||
      !cam_in_front(position, asset_model_radius(currentModel)))
    return;
  render->push_state();
  render->translate(position.x, position.y, position.z);
  render->rotate(yaw, 0, 1, 0);
  // The collision model follows the rising building through the draws.
  obj_place_colmodel_yaw(colModel, position, yaw);
  asset_model_draw_frame(currentModel, frame, nextFrame, frameFraction);
  render->pop_state();
}

void obj_rpg_building::drawHud() {
  mox23_text* text = core_engine ? core_engine->text : nullptr;
  if (!text) return;
  char line[64];
  std::snprintf(line, sizeof line, "Max HP: %i", obj_trunc(healthMax[level - 1]));
  text->draw_text(0, 1020, 50, line, 2);
  std::snprintf(line, sizeof line, "%i", obj_trunc(health));
  text->draw_text(0, 1020, 70, line, 2);
  if (phase == 0) {
    const int built = buildTotal > 0 ? 100 - buildLeft * 100 / buildTotal : 100;
    std::snprintf(line, sizeof line, "%i%%", built);
    text->draw_text(0, 1020, 30, line, 2);
  }
}

void obj_rpg_building::buildCollision() { obj_build_colmodel(this, currentModel); }

void obj_rpg_building::placeCollision() { obj_place_colmodel_yaw(colModel, position, yaw); }

const char* obj_rpg_building::getString(int id) {
  if (id == ATTR_NAME) return name;
  if (id == ATTR_PENDING_NAME) return pendingUnit.get() ? pendingUnit.get()->getString(ATTR_NAME) : nullptr;
  return nullptr;
}

int obj_rpg_building::getInt(int id) {
  switch (id) {
    case ATTR_TEAM: return team;
    case ATTR_ID: return buildingId;
    case ATTR_LEVEL: return level;
    case ATTR_CREATETIME: return pendingUnit.get() ? pendingUnit.get()->getInt(ATTR_CREATETIME) : 0;
    case ATTR_PRODUCTION_LEFT: return productionLeft;
    default: return 0;
  }
}

float obj_rpg_building::getFloat(int id) {
  switch (id) {
    case ATTR_HEALTH: return health;
    case ATTR_RADIUS: return asset_model_radius(currentModel);
    case ATTR_YAW: return yaw;
    default: return 0.0f;
  }
}

void obj_rpg_building::setInt(int id, intptr_t value) {
  if (id == ATTR_RESOURCE_PTR) {
    resourceCounter = reinterpret_cast<int32_t*>(value);
  } else if (id == ATTR_PENDING_UNIT && !producing) {
    // The address comes in as a number: only a live squad waiting outside
    // the world is taken (0 hands none).
    obj_world* unit = obj_world::live_at(value);
    if (value && !(unit && unit->getType() == OBJ_RPG_UNIT && outsideTheWorld(unit))) {
      core_output("^3WARNING^4 OBJ_RPG_BUILDING %s: pending unit refused, not a squad waiting outside the world", name);
      return;
    }
    pendingUnit = unit;
  }
}

void obj_rpg_building::setFloat(int id, float value) {
  if (obj_accepts(this, id, value)) obj_set_yaw_attr(yaw, id, value);
}
