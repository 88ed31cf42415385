// How the car moves over the ground: movement along its direction, the fall
// of body and wheels, the body sphere's slide, the ground probes, and the
// body's pitch and roll from its four wheels.
#include <cmath>

#include "core/core_globals.h"
#include "core/racing/obj_kdx_car.h"
#include "core/world/coll_slide.h"

namespace {

constexpr float kProbeRadius = 1.6f;   // body radius + 0.1
constexpr float kMaxSlope = 60.0f;     // degrees
constexpr float kProbeLength = 0.015f; // body radius x 0.01

}  // namespace

void obj_kdx_car::kdx_car_move() {
  const float dt = time_step;
  // dt already holds the time scale once; it enters this product twice.
  displacement = direction * dt * speed * core_time_scale;

  // The whole drop goes into every frame's target, so the fall depends on the
  // frame rate.
  if (!body.contact)
    body.drop += core_gravity * dt * core_time_scale;
  else
    body.drop = Vector3();

  const Vector3 up(0, body_radius, 0);
  position = coll_sphere_slide(touching, position + displacement + body.drop + up, position + up,
                               body_radius) -
             up;

  body.contact = coll_ground_probe(touching, position + up, body_radius + 0.1f, kMaxSlope,
                                   body_radius * 0.01f) != -1;

  for (int i = 0; i < 4; ++i) kdx_car_wheel_ray(i);

  empty_contacts();

  if (!rolled) kdx_car_body_tilt();
}

void obj_kdx_car::kdx_car_wheel_ray(int i) {
  kdx_wheel& w = wheels[i];
  if (!w.contact)
    w.drop += core_gravity * time_step * core_time_scale;
  else
    w.drop = Vector3();
  Vector3 p = w.drop + position + w.position;
  p.y = p.y - wheel_radius + body_radius;
  w.contact = coll_ground_probe(gathered, p, kProbeRadius, kMaxSlope, kProbeLength) != -1;
}

void obj_kdx_car::kdx_car_body_tilt() {
  Vector3 w[4];
  for (int i = 0; i < 4; ++i) w[i] = wheels[i].position + wheels[i].drop;
  const Vector3 rear = (w[KDX_LR] + w[KDX_RR]) * 0.5f;
  const Vector3 front = (w[KDX_LF] + w[KDX_RF]) * 0.5f;
  const Vector3 left = (w[KDX_LR] + w[KDX_LF]) * 0.5f;
  const Vector3 right = (w[KDX_RR] + w[KDX_RF]) * 0.5f;
  const Vector3 a = left - right;
  const Vector3 b = front - rear;
  roll = std::atan2(a.y, std::sqrt(a.x * a.x + a.z * a.z)) * 57.29578f;
  pitch = -std::atan2(b.y, std::sqrt(b.x * b.x + b.z * b.z)) * 57.29578f;

  const float p = -pitch * 0.017453292f;
  const float ps = std::sin(p), pc = std::cos(p);
  const float r = roll * 0.017453292f;
  const float rs = std::sin(r), rc = std::cos(r);
  for (int i = 0; i < 4; ++i) {
    const Vector3 tilted = vec_rotate_x_sc(wheels[i].rest_position, ps, pc);
    // The rear wheels turn by +roll, the front ones by -roll.
    const bool rear_wheel = i == KDX_LR || i == KDX_RR;
    wheels[i].position = vec_rotate_z_sc(tilted, rear_wheel ? rs : -rs, rc);
  }
}

void obj_kdx_car::kdx_car_roll_wheels() {
  const float y = yaw * 0.017453292f, l = lean * 0.017453292f;
  for (kdx_wheel& w : wheels) {
    Vector3 p = vec_rotate_y(w.rest_position, y);
    p = vec_rotate_z(p, l);
    p = vec_rotate_y(p, -y);
    w.position = p + Vector3(0, roll_offset.y, 0);
  }
}

void obj_kdx_car::kdx_car_wheels_to_rest() {
  for (kdx_wheel& w : wheels) w.position = w.rest_position;
}
