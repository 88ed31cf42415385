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
#include "core/world/obj_sound.h"
#include "modellib/modellib.h"

namespace {

constexpr float kDegToRad = 3.1415927f / 180.0f;
constexpr float kRadToDeg = 180.0f / 3.1415927f;
constexpr float kReachShare = 0.7072f;  // of the frame's displacement
constexpr float kReachOffsets = 1.1f;   // of the ground offset
constexpr float kMaxSlope = 60.0f;      // degrees
constexpr float kLeastBounce = 4.0f;
constexpr float kWaterHalfSize = 100000.0f;

Vector3 corner(const Model* model, int32_t vertex) {
  const float* p = model->vertices[vertex].animatedPosition;
  return Vector3(p[0], p[1], p[2]);
}

bool valid_vertex(const Model* model, int32_t v) { return v >= 0 && v < model->numVertices; }

// Turns a horizontal direction by a radians about the vertical axis.
Vector3 turn_about_y(Vector3 d, float a) {
  const float c = std::cos(a), s = std::sin(a);
  return Vector3(d.x * c - d.z * s, d.y, d.x * s + d.z * c);
}

}  // namespace

// ---- throttle and steering ------------------------------------------------------

void obj_vehicle::move(float throttle) {
  if (fuel <= 0.0f) {
    fuel = 0.0f;
    return;
  }
  speed += (accelerate + slowdown) * time_step * throttle * core_time_scale;
  moved = 1;
  if (speed > speed_max) speed = speed_max;
  if (speed < -speed_back) speed = -speed_back;
  fuel -= (direction * time_step * speed * core_time_scale).length() * fuel_per_unit / 1000.0f;
}

void obj_vehicle::turn(float steering) {
  if (speed == 0.0f && stay_yaw == 0) return;
  float a = time_step * yaw_rate * steering;
  if (stay_yaw == 0) a = a * speed / 10.0f;
  if (speed > 0.0f) a = a * 5.0f / std::sqrt(speed);
  if (speed < 0.0f) a = a * 5.0f / std::sqrt(-speed);
  direction = turn_about_y(direction, a);
  direction.y = 0.0f;
  yaw = std::atan2(direction.x, direction.z) * kRadToDeg;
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

  position = coll_sphere_slide(contacts, position + step_displacement + fall_velocity + lift,
                               position + lift, g) -
             lift;

  const int ground = coll_ground_probe(contacts, position + lift, g + 0.1f, kMaxSlope, g * 0.01f);
  if (ground == -1) {
    on_ground = 0;
  } else {
    position += contacts[ground].velocity * time_step;  // carried by a moving deck
    on_ground = 1;
  }
  contacts.clear();

  yaw = std::atan2(direction.x, direction.z) * kRadToDeg;
  if (view) view->position = position - view->eye_offset + head;

  for (obj_world* sound : {static_cast<obj_world*>(engine_sound_1()),
                           static_cast<obj_world*>(engine_sound_2())}) {
    if (!sound) continue;
    sound->position = position;
    sound->direction = direction;
    sound->update();
  }
  if (fire_sound) {
    fire_sound->position = position;
    fire_sound->update();
  }

  const float decay = time_step * slowdown * core_time_scale;
  if (speed > 0.0f) {
    speed -= decay;
    if (speed < 0.0f) speed = 0.0f;
  } else if (speed < 0.0f) {
    speed += decay;
    if (speed > 0.0f) speed = 0.0f;
  }
  if (std::fabs(speed) > 0.0f)
    setAnimation(10, 19);
  else
    setAnimation(0, 9);
}

// ---- gathering ------------------------------------------------------------------

void obj_vehicle::collide(obj_world* other) {
  if (!other || other == this) return;
  const Vector3 still;
  auto gather_if_standing = [&](Vector3 velocity) {
    if (other->getFloat(ATTR_HEALTH) > 0.0f)
      vehicle_gather_contacts(vehicle_model_of(other), other->position, other->getFloat(ATTR_YAW),
                              velocity);
  };
  switch (other->getType()) {
    case OBJ_VEHICLE:
      bump(other);
      break;
    case OBJ_NPC:
    case OBJ_BRICK:
    case OBJ_HEADQUARTER:
    case OBJ_GATE:
    case OBJ_HOUSE:
      gather_if_standing(still);
      break;
    case OBJ_SHIP:
      gather_if_standing(other->direction * other->getFloat(ATTR_SPEED) * core_time_scale);
      break;
    case OBJ_DECOR:
    case OBJ_STATIC:
      vehicle_gather_contacts(vehicle_model_of(other), other->position, other->getFloat(ATTR_YAW),
                              still);
      break;
    case OBJ_WATER: {
      const float level = other->getFloat(ATTR_WATER_LEVEL) - 1.0f;
      const float h = kWaterHalfSize;
      const Vector3 up(0, 1, 0);
      contacts.push_back({Vector3(-h, level, -h), Vector3(h, level, h), Vector3(h, level, -h), up,
                          still});
      contacts.push_back({Vector3(-h, level, -h), Vector3(h, level, h), Vector3(-h, level, h), up,
                          still});
      break;
    }
    case OBJ_HEIGHTMAP:
      gather_terrain_of(other);
      break;
    default:
      break;
  }
}

void obj_vehicle::bump(obj_world* other) {
  if (!colModel || !other->colModel || !obj_colmodel_collides(colModel, other->colModel)) return;
  damage(std::fabs(speed) + std::fabs(other->getFloat(ATTR_SPEED)));
  speed = -speed;
  if (std::fabs(speed) > 0.0f && std::fabs(speed) < kLeastBounce)
    speed = speed / std::fabs(speed) * kLeastBounce;
  if (speed > speed_max) speed = speed_max;
  if (speed < -speed_back) speed = -speed_back;
  const float s = speed < 0.0f ? -1.0f : 1.0f;
  const Vector3 shift = direction * s * 0.5f;
  position += shift;
  if (view) view->position += shift;
}

float obj_vehicle::contact_reach() const {
  return (step_displacement + fall_velocity).length() * kReachShare + ground_offset * kReachOffsets;
}

void obj_vehicle::gather_triangle(Vector3 a, Vector3 b, Vector3 c, Vector3 n, Vector3 probe,
                                  float reach, Vector3 origin, float yaw_radians,
                                  Vector3 velocity) {
  if (!coll_sphere_triangle(probe, reach, a, b, c, n)) return;
  const float s = std::sin(-yaw_radians), co = std::cos(-yaw_radians);
  contacts.push_back({vec_rotate_y_sc(a, s, co) + origin, vec_rotate_y_sc(b, s, co) + origin,
                      vec_rotate_y_sc(c, s, co) + origin, vec_rotate_y_sc(n, s, co), velocity});
}

Vector3 obj_vehicle::probe_centre(Vector3 origin, float yaw_radians) const {
  Vector3 q = position + (step_displacement + fall_velocity) * 0.5f;
  q = vec_rotate_y_sc(q - origin, std::sin(yaw_radians), std::cos(yaw_radians));
  q.y += ground_offset;
  return q;
}

void obj_vehicle::vehicle_gather_contacts(Model* other_model, Vector3 other_position,
                                          float other_yaw, Vector3 surface_velocity) {
  if (!model || !other_model) return;
  const float reach = contact_reach();
  if ((other_position - position).length() > reach + other_model->bound_radius) return;
  const float w = other_yaw * kDegToRad;
  const Vector3 probe = probe_centre(other_position, w);
  for (int32_t m = 0; m < other_model->numMeshes; ++m) {
    const ModelMesh& mesh = other_model->meshes[m];
    for (int32_t t = 0; t < mesh.numTriangles; ++t) {
      const int32_t tri = mesh.triangleIndices[t];
      if (tri < 0 || tri >= other_model->numTriangles) continue;
      const int32_t* v = other_model->triangles[tri].vertexIndices;
      if (!valid_vertex(other_model, v[0]) || !valid_vertex(other_model, v[1]) ||
          !valid_vertex(other_model, v[2]))
        continue;
      const Vector3 a = corner(other_model, v[0]), b = corner(other_model, v[1]),
                    c = corner(other_model, v[2]);
      Vector3 n = (b - a).cross(c - a);
      n.normalize();
      gather_triangle(a, b, c, n, probe, reach, other_position, w, surface_velocity);
    }
  }
}

