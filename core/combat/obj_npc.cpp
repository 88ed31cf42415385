/*
 * Drives a walking NPC read from an npc file, which a camera can take over. update advances the
 * animation, moves the NPC along direction at current_speed and sets yaw from direction. move sets
 * that speed and turn rotates direction. Damage starts the death animation at zero health and
 * removes the NPC, along with what is attached to it, at kRemoveHealth. The only collisions it
 * reacts to are with vehicles.
 */
#include "core/combat/obj_npc.h"

#include <cmath>

#include "core/free_camera.h"
#include "core/world/model_triangles.h"
#include "core/world/obj_colmodel.h"
#include "core/world/obj_fields.h"
#include "core/world/obj_pose.h"
#include "core/world/world_draw.h"

namespace {

constexpr float kDegrees = 57.29578f;
constexpr int kWalkFirst = 0, kWalkLast = 8;
constexpr int kDeathFirst = 25, kDeathLast = 29;
// Health at or below this ends the NPC at once; for example, 50 health hit by 1100 reaches -1050
// and goes from dying to dead in one call.
constexpr float kRemoveHealth = -1000.0f;

const obj_fields<obj_npc> kFields{
    {.key = "name", .attr = ATTR_NAME, .value = &obj_npc::name},
    {.key = "model", .value = &obj_npc::model},
    {.key = "speed", .value = &obj_npc::speed},
    {.key = "head", .value = obj_height<obj_npc>{&obj_npc::head}},
    // Answered so that walkers stand on a living NPC only, as they ask.
    {.key = "health", .attr = ATTR_HEALTH, .value = &obj_npc::health},
    {.attr = ATTR_RADIUS, .value = obj_computed<obj_npc>{[](obj_npc& n) { return obj_model_radius(n.model); }}},
    // What turns its model for those standing on it.
    {.attr = ATTR_YAW, .value = &obj_npc::yaw},
};

}  // namespace

obj_npc::obj_npc(const char* file, float x, float y, float z) : obj_world(Vector3(x, y, z)) {
  kFields.read(*this, "npc", file, "", "NPC file", obj_missing::fail);
  buildCollision();
  obj_model_prepare(model);
  obj_model_animate(model, 0, 1, 0);
  animFirst = 0;
  animLast = obj_model_frames(model) - 1;
  setAnimation(kWalkFirst, kWalkLast);
  frame_fraction = 0;
  current_speed = speed;
  direction = Vector3(0, 0, 1);
  last_time = obj_now();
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
  if (!obj_accepts_damage(this, amount)) return;
  health -= amount;
  if (health <= 0.0f) {
    state = OBJ_DYING;
    // Stops the NPC in place for the death animation.
    current_speed = 0;
    setAnimation(kDeathFirst, kDeathLast);
  }
  if (health <= kRemoveHealth) {
    // Kills the attached object and the one after it, then sets OBJ_DEAD directly rather than
    // through kill.
    if (obj_world* rider = attached) {
      if (rider->next) rider->next->kill();
      rider->kill();
    }
    state = OBJ_DEAD;
  }
}

// The collision model follows the NPC every frame.
void obj_npc::draw() {
  if (!colModel || !model) return;
  Model* shown = cam_in_front(position, obj_model_radius(model)) ? model : nullptr;
  obj_pose(position).yaw(yaw).frames(shown, frame, next_frame, frame_fraction).draw(colModel);
}

void obj_npc::buildCollision() { obj_build_colmodel(this, model); }

void obj_npc::placeCollision() { obj_pose(position).yaw(yaw).place(colModel); }

void obj_npc::update() {
  time_step = obj_time_step(last_time);
  obj_advance_frames(frame, next_frame, frame_fraction, obj_model_fps(model) * time_step);
  obj_loop_frames(frame, next_frame, animFirst, animLast);
  // current_speed is set by move and by setView, and zeroed by damage.
  position += direction * (current_speed * time_step);
  yaw = std::atan2(direction.x, direction.z) * kDegrees;
}

void obj_npc::setView(void* camera) {
  if (!camera) {
    // Releasing the camera restores its saved eye offset and the NPC's own speed.
    if (view) view->eye_offset = view->eye_offset_copy;
    current_speed = speed;
    view = nullptr;
    return;
  }
  view = static_cast<free_camera*>(camera);
  view->pitch = 0;
  view->eye_offset = head;
  view->position = position;
}

void obj_npc::move(float x) { current_speed = x * speed; }

void obj_npc::turn(float x) {
  // Rotates direction in the horizontal plane at half a radian per second for x 1; for example, a
  // step of 0.02 turns it 0.01 radians.
  const float t = time_step * 0.5f * x;
  const float c = std::cos(t), s = std::sin(t);
  direction = Vector3(direction.x * c - direction.z * s, 0, direction.x * s + direction.z * c);
  if (direction.length() > 0.00001f) yaw = std::atan2(direction.x, direction.z) * kDegrees;
}

void obj_npc::collide(obj_world* other) {
  // Only vehicles with collision models are handled. A hit deals the sum of both speeds'
  // magnitudes (3 and -10 give 13) and pushes the NPC along both directions by their speeds.
  if (other == this || other->getType() != OBJ_VEHICLE || !colModel || !other->colModel) return;
  if (!obj_colmodel_collides(colModel, other->colModel)) return;
  const float other_speed = other->getFloat(ATTR_SPEED);
  damage(std::fabs(current_speed) + std::fabs(other_speed));
  position += other->direction * other_speed + direction * current_speed;
}

const char* obj_npc::getString(int id) { return kFields.get_string(*this, id); }

float obj_npc::getFloat(int id) { return kFields.get_float(*this, id); }
