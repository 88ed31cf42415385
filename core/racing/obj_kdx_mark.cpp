#include "core/racing/obj_kdx_mark.h"

#include <cmath>

#include "core/core_globals.h"
#include "core/racing/racing_clock.h"
#include "core/world/coll_placement.h"
#include "core/world/model_triangles.h"
#include "core/world/obj_colmodel.h"
#include "core/world/obj_fields.h"
#include "core/world/world_draw.h"
#include "modellib/modellib.h"

namespace {

const obj_fields<obj_kdx_mark> kFields{
    {.attr = ATTR_FALLEN, .value = &obj_kdx_mark::fallen},
    {.attr = ATTR_HIT, .value = &obj_kdx_mark::hit},
    {.attr = ATTR_SPEED, .value = &obj_kdx_mark::speed, .settable = true},
    {.attr = ATTR_RADIUS, .value = obj_computed<obj_kdx_mark>{[](obj_kdx_mark& m) { return obj_model_radius(m.model); }}},
    // A new heading moves the collision model with it.
    {.attr = ATTR_YAW, .value = &obj_kdx_mark::yaw, .setter = [](obj_kdx_mark& m, float v) {
       m.yaw = v;
       m.kdx_mark_place_colmodel();
     }},
    {.attr = ATTR_MASS, .value = &obj_kdx_mark::mass, .settable = true},
};

}  // namespace

obj_kdx_mark::obj_kdx_mark(const char* model_name, float mass_,
                                                                 float yaw_, float x, float y, float z)
    : obj_world(Vector3(x, y, z)) {
  paused = 0;
  model = obj_find_model(model_name);
  if (!model) core_output("^3Warning! model %s of a track mark not loaded.", model_name ? model_name : "");
  obj_build_colmodel(this, model);

  start_position = Vector3(x, y, z);
  start_yaw = yaw_;
  speed = 0;
  direction = Vector3();
  blocked = fallen = hit = 0;
  tilt = 0;
  max_tilt = 100;
  yaw = yaw_;
  time_last = obj_now();

  float half_width = 0, height = 0;
  if (model) {
    half_width = (std::fabs(model->min.x) + std::fabs(model->max.x)) * 0.5f;
    height = std::fabs(model->min.y) + std::fabs(model->max.y);
  }
  tilt_pivot = Vector3(half_width, 0, 0);
  tip_angle = std::atan2(half_width, height) * 57.29578f;
  mass = mass_;
  kdx_mark_place_colmodel();
}

void obj_kdx_mark::kill() {
  if (state == OBJ_DEAD) return;
  model = nullptr;
  obj_colmodel_destroy(colModel);
  state = OBJ_DEAD;
}

void obj_kdx_mark::buildCollision() {
  obj_colmodel_destroy(colModel);
  obj_build_colmodel(this, model);
  placed_yaw_ = __builtin_nanf("");  // the new model stands nowhere yet
}

void obj_kdx_mark::command(int code) {
  if (code == CMD_RESET) {
    kdx_mark_reset();
  } else if (code == CMD_PAUSE) {
    paused = 1;
  } else if (code == CMD_RESUME) {
    paused = 0;
    time_last = obj_now() - 100;
  }
}

int obj_kdx_mark::getInt(int id) { return kFields.get_int(*this, id); }
float obj_kdx_mark::getFloat(int id) { return kFields.get_float(*this, id); }
void obj_kdx_mark::setFloat(int id, float v) { kFields.set_float(*this, id, v); }

// Collide acts on statics, marks and cars within the two radii only.
collide_reach obj_kdx_mark::reach() {
  if (paused) return kReachesNothing;
  return {0, obj_type_bits({OBJ_STATIC, OBJ_KDX_MARK, OBJ_KDX_CAR}), obj_model_radius(model)};
}

void obj_kdx_mark::kdx_mark_contact(obj_world* other) {
  if (!other || other == this || paused) return;
  if (obj_model_radius(model) + other->getFloat(ATTR_RADIUS) < (position - other->position).length())
    return;
  const int type = other->getType();
  if (type == OBJ_STATIC) {
    if (colModel && other->colModel && obj_colmodel_collides(colModel, other->colModel)) {
      blocked = 1;
      direction = Vector3();
      speed = 0;
    }
  } else if (type == OBJ_KDX_MARK || type == OBJ_KDX_CAR) {
    if (!colModel || !other->colModel || !obj_colmodel_collides(colModel, other->colModel)) return;
    hit = 1;
    Vector3 away = position - other->position;
    away.y = 0;
    away.normalize();
    direction = away * (blocked ? 0.0f : 1.0f);
    // Both sides move on with the speed of the momentum exchange.
    const float vo = other->getFloat(ATTR_SPEED), mo = other->getFloat(ATTR_MASS);
    float v = (vo * mo + speed * mass) / (mo + mass);
    // Masses of nothing (set from outside; files give none) share evenly.
    if (!std::isfinite(v)) v = (vo + speed) * 0.5f;
    if (!std::isfinite(v)) v = 0;
    speed = blocked ? 0.0f : v;
    other->setFloat(ATTR_SPEED, v);
    if (!fallen && !blocked) yaw = heading_of(direction);
  }
}

void obj_kdx_mark::kdx_mark_update() {
  if (state != OBJ_ALIVE || paused) return;
  time_step = racing_time_step(time_last);
  const float dt = time_step;

  float t = tilt;
  if (t >= tip_angle) {
    t += dt * 5.0f * 57.29578f;  // falls over at 5 radians per second
  } else {
    if (speed > 10.0f) t += dt * speed * 57.29578f;
    t -= dt * 3.0f * 57.29578f;  // rights itself at 3 radians per second
  }
  if (t < 0) t = 0;
  if (t > max_tilt) {
    t = max_tilt;
    fallen = 1;
  }
  position += direction * dt * speed;
  speed -= dt * 5.0f;
  if (speed < 0) speed = 0;
  lift_for(t);
  tilt = t;
  // A mark at rest stays where its model was placed (most marks, most frames).
  const bool moved = !(position.x == placed_position_.x && position.y == placed_position_.y &&
                       position.z == placed_position_.z && yaw == placed_yaw_ && tilt == placed_tilt_ &&
                       tilt_offset.y == placed_lift_);
  if (moved) kdx_mark_place_colmodel();
}

// The same tilt lifts it as before: no sine and cosine at rest.
void obj_kdx_mark::lift_for(float t) {
  if (t == offset_tilt_) return;
  tilt_offset = vec_rotate_z(tilt_pivot, t * 0.017453292f);
  offset_tilt_ = t;
}

// Lifted by the tilt, turned by the heading, then tipped about x.
obj_pose obj_kdx_mark::pose() const {
  return obj_pose(Vector3(position.x, position.y + tilt_offset.y, position.z)).yaw(yaw).turn(tilt, 1, 0, 0);
}

void obj_kdx_mark::kdx_mark_draw() {
  if (!colModel || !model || !cam_in_front(position, model->bound_radius)) return;
  pose().whole(model).draw();
}

// Placed as it is drawn, each time it moves or turns (not where it is drawn,
// which a mark out of view never is).
void obj_kdx_mark::kdx_mark_place_colmodel() {
  pose().place(colModel);
  placed_position_ = position;
  placed_yaw_ = yaw;
  placed_tilt_ = tilt;
  placed_lift_ = tilt_offset.y;
}

void obj_kdx_mark::kdx_mark_reset() {
  position = start_position;
  yaw = start_yaw;
  fallen = hit = 0;
  tilt = 0;
  speed = 0;
  direction = Vector3();
  // Upright again, it is lifted by nothing: drawn and colliding on the
  // ground at once, not with the lift of the tilt it had.
  lift_for(tilt);
  kdx_mark_place_colmodel();
}
