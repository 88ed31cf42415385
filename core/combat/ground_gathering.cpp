/*
 * Collects, for one mover and one frame, the world triangles that its ground sphere may touch.
 * from_object chooses a source by the other object's type. Models and terrain are tested in their
 * own yawed frame: probe_in turns the probe into that frame, and keep turns each accepted triangle
 * back out. Water adds a fixed pair of very large floor triangles. All results are appended to the
 * caller's contact list together with the velocity of their surface.
 */
#include "core/combat/ground_gathering.h"

#include "core/combat/obj_brick.h"
#include "core/combat/obj_gate.h"
#include "core/combat/obj_headquarter.h"
#include "core/combat/obj_networkplayer.h"
#include "core/combat/obj_npc.h"
#include "core/combat/obj_ship.h"
#include "core/combat/obj_vehicle.h"
#include "core/core_globals.h"
#include "core/world/obj_heightmap.h"
#include "core/world/model_triangles.h"
#include "core/world/obj_props.h"

namespace {

constexpr float kReachShare = 0.7072f;  // of the step's displacement
constexpr float kReachOffsets = 1.1f;   // of the ground offset
constexpr float kWaterHalfSize = 100000.0f;

}  // namespace

const Model* ground_model_of(obj_world* other) {
  if (auto* o = dynamic_cast<obj_prop*>(other)) return o->model;  // a house's first model
  if (auto* o = dynamic_cast<obj_ship*>(other)) return o->model;
  if (auto* o = dynamic_cast<obj_vehicle*>(other)) return o->model;
  if (auto* o = dynamic_cast<obj_networkplayer*>(other)) return o->model;
  if (auto* o = dynamic_cast<obj_npc*>(other)) return o->model;
  if (auto* o = dynamic_cast<obj_brick*>(other)) return o->model;
  if (auto* o = dynamic_cast<obj_gate*>(other)) return o->model;
  if (auto* o = dynamic_cast<obj_headquarter*>(other)) return o->current_model;
  return nullptr;
}

// The reach grows with the step and the offset: a motion of length 2 and a ground offset of 1 give
// 2 × 0.7072 + 1 × 1.1 = 2.5144.
ground_gathering::ground_gathering(std::vector<contact_triangle>& contacts, Vector3 position,
                                   Vector3 motion, float ground_offset, bool mover_has_model)
    : contacts_(contacts),
      position_(position),
      motion_(motion),
      ground_offset_(ground_offset),
      mover_has_model_(mover_has_model),
      reach_(motion.length() * kReachShare + ground_offset * kReachOffsets) {}

bool ground_gathering::from_object(obj_world* other) {
  switch (other->getType()) {
    case OBJ_NPC:
    case OBJ_BRICK:
    case OBJ_HEADQUARTER:
    case OBJ_GATE:
    case OBJ_HOUSE:
      from_living(other);
      return true;
    case OBJ_SHIP:
      // A ship's triangles carry its velocity, which is its direction times its speed times the
      // core time scale; other models carry zero velocity.
      if (other->getFloat(ATTR_HEALTH) > 0.0f)
        from_model(ground_model_of(other), other->position, other->getFloat(ATTR_YAW),
                   other->direction * other->getFloat(ATTR_SPEED) * core_time_scale);
      return true;
    case OBJ_DECOR:
    case OBJ_STATIC:
      from_model(ground_model_of(other), other->position, other->getFloat(ATTR_YAW), Vector3());
      return true;
    case OBJ_WATER:
      from_water(other->getFloat(ATTR_WATER_LEVEL) - 1.0f);
      return true;
    case OBJ_HEIGHTMAP:
      // An object of heightmap type that is not an obj_heightmap adds nothing but still counts as
      // handled.
      if (auto* h = dynamic_cast<obj_heightmap*>(other))
        from_terrain(h->triangles, h->position, h->getFloat(ATTR_YAW));
      return true;
    default:
      return false;
  }
}

void ground_gathering::from_living(obj_world* other) {
  if (other->getFloat(ATTR_HEALTH) > 0.0f)
    from_model(ground_model_of(other), other->position, other->getFloat(ATTR_YAW), Vector3());
}

Vector3 ground_gathering::probe_in(Vector3 at, const heading_turn& turn) const {
  // The probe sits at the middle of the last step. It is moved into the object's frame and raised
  // by the ground offset to the sphere's centre.
  Vector3 q = turn.to_model(position_ + motion_ * 0.5f - at);
  q.y += ground_offset_;
  return q;
}

void ground_gathering::keep(Vector3 a, Vector3 b, Vector3 c, Vector3 n, Vector3 probe, Vector3 at,
                            const heading_turn& turn, Vector3 velocity) {
  // The sphere test runs in the object's frame. Only accepted triangles are turned back and moved
  // by `at`, while the normal is only turned, because it is a direction.
  if (!coll_sphere_triangle(probe, reach_, a, b, c, n)) return;
  contacts_.push_back(
      {turn.to_world(a) + at, turn.to_world(b) + at, turn.to_world(c) + at, turn.to_world(n), velocity});
}

void ground_gathering::from_model(const Model* model, Vector3 at, float yaw, Vector3 velocity) {
  if (!mover_has_model_ || !model) return;
  // The distance is measured from the mover's position, not from the probe, and compared with the
  // reach plus the model's bounding radius.
  if ((at - position_).length() > reach_ + model->bound_radius) return;
  const heading_turn turn(yaw);
  const Vector3 probe = probe_in(at, turn);
  model_each_triangle(*model, model_pose::animated, [&](Vector3 a, Vector3 b, Vector3 c) {
    // The normal is computed only for triangles that pass this test.
    if (!coll_sphere_may_touch_triangle(probe, reach_, a, b, c)) return;
    Vector3 n = (b - a).cross(c - a);
    n.normalize();
    keep(a, b, c, n, probe, at, turn, velocity);
  });
}

// The floor is a square 200000 units wide laid out of two triangles. It is
// placed so that the mover stands far inside one of them: the in-triangle
// test adds up angles in floats, and those lose a point that lies near an
// edge this long (a square centred on the origin let anything off its
// diagonal fall through).
void ground_gathering::from_water(float level) {
  const float h = kWaterHalfSize;
  // Traced with h = 100000, the corners span x from position.x − 50000 to position.x + 150000 and
  // z from position.z − 150000 to position.z + 50000. The mover therefore lies in triangle a, b,
  // d, about 70700 units from the a–b diagonal.
  const Vector3 centre(position_.x + h * 0.5f, level, position_.z - h * 0.5f);
  const Vector3 a = centre + Vector3(-h, 0, -h), b = centre + Vector3(h, 0, h);
  const Vector3 c = centre + Vector3(h, 0, -h), d = centre + Vector3(-h, 0, h);
  const Vector3 up(0, 1, 0);
  contacts_.push_back({a, b, c, up, Vector3()});
  contacts_.push_back({a, b, d, up, Vector3()});
}
