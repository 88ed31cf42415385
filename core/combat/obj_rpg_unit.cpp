/*
 * A squad keeps its soldiers in a vector filled from the file. num_soldiers sizes it, and the
 * later health and pos lines fill it, so they must follow it. Each update counts down cooldowns,
 * re-plans towards the target in attack mode, lets act shoot and walk the soldiers, then heals and
 * counts the living unless a hit pause runs. plan sets each goal from the destination held in
 * direction plus the soldier's offset turned by the heading; halt stops the soldiers where they
 * stand. A squad with no living soldier kills itself.
 */
#include "core/combat/obj_rpg_unit.h"

#include <cmath>
#include <cstdio>

#include "common/text_utils.h"
#include "core/core_globals.h"
#include "core/world/model_triangles.h"
#include "core/world/obj_colmodel.h"
#include "core/world/obj_pose.h"
#include "core/world/world_draw.h"
#include "engine/mox23.h"

namespace {

constexpr float kDegrees = 57.29578f;

Vector3 normalized(Vector3 v) {
  v.normalize();
  return v;
}

// "num_soldiers n": n new soldiers, at most kMaxSoldiers.
void read_soldier_count(obj_rpg_unit& u, const char* path, const parsed_line& line) {
  // The count is limited to kMaxSoldiers. Assigning fresh soldiers drops any read before, so a
  // second num_soldiers line resets the health and places set so far.
  u.soldier_count = obj_file_count(path, "num_soldiers", str_to_int(line.arg[0]), kMaxSoldiers);
  u.soldiers.assign(u.soldier_count, rpg_soldier{});
}

// "health h1 h2 h3" also gives every soldier so far the level-1 health.
void read_soldier_health(obj_rpg_unit& u, const char*, const parsed_line&) {
  // Only soldiers that already exist when this line is read get the health.
  for (rpg_soldier& s : u.soldiers) s.health = u.health_max[0];
}

// "pos i x z": soldier i's place in the formation.
void read_soldier_place(obj_rpg_unit& u, const char* path, const parsed_line& line) {
  const int i = str_to_int(line.arg[0]);
  // An index outside 0..soldier_count-1 is reported and skipped, so that soldier keeps a zero
  // offset.
  if (i < 0 || i >= u.soldier_count) {
    core_output("^1%s: no soldier %d for its place", path, i);
    return;
  }
  rpg_soldier& s = u.soldiers[i];
  s.offset = Vector3(obj_file_real(path, line, 1, 0.0f), 0, obj_file_real(path, line, 2, 0.0f));
  s.position = u.position + s.offset;
}

const obj_fields<obj_rpg_unit> kFields(
    rpg_stat_rows<obj_rpg_unit>(),
    {
        {.key = "num_soldiers", .value = obj_reader<obj_rpg_unit>{read_soldier_count}},
        {.key = "health", .value = obj_reader<obj_rpg_unit>{read_soldier_health}},
        {.key = "pos", .value = obj_reader<obj_rpg_unit>{read_soldier_place}},
        {.key = "speed", .value = &obj_rpg_unit::speed},
        {.key = "unit_type", .attr = ATTR_UNIT_TYPE, .value = &obj_rpg_unit::unit_type},
        {.key = "unit_id", .attr = ATTR_ID, .value = &obj_rpg_unit::unit_id},
        {.key = "createtime", .attr = ATTR_CREATETIME, .value = &obj_rpg_unit::create_time},
        {.attr = ATTR_TEAM, .value = &obj_rpg_unit::team},
        // While a hit pause runs nobody is counted.
        {.attr = ATTR_HEALTH, .value = obj_computed<obj_rpg_unit>{[](obj_rpg_unit& u) { return float(u.living); }}},
        {.attr = ATTR_YAW, .value = &obj_rpg_unit::heading, .settable = true},
    },
    obj_setters::finite);

}  // namespace

obj_rpg_unit::obj_rpg_unit(const char* file, int team_, float x, float y, float z)
    : obj_world(Vector3(x, y, z)) {
  kFields.read(*this, "rpg_units", file, "", "squad file", obj_missing::quiet);
  rpg_prepare_models();
  team = team_;
  heading = 0;
  mode = 0;
  for (rpg_soldier& s : soldiers) {
    // A turn of 0 leaves the offset as read, so each soldier starts at the squad position plus its
    // offset.
    s.position = position + vec_rotate_y(s.offset, 0);
    s.yaw = 0;
    s.attack_cooldown = 0;
  }
  level = 1;
  hit_recovery_left = 0;
  living = soldier_count;
  buildCollision();
  placeCollision();
  last_time = obj_now();
}

void obj_rpg_unit::kill() {
  if (state == OBJ_DEAD) return;
  current_model = nullptr;
  for (Model*& model : models) model = nullptr;
  soldiers.clear();
  // Freeing the storage leaves an empty squad, which draw, drawHud and collide then skip over.
  soldiers.shrink_to_fit();
  obj_colmodel_destroy(colModel);
  state = OBJ_DEAD;
}

void obj_rpg_unit::plan() {
  if (soldiers.empty()) return;
  // direction holds a destination point, not a direction. CMD_MOVE needs the controller to have
  // written it, and attack mode writes the target's position into it.
  const Vector3 destination = direction;
  heading_vector = normalized(destination - soldiers[0].position);
  const float radians = std::atan2(heading_vector.x, heading_vector.z);
  for (rpg_soldier& s : soldiers) {
    // The heading runs from soldier 0 to the destination. Every offset is turned by that angle, so
    // the formation is laid out relative to the way the squad walks.
    s.goal = destination + vec_rotate_y(s.offset, -radians);
    s.direction = normalized(s.goal - s.position);
    s.yaw = std::atan2(s.direction.x, s.direction.z) * kDegrees;
  }
  // A heading vector of (0,0,1) gives 0 degrees, and (1,0,0) gives 90.
  heading = radians * kDegrees;
}

void obj_rpg_unit::halt() {
  // The heading comes from the last walking vector before that vector is zeroed. If the vector is
  // already zero, atan2(0,0) gives 0.
  heading = std::atan2(heading_vector.x, heading_vector.z) * kDegrees;
  heading_vector = Vector3();
  for (rpg_soldier& s : soldiers) {
    s.goal = s.position;
    s.direction = Vector3();
    s.yaw = heading;
  }
}

void obj_rpg_unit::volley() {
  const float top = obj_model_top(current_model);
  for (rpg_soldier& s : soldiers) {
    // Cooldowns count in ms. A living soldier whose cooldown is below 1 fires and restarts its
    // cooldown.
    if (s.attack_cooldown >= 1 || s.health <= 0.0f) continue;
    s.attack_cooldown = attack_delay;
    // attached must be set here; act calls volley only inside its target check.
    rpg_shoot(this, Vector3(s.position.x, top, s.position.z), attached->position);
  }
}

void obj_rpg_unit::act() {
  if (obj_world* target = attached) {
    const float d = (position - target->position).length();
    // The squad stops to shoot only if three things hold: the target is within its radius plus
    // missile_range, this level deals damage, and damage_type is 1. Otherwise it keeps walking.
    if (getFloat(ATTR_RADIUS) + missile_range >= d && damage_max[level - 1] > 0.0f && damage_type == 1) {
      halt();
      volley();
      // Once the target's health is not above 0, NaN included, the squad drops the target and goes
      // idle.
      if (!(target->getFloat(ATTR_HEALTH) > 0.0f)) {
        attached = nullptr;
        mode = 0;
      }
    }
  } else {
    // Walking below does not depend on mode, so a squad moved by CMD_MOVE still reaches its goals
    // after this resets the mode.
    mode = 0;
  }
  for (rpg_soldier& s : soldiers) {
    s.position += s.direction * (speed * time_step);
    // A soldier stops once it has passed its goal, because the vector to the goal then points
    // against its walking direction. With the goal 10 ahead and a step of 12, it ends 2 beyond and
    // the dot is -2, so it stops there. A zero direction gives a dot of 0, so the soldier stays
    // standing.
    if ((s.goal - s.position).dot(s.direction) < 0.0f) {
      s.direction = Vector3();
      s.yaw = heading;
    }
  }
  // The squad's position follows soldier 0, whether that soldier is alive or not.
  if (!soldiers.empty()) position = soldiers[0].position;
}

void obj_rpg_unit::update() {
  if (state == OBJ_DEAD) return;
  time_step = obj_time_step(last_time);
  const int ms = obj_step_ms(time_step);
  for (rpg_soldier& s : soldiers)
    if (s.health > 0.0f && s.attack_cooldown > 0) s.attack_cooldown -= ms;
  // In attack mode the squad re-plans every update towards the target's current position.
  if (mode == 2 && attached) {
    direction = attached->position;
    plan();
  }
  act();
  if (hit_recovery_left > 0) hit_recovery_left -= ms;
  living = 0;
  // During the pause after a hit nobody is counted and nobody heals.
  if (hit_recovery_left > 0) return;
  hit_recovery_left = 0;
  for (rpg_soldier& s : soldiers) {
    if (s.health <= 0.0f) continue;
    s.health += replenish_life * time_step;
    if (s.health > rpg_health_max()) s.health = rpg_health_max();
    ++living;
  }
  // A squad whose last soldier falls during a hit pause is killed only after the pause ends.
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
      // Halting writes the squad's position as the destination, replacing the one given for the
      // last move.
      direction = position;
      halt();
      break;
    case CMD_ATTACK:
      // attached must already point to an object of another team; otherwise the mode is unchanged.
      if (attached && attached->getInt(ATTR_TEAM) != team) mode = 2;
      break;
    case CMD_UPGRADE:
      if (level >= kRpgLevels) break;
      current_model = models[level];
      for (rpg_soldier& s : soldiers)
        if (s.health == health_max[level - 1]) s.health = health_max[level];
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
    // Each arrow hurts at most the first living soldier within the squad's radius of it, then
    // dies. The hit starts the recovery pause for the whole squad.
    if ((s.position - other->position).length() > reach || s.health <= 0.0f) continue;
    s.health -= rpg_damage_taken(other->getInt(ATTR_ARROW_KIND), other->getFloat(ATTR_DAMAGE));
    hit_recovery_left = hit_recovery;
    other->kill();
    return;
  }
}

void obj_rpg_unit::draw() {
  // One visibility test is made for the whole squad, at its position, and dead soldiers are not
  // drawn.
  if (!current_model || !cam_in_front(position, obj_model_radius(current_model))) return;
  for (const rpg_soldier& s : soldiers)
    if (s.health > 0.0f) obj_pose(s.position).yaw(s.yaw).whole(current_model).draw();
}

void obj_rpg_unit::drawHud() {
  mox23_text* text = obj_text();
  if (soldiers.empty() || !text) return;
  text->draw_text(1, 1020, 50, "Soldiers:", 2);
  rpg_draw_health_max(70);
  char line[64];
  for (size_t i = 0; i < soldiers.size(); ++i) {
    std::snprintf(line, sizeof line, "#%i: %i", static_cast<int>(i), obj_trunc(soldiers[i].health));
    // Rows go down 20 units per soldier, starting from 90.
    text->draw_text(0, 1020, 90.0f + 20.0f * i, line, 2);
  }
}

void obj_rpg_unit::buildCollision() { obj_build_colmodel(this, current_model, model_pose::animated); }

void obj_rpg_unit::placeCollision() { obj_pose(position).place(colModel); }

const char* obj_rpg_unit::getString(int id) { return kFields.get_string(*this, id); }
int obj_rpg_unit::getInt(int id) { return kFields.get_int(*this, id); }
float obj_rpg_unit::getFloat(int id) { return kFields.get_float(*this, id); }
void obj_rpg_unit::setFloat(int id, float value) { kFields.set_float(*this, id, value); }
