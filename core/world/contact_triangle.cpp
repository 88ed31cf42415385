#include "core/world/contact_triangle.h"

#include "core/world/coll_math.h"

namespace {

struct dvec {
  double x, y, z;
};

dvec minus(const Vector3& p, const Vector3& q) {
  return {static_cast<double>(p.x) - q.x, static_cast<double>(p.y) - q.y, static_cast<double>(p.z) - q.z};
}
dvec cross(const dvec& u, const dvec& v) {
  return {u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x};
}
double dot(const dvec& u, const dvec& v) { return u.x * v.x + u.y * v.y + u.z * v.z; }

bool before(const Vector3& u, const Vector3& v) {
  if (u.x != v.x) return u.x < v.x;
  if (u.y != v.y) return u.y < v.y;
  return u.z < v.z;
}

// Which side of the edge from u to v the point p lies on, seen along n
// (positive: the side a counter-clockwise turn about n leads to). The edge is
// always measured from its lesser corner, so two triangles that share it get
// the same number with opposite signs and no point on it falls between them.
double edge_side(const Vector3& u, const Vector3& v, const Vector3& p, const dvec& n) {
  const bool swapped = before(v, u);
  const Vector3& from = swapped ? v : u;
  const Vector3& to = swapped ? u : v;
  const double side = dot(n, cross(minus(to, from), minus(p, from)));
  return swapped ? -side : side;
}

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

// Edge tests in double precision rather than a sum of angles: the sum of
// float angles misses points near the shared edge of huge triangles (a water
// plane), where a sphere would then fall through for a frame.
int coll_point_in_triangle(const Vector3& p, const Vector3& a, const Vector3& b, const Vector3& c) {
  const dvec n = cross(minus(b, a), minus(c, a));
  if (dot(n, n) == 0.0) return 0;  // no area
  return edge_side(a, b, p, n) >= 0.0 && edge_side(b, c, p, n) >= 0.0 && edge_side(c, a, p, n) >= 0.0 ? 1 : 0;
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
