#include "core/combat/combat_values.h"
#include "core/combat/obj_npc.h"

#include <cmath>
#include <cstdlib>

#include "common/text_utils.h"
#include "core/combat/combat_values.h"
#include "core/combat/object_assets.h"
#include "core/free_camera.h"
#include "core/world/obj_colmodel.h"
#include "core/world/obj_shared.h"
#include "core/world/world_draw.h"
#include "engine/mox23.h"

namespace {

constexpr float kDegrees = 57.29578f;
constexpr int kWalkFirst = 0, kWalkLast = 8;
constexpr int kDeathFirst = 25, kDeathLast = 29;
constexpr float kRemoveHealth = -1000.0f;

}  // namespace

obj_npc::obj_npc(const char* file, float x, float y, float z) : obj_world(Vector3(x, y, z)) {
  char path[255];
  asset_data_path(path, "npc", file);
  char model_name[255] = {};
  asset_read_data(path, [&](const parsed_line& line) {
    const char* value = line.arg[0];
    if (str_equal_nocase(line.name, "name"))
      str_copy_pad(value, name, sizeof name);
    else if (str_equal_nocase(line.name, "model"))
      str_copy_pad(value, model_name, sizeof model_name);
    else if (str_equal_nocase(line.name, "speed"))
      speed = combat_file_real(path, line, 0, speed);
    else if (str_equal_nocase(line.name, "head"))
      head.y = combat_file_real(path, line, 0, head.y);
    else if (str_equal_nocase(line.name, "health"))
      health = combat_file_real(path, line, 0, health);
  });
  model = asset_model(model_name);
  buildCollision();
  asset_model_prepare(model);
  asset_model_animate(model, 0, 1, 0);
  animFirst = 0;
  animLast = asset_model_frames(model) - 1;
  setAnimation(kWalkFirst, kWalkLast);
  frameFraction = 0;
  currentSpeed = speed;
  direction = Vector3(0, 0, 1);
  lastTime = asset_now();
  placeCollision();
}

void obj_npc::kill() {
  if (state == OBJ_DEAD) return;
  model = nullptr;  // the model table keeps it
  obj_colmodel_destroy(colModel);
  state = OBJ_DEAD;
}

void obj_npc::damage(float amount) {
  if (state == OBJ_DEAD) return;  // a dead NPC does not rise again as a dying one
  if (!combat_accepts_damage(this, amount)) return;
  health -= amount;
  if (health <= 0.0f) {
    state = OBJ_DYING;
    currentSpeed = 0;
    setAnimation(kDeathFirst, kDeathLast);
  }
  if (health <= kRemoveHealth) {
    if (obj_world* rider = attached) {
      if (rider->next) rider->next->kill();
      rider->kill();
    }
    state = OBJ_DEAD;
  }
}

void obj_npc::draw() {
  mox23_render* render = asset_render();
  if (!colModel || !model || !render) return;
  render->push_state();
  render->translate(position.x, position.y, position.z);
  render->rotate(yaw, 0, 1, 0);
  // The collision model follows the NPC every frame.
  obj_place_colmodel_yaw(colModel, position, yaw);
  if (cam_in_front(position, asset_model_radius(model)))
    asset_model_draw_frame(model, frame, nextFrame, frameFraction);
  render->pop_state();
}

void obj_npc::buildCollision() { obj_build_colmodel(this, model); }

void obj_npc::placeCollision() { obj_place_colmodel_yaw(colModel, position, yaw); }

void obj_npc::update() {
  timeStep = asset_time_step(lastTime);
  const float f = frame + frameFraction + asset_model_fps(model) * timeStep;
  frame = static_cast<int>(f);
  nextFrame = frame + 1;
  frameFraction = f - frame;
  if (nextFrame > animLast || frame < animFirst) {
    frame = animFirst;
    nextFrame = animFirst + 1;
  }
  position += direction * (currentSpeed * timeStep);
  yaw = std::atan2(direction.x, direction.z) * kDegrees;
}

void obj_npc::setView(void* camera) {
  if (!camera) {
    if (view) view->eye_offset = view->eye_offset_copy;
    currentSpeed = speed;
    view = nullptr;
    return;
  }
  view = static_cast<free_camera*>(camera);
  view->pitch = 0;
  view->eye_offset = head;
  view->position = position;
}

void obj_npc::move(float x) { currentSpeed = x * speed; }

void obj_npc::turn(float x) {
  const float t = timeStep * 0.5f * x;
  const float c = std::cos(t), s = std::sin(t);
  direction = Vector3(direction.x * c - direction.z * s, 0, direction.x * s + direction.z * c);
  if (direction.length() > 0.00001f) yaw = std::atan2(direction.x, direction.z) * kDegrees;
}

void obj_npc::collide(obj_world* other) {
  if (other == this || other->getType() != OBJ_VEHICLE || !colModel || !other->colModel) return;
  if (!obj_colmodel_collides(colModel, other->colModel)) return;
  const float other_speed = other->getFloat(ATTR_SPEED);
  damage(std::fabs(currentSpeed) + std::fabs(other_speed));
  position += other->direction * other_speed + direction * currentSpeed;
}

const char* obj_npc::getString(int id) { return id == ATTR_NAME ? name : nullptr; }

float obj_npc::getFloat(int id) {
  if (id == ATTR_RADIUS) return asset_model_radius(model);
  // Answered so that walkers stand on a living NPC only, as they ask.
  if (id == ATTR_HEALTH) return health;
  if (id == ATTR_YAW) return yaw;  // what turns its model for those standing on it
  return 0.0f;
}
