/*
 * A destructible model with health. Damage that brings health to zero or below puts it in the
 * dying state. update then plays the model's frames once at the model's rate and kills it after
 * the last frame, which drops the model and the collision model so that draw stops.
 */
#include "core/combat/obj_brick.h"

#include "core/world/model_triangles.h"
#include "core/world/obj_colmodel.h"
#include "core/world/obj_fields.h"
#include "core/world/obj_pose.h"
#include "core/world/world_draw.h"

namespace {

// Attributes are read and set through this table; settable rows go through obj_setters::finite,
// and the radius is computed from the model on each read.
const obj_fields<obj_brick> kFields(
    {
        {.attr = ATTR_HEALTH, .value = &obj_brick::health},
        {.attr = ATTR_SPEED, .value = &obj_brick::speed, .settable = true},
        {.attr = ATTR_HEALTH_MAX, .value = &obj_brick::health_max},
        {.attr = ATTR_RADIUS, .value = obj_computed<obj_brick>{[](obj_brick& b) { return obj_model_radius(b.model); }}},
        {.attr = ATTR_YAW, .value = &obj_brick::yaw, .settable = true},
    },
    obj_setters::finite);

}  // namespace

obj_brick::obj_brick(const char* model_name, float health_, float yaw_, float x, float y, float z)
    : obj_world(Vector3(x, y, z)) {
  model = obj_load_model(model_name);
  buildCollision();
  obj_model_prepare(model);
  yaw = yaw_;
  // A refused starting health gives 0 for both the health and its maximum.
  health = health_max = obj_accepts(this, ATTR_HEALTH, health_) ? health_ : 0.0f;
  last_time = obj_now();
  // For example, a model with 12 frames gives animLast 11, and the brick is killed once next_frame
  // reaches 12.
  animLast = obj_model_frames(model) - 1;
  placeCollision();
}

void obj_brick::kill() {
  if (state == OBJ_DEAD) return;
  model = nullptr;
  obj_colmodel_destroy(colModel);
  state = OBJ_DEAD;
}

void obj_brick::damage(float amount) {
  if (health <= 0.0f || !obj_accepts_damage(this, amount)) return;
  health -= amount;
  if (health <= 0.0f) {
    state = OBJ_DYING;
    // The clock restarts here so that the first dying step does not include the time the brick
    // stood unharmed.
    last_time = obj_now();
  }
}

void obj_brick::update() {
  if (state != OBJ_DYING) return;
  time_step = obj_time_step(last_time);
  obj_advance_frames(frame, next_frame, frame_fraction, obj_model_fps(model) * time_step);
  if (next_frame > animLast) kill();
}

void obj_brick::draw() {
  if (!colModel || !model || !cam_in_front(position, obj_model_radius(model))) return;
  obj_pose(position).yaw(yaw).frames(model, frame, next_frame, frame_fraction).draw(colModel);
}

void obj_brick::buildCollision() { obj_build_colmodel(this, model); }

void obj_brick::placeCollision() { obj_pose(position).yaw(yaw).place(colModel); }

float obj_brick::getFloat(int id) { return kFields.get_float(*this, id); }
void obj_brick::setFloat(int id, float value) { kFields.set_float(*this, id, value); }
