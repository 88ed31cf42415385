#pragma once
// How the movers that stand on the world (the vehicle and the network player)
// find their ground. In the collide pass a mover gathers, from each object
// near it, the triangles its sphere may touch in this frame: in world space,
// with the velocity of the surface they belong to. Its update then slides the
// sphere through that list and probes it for support (coll_slide.h).
//
// The mover is a sphere of radius `ground_offset` whose centre is that far
// above its position; `motion` is what it moved in its last step (walk or
// drive, and fall). Objects turned by a yaw are gathered in their own frame
// and the triangles turned back, with the placement matrix's sense of turning.
#include <vector>

#include "common/export.h"
#include "common/vector3.h"
#include "core/world/coll_placement.h"
#include "core/world/contact_triangle.h"

class Model;
class obj_world;

class MOX_EXPORT ground_gathering {
 public:
  // mover_has_model: a mover without a model of its own (a destroyed vehicle)
  // gathers nothing from other objects' models.
  ground_gathering(std::vector<contact_triangle>& contacts, Vector3 position, Vector3 motion,
                   float ground_offset, bool mover_has_model);

  // The ground `other` gives by its type: a heightmap's triangles, the water's
  // floor one unit below its level, decor and static models, and the models
  // of NPCs, bricks, headquarters, gates, houses and ships while their health
  // is above 0 (a ship's moving with it). False for any other type (vehicles
  // and network players are each mover's own business).
  bool from_object(obj_world* other);
  // The model of `other`, standing still, while its health is above 0.
  void from_living(obj_world* other);
  // The triangles of a model standing at `at`, turned by yaw degrees, that
  // touch the reach; skipped whole when its bounding sphere is out of reach.
  void from_model(const Model* model, Vector3 at, float yaw, Vector3 surface_velocity);
  // The same for a terrain's triangle list (records with corners a, b, c and
  // a unit normal), every triangle tested.
  template <class Triangle>
  void from_terrain(const std::vector<Triangle>& triangles, Vector3 at, float yaw) {
    const heading_turn turn(yaw);
    const Vector3 probe = probe_in(at, turn);
    for (const Triangle& t : triangles) keep(t.a, t.b, t.c, t.normal, probe, at, turn, Vector3());
  }
  // Two triangles across the whole world at `level`, facing up.
  void from_water(float level);

  // Radius of the sphere that may touch this frame.
  float reach() const { return reach_; }

 private:
  // The probe centre in the frame of an object at `at` turned by `turn`.
  Vector3 probe_in(Vector3 at, const heading_turn& turn) const;
  // Keeps the triangle, given in that frame, when it touches the probe.
  void keep(Vector3 a, Vector3 b, Vector3 c, Vector3 n, Vector3 probe, Vector3 at, const heading_turn& turn,
            Vector3 velocity);

  std::vector<contact_triangle>& contacts_;
  Vector3 position_;
  Vector3 motion_;
  float ground_offset_;
  bool mover_has_model_;
  float reach_;
};

// The model another object offers as ground (a house's first model, a
// headquarter's current one); null for classes that offer none.
MOX_EXPORT const Model* ground_model_of(obj_world* other);
