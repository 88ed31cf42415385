#pragma once
// Triangles a moving sphere collides with: the record an object gathers from
// the scenery near it each frame, and the tests made on one triangle.
#include <algorithm>
#include <cmath>

#include "common/export.h"
#include "common/vector3.h"

struct contact_triangle {
  Vector3 a, b, c;  // corners
  Vector3 normal;   // unit normal, towards the side the sphere may be on
  Vector3 velocity; // motion of the surface it belongs to; zero for scenery
};

// (b - a) x (c - a), normalised.
MOX_EXPORT Vector3 coll_triangle_normal(const Vector3& a, const Vector3& b, const Vector3& c);

// 1 when p, taken to lie in the triangle's plane, is inside abc or on its
// edges: p lies on the inner side of each edge (tested in double precision).
MOX_EXPORT int coll_point_in_triangle(const Vector3& p, const Vector3& a, const Vector3& b,
                                      const Vector3& c);

// 1 when an edge of abc (ab, bc, ca) passes closer to p than r.
MOX_EXPORT int coll_edge_within(const Vector3& p, float r, const Vector3& a, const Vector3& b,
                                const Vector3& c);

// 1 when the sphere (p, r) touches triangle abc of unit normal n.
MOX_EXPORT int coll_sphere_triangle(const Vector3& p, float r, const Vector3& a, const Vector3& b,
                                    const Vector3& c, const Vector3& n);

// False when the corner box of abc lies farther than r from p along some
// axis (with room for rounding): the sphere (p, r) cannot touch it, and a
// gatherer may pass over it before working out its normal. Anything that is
// not a number may touch.
inline bool coll_sphere_may_touch_triangle(const Vector3& p, float r, const Vector3& a, const Vector3& b,
                                           const Vector3& c) {
  const float reach = r * 1.001f + 1e-3f + 1e-5f * (std::fabs(p.x) + std::fabs(p.y) + std::fabs(p.z));
  return !(p.x + reach < std::min({a.x, b.x, c.x}) || p.x - reach > std::max({a.x, b.x, c.x}) ||
           p.y + reach < std::min({a.y, b.y, c.y}) || p.y - reach > std::max({a.y, b.y, c.y}) ||
           p.z + reach < std::min({a.z, b.z, c.z}) || p.z - reach > std::max({a.z, b.z, c.z}));
}

// The same with the edges counted only within half the radius.
MOX_EXPORT int coll_sphere_triangle_half(const Vector3& p, float r, const Vector3& a,
                                         const Vector3& b, const Vector3& c, const Vector3& n);
