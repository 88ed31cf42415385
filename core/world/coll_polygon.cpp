/*
 * Polygon tests built on coll_math. A point counts as inside when the angles it sees between
 * consecutive corners add up to nearly a full turn. The sphere and segment tests first require
 * contact with the polygon's plane, then test the point where that contact falls; the sphere test
 * also accepts any edge closer than the radius.
 */
#include "core/world/coll_polygon.h"

#include "core/world/coll_math.h"

namespace {

constexpr float kFullTurn = 6.2831855f;
// A point inside, in the plane, sees angles summing to 2π (a square's centre sees 4·π/2), while a
// point outside sees less; the 1% slack absorbs rounding.
constexpr double kInsideShare = 0.99;

}  // namespace

int coll_point_in_polygon(const Vector3& p, const Vector3* corners, int count) {
  double sum = 0.0;
  for (int i = 0; i < count; ++i)
    sum += coll_angle_between(corners[i] - p, corners[(i + 1) % count] - p);
  return sum >= kInsideShare * kFullTurn ? 1 : 0;
}

int coll_polygon_edge_within(const Vector3& p, float r, const Vector3* corners, int count) {
  for (int i = 0; i < count; ++i) {
    const Vector3 closest = coll_closest_on_segment(corners[i], corners[(i + 1) % count], p);
    if (coll_distance(p, closest) < r) return 1;
  }
  return 0;
}

int coll_sphere_polygon(const Vector3& p, float r, const Vector3* corners, int count,
                        const Vector3& n) {
  // A polygon with no corners is never touched.
  if (count <= 0) return 0;
  const float d = coll_plane_constant(n, corners[0]);
  float dist = 0.0f;
  if (!coll_sphere_touches_plane(p, r, n, d, dist)) return 0;
  // p - n·dist is the foot of the centre on the plane.
  return coll_point_in_polygon(p - n * dist, corners, count) ||
         coll_polygon_edge_within(p, r, corners, count);
}

int coll_segment_polygon(const Vector3& p, const Vector3& q, const Vector3* corners, int count,
                         const Vector3& n) {
  if (count <= 0) return 0;
  const float d = coll_plane_constant(n, corners[0]);
  if (!coll_segment_crosses_plane(p, q, n, d)) return 0;
  // A segment that only reaches the plane at an end does not cross it, so it gives 0 here.
  return coll_point_in_polygon(coll_segment_plane_point(p, q, n, d), corners, count);
}
