#include "core/combat/obj_brick.h"

#include "core/combat/combat_values.h"
#include "core/combat/object_assets.h"
#include "core/world/obj_colmodel.h"
#include "core/world/obj_shared.h"
#include "core/world/world_draw.h"
#include "engine/mox23.h"

obj_brick::obj_brick(const char* model_name, float health_, float yaw_, float x, float y, float z)
    : obj_world(Vector3(x, y, z)) {
  model = asset_model(model_name);
  buildCollision();
  asset_model_prepare(model);
  yaw = yaw_;
  health = healthMax = combat_accepts(this, ATTR_HEALTH, health_) ? health_ : 0.0f;
  lastTime = asset_now();
  animLast = asset_model_frames(model) - 1;
  placeCollision();
}

void obj_brick::kill() {
  if (state == OBJ_DEAD) return;
  model = nullptr;
  obj_colmodel_destroy(colModel);
  state = OBJ_DEAD;
}

void obj_brick::damage(float amount) {
  if (health <= 0.0f || !combat_accepts_damage(this, amount)) return;
  health -= amount;
  if (health <= 0.0f) {
    state = OBJ_DYING;
    lastTime = asset_now();
  }
}

void obj_brick::update() {
  if (state != OBJ_DYING) return;
  timeStep = asset_time_step(lastTime);
  const float f = frame + frameFraction + asset_model_fps(model) * timeStep;
  frame = static_cast<int>(f);
  nextFrame = frame + 1;
  frameFraction = f - frame;
  if (nextFrame > animLast) kill();
}

void obj_brick::draw() {
  mox23_render* render = asset_render();
  if (!colModel || !model || !render || !cam_in_front(position, asset_model_radius(model))) return;
  render->push_state();
  render->translate(position.x, position.y, position.z);
  render->rotate(yaw, 0, 1, 0);
  obj_place_colmodel_yaw(colModel, position, yaw);
  asset_model_draw_frame(model, frame, nextFrame, frameFraction);
  render->pop_state();
}

void obj_brick::buildCollision() { obj_build_colmodel(this, model); }

void obj_brick::placeCollision() { obj_place_colmodel_yaw(colModel, position, yaw); }

float obj_brick::getFloat(int id) {
  switch (id) {
    case ATTR_HEALTH: return health;
    case ATTR_SPEED: return speed;
    case ATTR_HEALTH_MAX: return healthMax;
    case ATTR_RADIUS: return asset_model_radius(model);
    case ATTR_YAW: return yaw;
    default: return 0.0f;
  }
}

void obj_brick::setFloat(int id, float value) {
  if (!combat_accepts(this, id, value)) return;
  if (id == ATTR_SPEED) speed = value;
  obj_set_yaw_attr(yaw, id, value);
}
