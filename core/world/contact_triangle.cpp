#include "core/world/contact_triangle.h"

#include "core/world/coll_math.h"

namespace {

// Two pi as a float; a point inside sees the corners over at least 99% of it
// (the angles are floats, so the sum of a point inside falls a little short).
constexpr float kFullTurn = 6.2831855f;
constexpr double kInsideShare = 0.99;

int sphere_triangle(const Vector3& p, float r, float edge_r, const Vector3& a, const Vector3& b,
                    const Vector3& c, const Vector3& n) {
  const float d = coll_plane_constant(n, a);
  float dist = 0.0f;
  if (!coll_sphere_touches_plane(p, r, n, d, dist)) return 0;
  const Vector3 foot = p - n * dist;
  return coll_point_in_triangle(foot, a, b, c) || coll_edge_within(p, edge_r, a, b, c);
}

}  // namespace

Vector3 coll_triangle_normal(const Vector3& a, const Vector3& b, const Vector3& c) {
  return vec3_normalized((b - a).cross(c - a));
}

int coll_point_in_triangle(const Vector3& p, const Vector3& a, const Vector3& b, const Vector3& c) {
  const Vector3 pa = a - p, pb = b - p, pc = c - p;
  const double sum = static_cast<double>(coll_angle_between(pa, pb)) + coll_angle_between(pb, pc) +
                     coll_angle_between(pc, pa);
  return sum >= kInsideShare * kFullTurn ? 1 : 0;
}

int coll_edge_within(const Vector3& p, float r, const Vector3& a, const Vector3& b, const Vector3& c) {
  if (coll_distance(p, coll_closest_on_segment(a, b, p)) < r) return 1;
  if (coll_distance(p, coll_closest_on_segment(b, c, p)) < r) return 1;
  if (coll_distance(p, coll_closest_on_segment(c, a, p)) < r) return 1;
  return 0;
}

int coll_sphere_triangle(const Vector3& p, float r, const Vector3& a, const Vector3& b,
                         const Vector3& c, const Vector3& n) {
  return sphere_triangle(p, r, r, a, b, c, n);
}

int coll_sphere_triangle_half(const Vector3& p, float r, const Vector3& a, const Vector3& b,
                              const Vector3& c, const Vector3& n) {
  return sphere_triangle(p, r, r * 0.5f, a, b, c, n);
}
