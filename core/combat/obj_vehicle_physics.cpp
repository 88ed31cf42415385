// The vehicle's motion: throttle, steering, the per-frame step that slides
// its sphere through the triangles gathered from the world in the collide
// pass, and the gathering itself.
#include <cmath>

#include "core/combat/obj_vehicle.h"
#include "core/core_globals.h"
#include "core/free_camera.h"
#include "core/world/coll_slide.h"
#include "core/world/contact_triangle.h"
#include "core/world/obj_colmodel.h"

namespace {

constexpr float kRadToDeg = 180.0f / 3.1415927f;
// The steepest triangle the ground probe counts as ground.
constexpr float kMaxSlope = 60.0f;  // degrees
// Least speed a bump leaves, so colliding vehicles separate.
constexpr float kLeastBounce = 4.0f;

// Turns a horizontal direction by a radians about the vertical axis.
Vector3 turn_about_y(Vector3 d, float a) {
  const float c = std::cos(a), s = std::sin(a);
  // Rotation in the x-z plane with y kept: d = (1,0,0) and a = pi/2 give (0,0,1).
  return Vector3(d.x * c - d.z * s, d.y, d.x * s + d.z * c);
}

}  // namespace

// ---- throttle and steering ------------------------------------------------------

void obj_vehicle::move(float throttle) {
  // Without fuel nothing accelerates and moved stays 0, so update stops both engine sounds.
  if (fuel <= 0.0f) {
    fuel = 0.0f;
    return;
  }
  // A negative throttle lowers speed, which can then pass below zero and drive backwards.
  speed += (accelerate + slowdown) * time_step * throttle * core_time_scale;
  moved = 1;
  clamp_speed();
  // Fuel spent is the distance of this step times fuel_per_unit / 1000: speed 10 over 0.1 s at
  // scale 1 is 1 unit, and with fuel_per_unit 5 that costs 0.005.
  fuel -= (direction * time_step * speed * core_time_scale).length() * fuel_per_unit / 1000.0f;
}

void obj_vehicle::turn(float steering) {
  // A standing vehicle turns only when stay_yaw is set.
  if (speed == 0.0f && stay_yaw == 0) return;
  float a = time_step * yaw_rate * steering;
  // Without stay_yaw the turn combines to a * sqrt(speed) / 2: speed 16 gives 16/10 * 5/4 = 2
  // times a. At a negative speed the factor is negative, so steering is reversed when backing up.
  if (stay_yaw == 0) a = a * speed / 10.0f;
  // With stay_yaw set only this step scales, so turns get slower as speed rises.
  if (speed > 0.0f) a = a * 5.0f / std::sqrt(speed);
  if (speed < 0.0f) a = a * 5.0f / std::sqrt(-speed);
  direction = turn_about_y(direction, a);
  // Keeps the heading horizontal so atan2 gives a pure yaw.
  direction.y = 0.0f;
  yaw = std::atan2(direction.x, direction.z) * kRadToDeg;
  // The camera turns by the same angle so its view stays aligned with the vehicle.
  if (view) view->direction = turn_about_y(view->direction, a);
}

// ---- the motion step ------------------------------------------------------------

void obj_vehicle::vehicle_physics() {
  const float g = ground_offset;
  const Vector3 lift(0.0f, g, 0.0f);
  step_displacement = direction * time_step * speed * core_time_scale;
  if (on_ground)
    fall_velocity = Vector3();
  else
    fall_velocity += core_gravity * time_step * core_time_scale;

  // The sphere of radius ground_offset sits that far above position; it slides from its old centre
  // towards the wanted one through the gathered triangles, and the lift is taken off again.
  position = coll_sphere_slide(contacts, position + step_displacement + fall_velocity + lift,
                               position + lift, g) -
             lift;

  // The probe reaches 0.1 below the sphere, so a vehicle resting on the ground still finds it.
  const int ground = coll_ground_probe(contacts, position + lift, g + 0.1f, kMaxSlope, g * 0.01f);
  if (ground == -1) {
    on_ground = 0;
  } else {
    position += contacts[ground].velocity * time_step;  // carried by a moving deck
    on_ground = 1;
  }
  // Cleared so the next collide pass gathers afresh around the new position.
  contacts.clear();

  yaw = std::atan2(direction.x, direction.z) * kRadToDeg;
  if (view) view->position = position - view->eye_offset + head;

  carry_sounds();
  slow_down(time_step * slowdown * core_time_scale);
  if (std::fabs(speed) > 0.0f)
    setAnimation(10, 19);
  else
    setAnimation(0, 9);
}

// ---- gathering ------------------------------------------------------------------

ground_gathering obj_vehicle::gathering() {
  // The reach uses last step's displacement and fall, since this frame's step is made after
  // collide.
  return ground_gathering(contacts, position, step_displacement + fall_velocity, ground_offset,
                          model != nullptr);
}

void obj_vehicle::collide(obj_world* other) {
  if (!other || other == this) return;
  if (other->getType() == OBJ_VEHICLE)
    bump(other);
  else
    gathering().from_object(other);
}

void obj_vehicle::bump(obj_world* other) {
  // Only overlapping collision models bump.
  if (!colModel || !other->colModel || !obj_colmodel_collides(colModel, other->colModel)) return;
  // Damage equals the sum of both speeds, regardless of direction.
  damage(std::fabs(speed) + std::fabs(other->getFloat(ATTR_SPEED)));
  speed = -speed;
  // Speeds below 4 are pushed to 4 with their sign kept: -1.5 becomes -4, while 0 stays 0.
  if (std::fabs(speed) > 0.0f && std::fabs(speed) < kLeastBounce)
    speed = speed / std::fabs(speed) * kLeastBounce;
  clamp_speed();
  const float s = speed < 0.0f ? -1.0f : 1.0f;
  // A half-unit shift along the new travel direction moves the vehicles apart at once.
  const Vector3 shift = direction * s * 0.5f;
  position += shift;
  if (view) view->position += shift;
}

void obj_vehicle::vehicle_gather_contacts(Model* other_model, Vector3 other_position,
                                          float other_yaw, Vector3 surface_velocity) {
  gathering().from_model(other_model, other_position, other_yaw, surface_velocity);
}
