#include "core/world/obj_props.h"

#include <cmath>

#include "core/core_globals.h"
#include "core/world/obj_colmodel.h"
#include "core/world/obj_kit.h"
#include "core/world/obj_shared.h"
#include "core/world/scenery_model.h"
#include "core/world/scenery_support.h"
#include "core/world/world_draw.h"
#include "modellib/modellib.h"

// ----- obj_prop

obj_prop::obj_prop(float heading, Vector3 at) : obj_world(at), yaw(heading) {}

Model* obj_prop::required_model(const char* name) {
  Model* found = scenery_find_model(name);
  if (!found) scenery_fail("Model not loaded", name ? name : "");
  return found;
}

bool obj_prop::in_view() const { return model && cam_in_front(position, model->bound_radius); }

float obj_prop::getFloat(int id) {
  if (id == ATTR_RADIUS) return scenery_model_radius(model);
  if (id == ATTR_YAW) return yaw;
  return 0.0f;
}

// ----- obj_animated_prop

void obj_animated_prop::advance_frames() {
  dt = scenery_time_step(lastTime);
  if (!model) return;
  float x = static_cast<float>(currentFrame) + frameFraction + model->fps * dt;
  if (!std::isfinite(x) || std::fabs(x) > 1e9f) x = 0.0f;  // a clock jump or a broken fps
  currentFrame = static_cast<int>(std::trunc(x));
  nextFrame = currentFrame + 1;
  frameFraction = x - static_cast<float>(currentFrame);
}

void obj_animated_prop::draw_posed(Model* extra_model) {
  mox23_render* render = scenery_render();
  if (!colModel || !render || !in_view()) return;
  render->push_state();
  render->translate(position.x, position.y, position.z);
  render->rotate(yaw, 0, 1, 0);
  model->drawFrame(currentFrame, nextFrame, frameFraction);
  if (extra_model) extra_model->draw();
  render->pop_state();
}

// ----- obj_plane

obj_plane::obj_plane(const char* model_name, float heading, Vector3 at) : obj_prop(heading, at) {
  model = scenery_find_model(model_name);
}

void obj_plane::kill() {
  if (state != OBJ_ALIVE) return;
  model = nullptr;
  state = OBJ_DEAD;
}

void obj_plane::draw() {
  mox23_render* render = scenery_render();
  if (!render || !in_view()) return;
  render->push_state();
  render->translate(position.x, position.y, position.z);
  render->rotate(yaw, 0, 1, 0);
  model->draw();
  render->pop_state();
}

void obj_plane::setFloat(int id, float value) { obj_set_yaw_attr(yaw, id, value); }

// ----- obj_house

obj_house::obj_house(const char* model_name, const char* extra_name, float hp, float heading, Vector3 at)
    : obj_animated_prop(heading, at) {
  extra = scenery_find_model(extra_name);
  model = required_model(model_name);
  buildCollision();
  model->prepare();
  health = maxHealth = hp;
  lastTime = core_clock_now();
  currentFrame = 0;
  nextFrame = 1;
  frameFraction = 0;
  animLast = model->totalFrames - 1;
  placeCollision();
}

void obj_house::kill() {
  if (state == OBJ_DEAD) return;
  model = extra = nullptr;
  obj_colmodel_destroy(colModel);
  state = OBJ_DEAD;
}

// Each hit while collapsing restarts the animation clock.
void obj_house::damage(float amount) {
  if (state == OBJ_DEAD) return;
  health -= amount;
  if (health <= 0.0f) {
    state = OBJ_DYING;
    lastTime = core_clock_now();
    extra = nullptr;
  }
}

void obj_house::draw() { draw_posed(extra); }

void obj_house::buildCollision() {
  obj_colmodel_destroy(colModel);
  obj_build_colmodel(this, model);
}

void obj_house::placeCollision() { obj_place_colmodel_yaw(colModel, position, yaw); }

// The heightmap puts a house on the ground in the collision pass; its
// collision model follows here, whether or not it is drawn.
void obj_house::update() {
  if (state == OBJ_ALIVE) placeCollision();
  if (state != OBJ_DYING) return;
  advance_frames();
  if (nextFrame > animLast) kill();
}

float obj_house::getFloat(int id) {
  if (id == ATTR_HEALTH) return health;
  if (id == ATTR_HEALTH_MAX) return maxHealth;
  return obj_prop::getFloat(id);
}

// ----- obj_statue

obj_statue::obj_statue(const char* model_name, float heading, float hp, Vector3 at)
    : obj_animated_prop(heading, at) {
  model = required_model(model_name);
  model->prepare();
  model->animate(0.0f, 1, 0);  // the pose at time 0, which the collision model takes
  buildCollision();
  health = hp;
  lastTime = core_clock_now();
  animFirst = 0;
  animLast = model->totalFrames - 1;
  currentFrame = 0;
  nextFrame = 1;
  frameFraction = 0;
  placeCollision();
}

void obj_statue::kill() {
  if (state != OBJ_ALIVE) return;
  model = nullptr;
  obj_colmodel_destroy(colModel);
  state = OBJ_DEAD;
}

void obj_statue::damage(float amount) { obj_statue_damage(this, health, amount); }

void obj_statue::draw() {
  mox23_render* render = scenery_render();
  if (!render || !in_view()) return;
  render->push_state();
  render->translate(position.x, position.y, position.z);
  render->rotate(yaw, 0, 1, 0);
  model->drawFrame(currentFrame, nextFrame, frameFraction);
  render->pop_state();
}

void obj_statue::buildCollision() {
  obj_colmodel_destroy(colModel);
  scenery_build_colmodel(this, model, 1.0f, true);
}

void obj_statue::placeCollision() { obj_place_colmodel_yaw(colModel, position, yaw); }

// The loop runs over the whole animation; animFirst is only kept.
void obj_statue::update() {
  advance_frames();
  if (nextFrame > animLast) {
    currentFrame = 0;
    nextFrame = 1;
  }
}

int obj_statue::getInt(int id) {
  if (id == ATTR_ANIM_FIRST) return animFirst;
  if (id == ATTR_ANIM_LAST) return animLast;
  return 0;
}

void obj_statue::setInt(int id, intptr_t value) {
  if (id == ATTR_ANIM_FIRST) animFirst = static_cast<int>(value);
  if (id == ATTR_ANIM_LAST) animLast = static_cast<int>(value);
}

float obj_statue::getFloat(int id) {
  if (id == ATTR_HEALTH) return health;
  return obj_prop::getFloat(id);
}

void obj_statue::setFloat(int id, float value) {
  if (id == ATTR_HEALTH) health = value;
  obj_set_yaw_attr(yaw, id, value);
  if (id == ATTR_YAW) placeCollision();
}

// ----- obj_decor and obj_static

obj_decor::obj_decor(const char* model_name, float heading, Vector3 at) : obj_animated_prop(heading, at) {
  model = required_model(model_name);
  buildCollision();
  model->prepare();
  lastTime = core_clock_now();
  currentFrame = 0;
  nextFrame = 1;
  frameFraction = 0;
  animLast = model->totalFrames - 1;
  placeCollision();
}

// Decor and static scenery keep the pose between frames 0 and 1: their
// frames would only move on once they are no longer alive.
void obj_decor::kill() {
  if (state == OBJ_DEAD) return;
  model = nullptr;
  obj_colmodel_destroy(colModel);
  state = OBJ_DEAD;
}

void obj_decor::draw() { draw_posed(nullptr); }

void obj_decor::buildCollision() {
  obj_colmodel_destroy(colModel);
  scenery_build_colmodel(this, model, 1.0f, false);
}

void obj_decor::placeCollision() { obj_place_colmodel_yaw(colModel, position, yaw); }

int obj_decor::getInt(int id) { return id == ATTR_TRANSPARENT ? 1 : 0; }

void obj_decor::setFloat(int id, float value) {
  obj_set_yaw_attr(yaw, id, value);
  if (id == ATTR_YAW) placeCollision();
}
