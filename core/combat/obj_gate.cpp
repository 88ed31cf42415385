#include "core/combat/obj_gate.h"

#include "core/combat/combat_values.h"
#include "core/combat/object_assets.h"
#include "core/world/obj_colmodel.h"
#include "core/world/obj_shared.h"
#include "core/world/world_draw.h"
#include "engine/mox23.h"

obj_gate::obj_gate(const char* model_name, int team_, float yaw_, float health_, float x, float y,
                   float z)
    : obj_world(Vector3(x, y, z)) {
  model = asset_model(model_name);
  asset_model_prepare(model);
  yaw = yaw_;
  team = team_;
  health = combat_accepts(this, ATTR_HEALTH, health_) ? health_ : 0.0f;
  lastTime = asset_now();
  animFirst = 0;
  animLast = asset_model_frames(model) - 1;
  // The two shapes: the last pose gives the open one, the first the closed.
  asset_model_animate(model, static_cast<float>(animLast), animLast, 0);
  buildCollision();
  openShape = colModel;
  asset_model_animate(model, 0, 1, 0);
  buildCollision();
  closedShape = colModel;
  placeCollision();
}

obj_gate::~obj_gate() {
  // The base releases the active shape.
  if (openShape != colModel) obj_colmodel_destroy(openShape);
  if (closedShape != colModel) obj_colmodel_destroy(closedShape);
}

void obj_gate::kill() {
  if (state != OBJ_ALIVE) return;
  model = nullptr;
  obj_colmodel_destroy(openShape);
  obj_colmodel_destroy(closedShape);
  colModel = nullptr;
  state = OBJ_DEAD;
}

void obj_gate::damage(float amount) {
  if (combat_accepts_damage(this, amount)) obj_statue_damage(this, health, amount);
}

void obj_gate::command(int code) {
  if (code == CMD_OPEN) {
    closed = 0;
    motion = 1;
    lastTime = asset_now();
  } else if (code == CMD_CLOSE) {
    closed = 1;
    motion = -1;
    lastTime = asset_now();
  }
}

void obj_gate::update() {
  if (motion == 0 || state == OBJ_DEAD) return;
  timeStep = asset_time_step(lastTime);
  const float f = frame + frameFraction + asset_model_fps(model) * timeStep * motion;
  frame = static_cast<int>(f);
  nextFrame = frame + 1;
  frameFraction = f - frame;
  if (motion > 0 && nextFrame > animLast) {
    colModel = openShape;
    motion = 0;
    frame = nextFrame = animLast;
    frameFraction = 0;
    asset_model_animate(model, static_cast<float>(frame), nextFrame, 0);
  } else if (motion < 0 && frame < 1) {
    colModel = closedShape;
    motion = 0;
    frame = nextFrame = 0;
    frameFraction = 0;
    asset_model_animate(model, 0, 0, 0);
  }
}

void obj_gate::draw() {
  mox23_render* render = asset_render();
  if (!colModel || !model || !render || !cam_in_front(position, asset_model_radius(model))) return;
  render->push_state();
  render->translate(position.x, position.y, position.z);
  render->rotate(yaw, 0, 1, 0);
  obj_place_colmodel_yaw(colModel, position, yaw);
  asset_model_draw_frame(model, frame, nextFrame, frameFraction);
  render->pop_state();
}

void obj_gate::buildCollision() { asset_build_colmodel_animated(this, model); }

// Both shapes stand where the gate stands, whichever is active.
void obj_gate::placeCollision() {
  obj_place_colmodel_yaw(openShape, position, yaw);
  obj_place_colmodel_yaw(closedShape, position, yaw);
  obj_place_colmodel_yaw(colModel, position, yaw);
}

int obj_gate::getInt(int id) {
  if (id == ATTR_TEAM) return team;
  if (id == ATTR_CLOSED) return closed;
  return 0;
}

float obj_gate::getFloat(int id) {
  switch (id) {
    case ATTR_HEALTH: return health;
    case ATTR_RADIUS: return asset_model_radius(model);
    case ATTR_YAW: return yaw;
    default: return 0.0f;
  }
}

void obj_gate::setFloat(int id, float value) {
  if (id == ATTR_HEALTH && combat_accepts(this, id, value)) health = value;
}
