#include "core/combat/obj_rpg_unit.h"

#include <cmath>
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

constexpr float kDegrees = 57.29578f;

Vector3 normalized(Vector3 v) {
  v.normalize();
  return v;
}

void read_levels(const char* path, const parsed_line& line, int first_arg, float (&out)[kRpgLevels]) {
  for (int i = 0; i < kRpgLevels; ++i) out[i] = obj_file_real(path, line, first_arg + i, out[i]);
}

}  // namespace

float rpg_damage_taken(const float (&armor)[kRpgArmorKinds][kRpgLevels], int kind, int level,
                       float damage) {
  const float resisted = kind >= 0 && kind < kRpgArmorKinds ? armor[kind][level - 1] : 0.0f;
  return (1.0f - resisted) * damage;
}

obj_rpg_unit::obj_rpg_unit(const char* file, int team_, float x, float y, float z)
    : obj_world(Vector3(x, y, z)) {
  readData(file);
  for (Model*& model : models) asset_model_prepare(model);
  currentModel = models[0];
  asset_model_animate(currentModel, 0, 1, 0);
  team = team_;
  heading = 0;
  mode = 0;
  for (rpg_soldier& s : soldiers) {
    s.position = position + vec_rotate_y(s.offset, 0);
    s.yaw = 0;
    s.attackCooldown = 0;
  }
  level = 1;
  hitRecoveryLeft = 0;
  living = soldierCount;
  buildCollision();
  placeCollision();
  lastTime = asset_now();
}

void obj_rpg_unit::readData(const char* file) {
  char path[255];
  std::snprintf(path, sizeof path, "rpg_units\\%s", file ? file : "");
  char model_names[kRpgLevels][255] = {};
  core_packfile data;
  data.open(path);
  while (data.hasMore()) {
    const parsed_line line = data.readRecord();
    const char* key = line.name;
    const char* value = line.arg[0];
    if (str_equal_nocase(key, "num_soldiers")) {
      soldierCount = obj_file_count(path, "num_soldiers", str_to_int(value), kMaxSoldiers);
      soldiers.assign(soldierCount, rpg_soldier{});
    } else if (str_equal_nocase(key, "name")) {
      str_copy_pad(value, name, sizeof name);
    } else if (str_equal_nocase(key, "model0") || str_equal_nocase(key, "model1") ||
               str_equal_nocase(key, "model2")) {
      str_copy_pad(value, model_names[key[5] - '0'], sizeof model_names[0]);
    } else if (str_equal_nocase(key, "health")) {
      read_levels(path, line, 0, healthMax);
      for (rpg_soldier& s : soldiers) s.health = healthMax[0];
    } else if (str_equal_nocase(key, "pos")) {
      const int i = str_to_int(value);
      if (i < 0 || i >= soldierCount) {
        core_output("^1%s: no soldier %d for its place", path, i);
        continue;
      }
      soldiers[i].offset = Vector3(obj_file_real(path, line, 1, 0.0f), 0, obj_file_real(path, line, 2, 0.0f));
      soldiers[i].position = position + soldiers[i].offset;
    } else if (str_equal_nocase(key, "replenish_life")) {
      replenishLife = obj_file_real(path, line, 0, replenishLife);
    } else if (str_equal_nocase(key, "missle_range")) {
      missileRange = obj_file_real(path, line, 0, missileRange);
    } else if (str_equal_nocase(key, "speed")) {
      speed = obj_file_real(path, line, 0, speed);
    } else if (str_equal_nocase(key, "damage_min")) {
      read_levels(path, line, 0, damageMin);
    } else if (str_equal_nocase(key, "damage_max")) {
      read_levels(path, line, 0, damageMax);
    } else if (str_equal_nocase(key, "damage_type")) {
      damageType = str_to_int(value);
    } else if (str_equal_nocase(key, "unit_type")) {
      unitType = str_to_int(value);
    } else if (str_equal_nocase(key, "unit_id")) {
      unitId = str_to_int(value);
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
    } else if (str_equal_nocase(key, "hitrecovery")) {
      hitRecovery = str_to_int(value);
    } else if (str_equal_nocase(key, "createtime")) {
      createTime = str_to_int(value);
    }
  }
  data.close();
  for (int i = 0; i < kRpgLevels; ++i) models[i] = asset_model(model_names[i]);
}

void obj_rpg_unit::kill() {
  if (state == OBJ_DEAD) return;
  currentModel = nullptr;
  for (Model*& model : models) model = nullptr;
  soldiers.clear();
  soldiers.shrink_to_fit();
  obj_colmodel_destroy(colModel);
  state = OBJ_DEAD;
}

void obj_rpg_unit::plan() {
  if (soldiers.empty()) return;
  const Vector3 destination = direction;
  headingVector = normalized(destination - soldiers[0].position);
  const float radians = std::atan2(headingVector.x, headingVector.z);
  for (rpg_soldier& s : soldiers) {
    s.goal = destination + vec_rotate_y(s.offset, -radians);
    s.direction = normalized(s.goal - s.position);
    s.yaw = std::atan2(s.direction.x, s.direction.z) * kDegrees;
  }
  heading = radians * kDegrees;
}

void obj_rpg_unit::halt() {
  heading = std::atan2(headingVector.x, headingVector.z) * kDegrees;
  headingVector = Vector3();
  for (rpg_soldier& s : soldiers) {
    s.goal = s.position;
    s.direction = Vector3();
    s.yaw = heading;
  }
}

void obj_rpg_unit::volley() {
  const float top = asset_model_top(currentModel);
  for (rpg_soldier& s : soldiers) {
    if (s.attackCooldown >= 1 || s.health <= 0.0f) continue;
    s.attackCooldown = attackDelay;
    const Vector3 start(s.position.x, top, s.position.z);
    const Vector3 aim = normalized(attached->position - start);
    const float damage = static_cast<float>(rand_range(obj_trunc(damageMin[level - 1]),
                                                       obj_trunc(damageMax[level - 1])));
    asset_launch_arrow(this, damage, damageType, missileSpeed, start, aim);
  }
}

void obj_rpg_unit::act() {
  if (obj_world* target = attached) {
    const float d = (position - target->position).length();
    if (getFloat(ATTR_RADIUS) + missileRange >= d && damageMax[level - 1] > 0.0f && damageType == 1) {
      halt();
      volley();
      if (!(target->getFloat(ATTR_HEALTH) > 0.0f)) {
        attached = nullptr;
        mode = 0;
      }
    }
  } else {
    mode = 0;
  }
  for (rpg_soldier& s : soldiers) {
    s.position += s.direction * (speed * timeStep);
    if ((s.goal - s.position).dot(s.direction) < 0.0f) {
      s.direction = Vector3();
      s.yaw = heading;
    }
  }
  if (!soldiers.empty()) position = soldiers[0].position;
}

void obj_rpg_unit::update() {
  if (state == OBJ_DEAD) return;
  timeStep = asset_time_step(lastTime);
  const int ms = asset_step_ms(timeStep);
  for (rpg_soldier& s : soldiers)
    if (s.health > 0.0f && s.attackCooldown > 0) s.attackCooldown -= ms;
  if (mode == 2 && attached) {
    direction = attached->position;
    plan();
  }
  act();
  if (hitRecoveryLeft > 0) hitRecoveryLeft -= ms;
  living = 0;
  // During the pause after a hit nobody is counted and nobody heals.
  if (hitRecoveryLeft > 0) return;
  hitRecoveryLeft = 0;
  for (rpg_soldier& s : soldiers) {
    if (s.health <= 0.0f) continue;
    s.health += replenishLife * timeStep;
    if (s.health > healthMax[level - 1]) s.health = healthMax[level - 1];
    ++living;
  }
  if (living == 0) kill();
}

void obj_rpg_unit::command(int code) {
  switch (code) {
    case CMD_MOVE:
      mode = 1;
      attached = nullptr;
      plan();
      break;
    case CMD_HALT:
      mode = 0;
      attached = nullptr;
      direction = position;
      halt();
      break;
    case CMD_ATTACK:
      if (attached && attached->getInt(ATTR_TEAM) != team) mode = 2;
      break;
    case CMD_UPGRADE:
      if (level >= kRpgLevels) break;
      currentModel = models[level];
      for (rpg_soldier& s : soldiers)
        if (s.health == healthMax[level - 1]) s.health = healthMax[level];
      ++level;
      break;
    default:
      break;
  }
}

void obj_rpg_unit::collide(obj_world* other) {
  if (other == this || other->getType() != OBJ_ARROW || other->owner == this || soldiers.empty())
    return;
  const float reach = getFloat(ATTR_RADIUS);
  for (rpg_soldier& s : soldiers) {
    if ((s.position - other->position).length() > reach || s.health <= 0.0f) continue;
    s.health -= rpg_damage_taken(armor, other->getInt(ATTR_ARROW_KIND), level,
                                 other->getFloat(ATTR_DAMAGE));
    hitRecoveryLeft = hitRecovery;
    other->kill();
    return;
  }
}

void obj_rpg_unit::draw() {
  mox23_render* render = asset_render();
  if (!currentModel || !render || !cam_in_front(position, asset_model_radius(currentModel))) return;
  for (const rpg_soldier& s : soldiers) {
    if (s.health <= 0.0f) continue;
    render->push_state();
    render->translate(s.position.x, s.position.y, s.position.z);
    render->rotate(s.yaw, 0, 1, 0);
    asset_model_draw(currentModel);
    render->pop_state();
  }
}

void obj_rpg_unit::drawHud() {
  mox23_text* text = core_engine ? core_engine->text : nullptr;
  if (soldiers.empty() || !text) return;
  text->draw_text(1, 1020, 50, "Soldiers:", 2);
  char line[64];
  std::snprintf(line, sizeof line, "Max HP: %i", obj_trunc(healthMax[level - 1]));
  text->draw_text(0, 1020, 70, line, 2);
  for (size_t i = 0; i < soldiers.size(); ++i) {
    std::snprintf(line, sizeof line, "#%i: %i", static_cast<int>(i),
                  obj_trunc(soldiers[i].health));
    text->draw_text(0, 1020, 90.0f + 20.0f * i, line, 2);
  }
}

void obj_rpg_unit::buildCollision() { asset_build_colmodel_animated(this, currentModel); }

void obj_rpg_unit::placeCollision() { obj_place_colmodel(colModel, position); }

const char* obj_rpg_unit::getString(int id) { return id == ATTR_NAME ? name : nullptr; }

int obj_rpg_unit::getInt(int id) {
  switch (id) {
    case ATTR_TEAM: return team;
    case ATTR_UNIT_TYPE: return unitType;
    case ATTR_ID: return unitId;
    case ATTR_LEVEL: return level;
    case ATTR_CREATETIME: return createTime;
    default: return 0;
  }
}

float obj_rpg_unit::getFloat(int id) {
  switch (id) {
    case ATTR_HEALTH: return static_cast<float>(living);
    case ATTR_RADIUS: return asset_model_radius(currentModel);
    case ATTR_YAW: return heading;
    default: return 0.0f;
  }
}

void obj_rpg_unit::setFloat(int id, float value) {
  if (obj_accepts(this, id, value)) obj_set_yaw_attr(heading, id, value);
}
