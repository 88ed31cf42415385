/*
 * Vector, plane, segment and ray helpers for sphere collision. The plane functions take a unit
 * normal n and a constant d with n·p + d = 0 on the plane, and coll_plane_constant derives d from
 * any point on it. The segment forms pass v = q - p to the ray forms, so parameter 1 is the
 * segment's far end. The ray-sphere roots are computed in double.
 */
#include "core/world/coll_math.h"

#include <cmath>

Vector3 vec3_normalized(const Vector3& v) { return v / v.length(); }

float vec3_length(const Vector3& v) { return v.length(); }

float coll_length_sq(const Vector3& v) { return v.dot(v); }

float coll_distance(const Vector3& p, const Vector3& q) { return (p - q).length(); }

float coll_distance_sq(const Vector3& p, const Vector3& q) {
  const Vector3 d = p - q;
  return d.dot(d);
}

// Length in the horizontal x-z plane; y plays no part.
float vec2_length(float x, float z) { return std::sqrt(x * x + z * z); }

// Example: v = (1,-1,0) and n = (0,1,0) give v·n = -1, so v - n·(-2) = (1,1,0).
Vector3 coll_reflect(const Vector3& v, const Vector3& n) { return v - n * (2.0f * v.dot(n)); }

// Example: n = (0,1,0) through (0,5,0) gives d = -5, so a point at y = 7 lies at signed distance
// 2.
float coll_plane_constant(const Vector3& n, const Vector3& point) { return -n.dot(point); }

float coll_plane_distance(const Vector3& n, float d, const Vector3& p) { return n.dot(p) + d; }

float coll_plane_abs_distance(const Vector3& n, float d, const Vector3& p) {
  return std::fabs(n.dot(p) + d);
}

// Projects p onto the unit direction and clamps the result to the ends. Example: a = (0,0,0), b =
// (10,0,0) and p = (4,3,0) give t = 4 and the point (4,0,0); a p behind a gives a.
Vector3 coll_closest_on_segment(const Vector3& a, const Vector3& b, const Vector3& p) {
  Vector3 u = b - a;
  const float len = u.length();
  u.normalize();
  const float t = u.dot(p - a);
  if (t <= 0.0f) return a;
  if (t >= len) return b;
  return a + u * t;
}

int coll_sphere_touches_plane(const Vector3& p, float r, const Vector3& n, float d, float& dist) {
  dist = n.dot(p) + d;
  // The comparison is strict, so a sphere exactly tangent to the plane does not count.
  return std::fabs(dist) < r ? 1 : 0;
}

float coll_angle_between(const Vector3& u, const Vector3& v) {
  const float angle = std::acos(u.dot(v) / (v.length() * u.length()));
  return std::isfinite(angle) ? angle : 0.0f;
}

Vector3 coll_ray_plane_point(const Vector3& o, const Vector3& v, const Vector3& n, float d) {
  const Vector3 u = vec3_normalized(v);
  // With u of unit length, -(n·o + d)/den is the distance along u to the plane. Example: o =
  // (0,5,0), v = (0,-3,0), n = (0,1,0), d = 0 gives den = -1 and the point (0,0,0).
  const float den = n.dot(u);
  if (den == 0.0f) return o;
  return o - u * ((n.dot(o) + d) / den);
}

float coll_ray_plane_fraction(const Vector3& o, const Vector3& v, const Vector3& n, float d) {
  const Vector3 u = vec3_normalized(v);
  const float den = n.dot(u);
  if (den == 0.0f) return 0.0f;
  // Dividing by |v| turns that distance into a share of v; the same example gives 5/3.
  return -((n.dot(o) + d) / den) / v.length();
}

int coll_ray_sphere(const Vector3& o, const Vector3& v, const Vector3& c, float r, double& t1,
                    double& t2) {
  auto dot = [](const Vector3& p, const Vector3& q) {
    return static_cast<double>(p.x) * q.x + static_cast<double>(p.y) * q.y +
           static_cast<double>(p.z) * q.z;
  };
  // The coefficients of |o + v t - c|² = r², so cc is |c - o|² - r².
  const double a = dot(v, v);
  const double b = 2.0 * (v.x * (static_cast<double>(o.x) - c.x) +
                          v.y * (static_cast<double>(o.y) - c.y) +
                          v.z * (static_cast<double>(o.z) - c.z));
  const double cc = dot(c, c) + dot(o, o) - 2.0 * dot(c, o) - static_cast<double>(r) * r;
  const double disc = b * b - 4.0 * a * cc;
  // a is 0 only for a zero v, which has no roots.
  if (disc < 0.0 || a == 0.0) {
    t1 = t2 = 0.0;
    return 0;
  }
  if (disc == 0.0) {
    t1 = t2 = -b / (2.0 * a);
    return 1;
  }
  const double s = std::sqrt(disc);
  // a is positive here, so the root taken with +s is the larger one. Example: o = 0, v = (1,0,0),
  // c = (5,0,0) and r = 1 give disc = 4, t1 = 6 and t2 = 4.
  t1 = (-b + s) / (2.0 * a);
  t2 = (-b - s) / (2.0 * a);
  return 2;
}

int coll_segment_crosses_plane(const Vector3& p, const Vector3& q, const Vector3& n, float d) {
  // The product is negative only when the ends lie strictly on opposite sides; an end lying on the
  // plane gives 0.
  return (n.dot(p) + d) * (n.dot(q) + d) < 0.0f ? 1 : 0;
}

Vector3 coll_segment_plane_point(const Vector3& p, const Vector3& q, const Vector3& n, float d) {
  return coll_ray_plane_point(p, q - p, n, d);
}

int coll_segment_sphere(const Vector3& p, const Vector3& q, const Vector3& c, float r, double& t1,
                        double& t2) {
  return coll_ray_sphere(p, q - p, c, r, t1, t2);
}
