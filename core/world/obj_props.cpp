/*
 * Implements the prop classes: planes, houses, statues, and decor or static scenery, each a model
 * placed with a heading. Each class reads and writes its attributes through its own field table in
 * the anonymous namespace, and getFloat, setFloat and getInt simply forward to that table. A
 * settable flag or a setter decides which attributes may be written. Animated props share
 * advance_frames, which steps the frame pair from the time since lastTime, and draw_posed.
 * Constructors fetch the model, build the collision model, and call placeCollision last, so the
 * collision model starts at the prop's position and heading. kill drops the model, and every class
 * but the plane also destroys its collision model.
 */
#include "core/world/obj_props.h"

#include <cmath>

#include "core/world/model_triangles.h"
#include "core/world/obj_colmodel.h"
#include "core/world/obj_fields.h"
#include "core/world/obj_pose.h"
#include "core/world/world_draw.h"
#include "modellib/modellib.h"

namespace {

// Computed ATTR_RADIUS for any prop. It is read through obj_model_radius on every get, so it
// follows whatever the model pointer currently holds.
template <class T>
float radius_of(T& prop) {
  return obj_model_radius(prop.model);
}

// A new heading moves the collision model with it.
template <class T>
void turn_to(T& prop, float yaw) {
  prop.yaw = yaw;
  // Placement must follow the yaw write; in the reverse order the collision model would keep the
  // old heading.
  prop.placeCollision();
}

// The plane's yaw is written straight into the field without turn_to, so no collision model is
// moved.
const obj_fields<obj_plane> kPlaneFields{
    {.attr = ATTR_RADIUS, .value = obj_computed<obj_plane>{radius_of<obj_plane>}},
    {.attr = ATTR_YAW, .value = &obj_plane::yaw, .settable = true},
};

// No entry here is settable or has a setter, and obj_house declares no setFloat.
const obj_fields<obj_house> kHouseFields{
    {.attr = ATTR_HEALTH, .value = &obj_house::health},
    {.attr = ATTR_HEALTH_MAX, .value = &obj_house::maxHealth},
    {.attr = ATTR_RADIUS, .value = obj_computed<obj_house>{radius_of<obj_house>}},
    {.attr = ATTR_YAW, .value = &obj_house::yaw},
};

// The loop runs over the whole animation: the first frame is only kept.
const obj_fields<obj_statue> kStatueFields{
    {.attr = ATTR_ANIM_FIRST, .value = &obj_statue::animFirst, .settable = true},
    {.attr = ATTR_ANIM_LAST, .value = &obj_statue::animLast, .settable = true},
    {.attr = ATTR_HEALTH, .value = &obj_statue::health, .settable = true},
    {.attr = ATTR_RADIUS, .value = obj_computed<obj_statue>{radius_of<obj_statue>}},
    {.attr = ATTR_YAW, .value = &obj_statue::yaw, .setter = turn_to<obj_statue>},
};

// Decor is drawn in the alpha-tested pass, static scenery in the opaque one.
const obj_fields<obj_decor> kDecorFields{
    {.attr = ATTR_TRANSPARENT, .value = obj_computed_int<obj_decor>{[](obj_decor&) { return 1; }}},
    {.attr = ATTR_RADIUS, .value = obj_computed<obj_decor>{radius_of<obj_decor>}},
    {.attr = ATTR_YAW, .value = &obj_decor::yaw, .setter = turn_to<obj_decor>},
};

}  // namespace

// ----- obj_prop

obj_prop::obj_prop(float heading, Vector3 at) : obj_world(at), yaw(heading) {}

// Without a model this is false, so a plane whose model is missing or dropped by kill is never
// drawn. Otherwise the camera test uses the model's bounding radius around position.
bool obj_prop::in_view() const { return model && cam_in_front(position, model->bound_radius); }

// ----- obj_animated_prop

void obj_animated_prop::advance_frames() {
  // The clock is stepped before the model check, so lastTime keeps moving even without a model.
  // The frame step is fps times the scaled seconds: for example, 20 fps over a dt of 0.05 gives
  // one frame.
  dt = obj_time_step(lastTime);
  if (!model) return;
  obj_advance_frames(currentFrame, nextFrame, frameFraction, model->fps * dt);
}

void obj_animated_prop::draw_posed(Model* extra_model) {
  // Nothing is drawn without a collision model, or when the prop is out of view.
  if (!colModel || !in_view()) return;
  obj_pose(position).yaw(yaw).frames(model, currentFrame, nextFrame, frameFraction).with(extra_model).draw();
}

// ----- obj_plane

obj_plane::obj_plane(const char* model_name, float heading, Vector3 at) : obj_prop(heading, at) {
  // The plane may be left without a model here, and in_view then keeps it undrawn.
  model = obj_find_model(model_name);
}

void obj_plane::kill() {
  // Only a living plane is killed. Its model pointer is dropped, and there is no collision model
  // to destroy.
  if (state != OBJ_ALIVE) return;
  model = nullptr;
  state = OBJ_DEAD;
}

void obj_plane::draw() {
  if (in_view()) obj_pose(position).yaw(yaw).whole(model).draw();
}

float obj_plane::getFloat(int id) { return kPlaneFields.get_float(*this, id); }
void obj_plane::setFloat(int id, float value) { kPlaneFields.set_float(*this, id, value); }

// ----- obj_house

obj_house::obj_house(const char* model_name, const char* extra_name, float hp, float heading, Vector3 at)
    : obj_animated_prop(heading, at) {
  // extra may stay null; draw_posed passes it on, and then only the main model is drawn.
  extra = obj_find_model(extra_name);
  model = obj_need_model(model_name);
  // The collision model is built from the model's rest triangles before prepare, and placed only
  // at the end, once position and yaw are final.
  buildCollision();
  model->prepare();
  health = maxHealth = hp;
  lastTime = obj_now();
  currentFrame = 0;
  nextFrame = 1;
  frameFraction = 0;
  // This is the last frame index: with 10 frames, animLast is 9, and update kills the house once
  // nextFrame passes 9.
  animLast = model->totalFrames - 1;
  placeCollision();
}

void obj_house::kill() {
  // A dying house can still be killed, which is how update ends the collapse.
  if (state == OBJ_DEAD) return;
  model = extra = nullptr;
  obj_colmodel_destroy(colModel);
  state = OBJ_DEAD;
}

// Each hit while collapsing restarts the animation clock.
void obj_house::damage(float amount) {
  if (state == OBJ_DEAD) return;
  health -= amount;
  // Zero health counts as destroyed: a house with 50 health hit for 50 starts to collapse.
  // Dropping extra stops the intact-building model from being drawn during the collapse.
  if (health <= 0.0f) {
    state = OBJ_DYING;
    lastTime = obj_now();
    extra = nullptr;
  }
}

void obj_house::draw() { draw_posed(extra); }

void obj_house::buildCollision() {
  obj_colmodel_destroy(colModel);
  obj_build_colmodel(this, model);
}

void obj_house::placeCollision() { obj_pose(position).yaw(yaw).place(colModel); }

// The heightmap puts a house on the ground in the collision pass; its
// collision model follows here, whether or not it is drawn.
void obj_house::update() {
  if (state == OBJ_ALIVE) placeCollision();
  // Only a collapsing house animates; a living one stays at its first pose.
  if (state != OBJ_DYING) return;
  advance_frames();
  if (nextFrame > animLast) kill();
}

float obj_house::getFloat(int id) { return kHouseFields.get_float(*this, id); }

// ----- obj_statue

obj_statue::obj_statue(const char* model_name, float heading, float hp, Vector3 at)
    : obj_animated_prop(heading, at) {
  model = obj_need_model(model_name);
  model->prepare();
  model->animate(0.0f, 1, 0);  // the pose at time 0, which the collision model takes
  // The collision model is built after animate, so its triangles come from the animated vertex
  // positions at time 0.
  buildCollision();
  health = hp;
  lastTime = obj_now();
  animFirst = 0;
  animLast = model->totalFrames - 1;
  currentFrame = 0;
  nextFrame = 1;
  frameFraction = 0;
  placeCollision();
}

void obj_statue::kill() {
  // Unlike the house and decor, only a living statue can be killed.
  if (state != OBJ_ALIVE) return;
  model = nullptr;
  obj_colmodel_destroy(colModel);
  state = OBJ_DEAD;
}

void obj_statue::damage(float amount) { obj_statue_damage(this, health, amount); }

void obj_statue::draw() {
  if (in_view()) obj_pose(position).yaw(yaw).frames(model, currentFrame, nextFrame, frameFraction).draw();
}

void obj_statue::buildCollision() {
  obj_colmodel_destroy(colModel);
  obj_build_colmodel(this, model, model_pose::animated);
}

void obj_statue::placeCollision() { obj_pose(position).yaw(yaw).place(colModel); }

// The loop runs over the whole animation; animFirst is only kept.
void obj_statue::update() {
  advance_frames();
  // With 8 frames, animLast is 7: once nextFrame reaches 8, the pair goes back to 0 and 1, while
  // frameFraction is kept.
  if (nextFrame > animLast) {
    currentFrame = 0;
    nextFrame = 1;
  }
}

int obj_statue::getInt(int id) { return kStatueFields.get_int(*this, id); }
void obj_statue::setInt(int id, intptr_t value) { kStatueFields.set_int(*this, id, value); }
float obj_statue::getFloat(int id) { return kStatueFields.get_float(*this, id); }
void obj_statue::setFloat(int id, float value) { kStatueFields.set_float(*this, id, value); }

// ----- obj_decor and obj_static

obj_decor::obj_decor(const char* model_name, float heading, Vector3 at) : obj_animated_prop(heading, at) {
  model = obj_need_model(model_name);
  buildCollision();
  model->prepare();
  lastTime = obj_now();
  currentFrame = 0;
  nextFrame = 1;
  frameFraction = 0;
  animLast = model->totalFrames - 1;
  placeCollision();
}

// Decor and static scenery keep the pose between frames 0 and 1: their
// frames would only move on once they are no longer alive.
void obj_decor::kill() {
  // A dead decor is left alone; any other state is killed.
  if (state == OBJ_DEAD) return;
  model = nullptr;
  obj_colmodel_destroy(colModel);
  state = OBJ_DEAD;
}

void obj_decor::draw() { draw_posed(nullptr); }

void obj_decor::buildCollision() {
  obj_colmodel_destroy(colModel);
  obj_build_colmodel(this, model);
}

void obj_decor::placeCollision() { obj_pose(position).yaw(yaw).place(colModel); }

// ATTR_TRANSPARENT reads as 1 here; obj_static overrides getInt to return 0.
int obj_decor::getInt(int id) { return kDecorFields.get_int(*this, id); }
float obj_decor::getFloat(int id) { return kDecorFields.get_float(*this, id); }
void obj_decor::setFloat(int id, float value) { kDecorFields.set_float(*this, id, value); }
