#include "core/world/coll_slide.h"

#include <cmath>

#include "core/world/coll_math.h"

namespace {

constexpr float kDegToRad = 0.017453292f;

// Where a sphere moving by motion first meets a triangle: the sphere point that
// touches (sphere_point), the surface point it touches (surface_point) and the
// move that brings them together (move = surface_point - sphere_point).
struct contact {
  Vector3 sphere_point, surface_point, move;
};

// The nearest of the three edge points to h; ties go to the later edge.
Vector3 nearest_edge_point(const Vector3& h, const contact_triangle& tri) {
  const Vector3 e1 = coll_closest_on_segment(tri.a, tri.b, h);
  const Vector3 e2 = coll_closest_on_segment(tri.b, tri.c, h);
  const Vector3 e3 = coll_closest_on_segment(tri.c, tri.a, h);
  const float d1 = coll_distance_sq(h, e1), d2 = coll_distance_sq(h, e2), d3 = coll_distance_sq(h, e3);
  if (d1 < d2) return d1 < d3 ? e1 : e3;
  return d2 < d3 ? e2 : e3;
}

// False when the sphere does not meet the triangle within this motion.
bool triangle_contact(const contact_triangle& tri, const Vector3& centre, float radius,
                      const Vector3& motion, contact& out) {
  const Vector3& n = tri.normal;
  const float d = coll_plane_constant(n, tri.a);
  Vector3 s = coll_plane_distance(n, d, centre) > 0.0f ? centre - n * radius : centre + n * radius;

  Vector3 h;
  float dist = 0.0f;
  if (coll_sphere_touches_plane(centre, 0.9999f * radius, n, d, dist)) {
    h = centre - n * dist;  // already cutting the plane: the foot of the centre
  } else {
    if (motion.dot(centre - s) > -0.000001f) return false;  // not moving towards the plane
    const float t = coll_ray_plane_fraction(s, motion, n, d);
    if (t > 1.0f) return false;                      // the plane is beyond this motion
    if (-radius / motion.length() > t) return false;  // more than a radius behind
    h = s + motion * t;
  }

  if (coll_point_in_triangle(h, tri.a, tri.b, tri.c)) {
    out = {s, h, h - s};
    return true;
  }

  // Outside the face: the nearest edge point, cast back along the motion onto
  // the sphere, gives the sphere point that meets it.
  const Vector3 q = nearest_edge_point(h, tri);
  double t1 = 0.0, t2 = 0.0;
  if (!coll_ray_sphere(q, motion, centre, radius, t1, t2)) return false;
  if (t1 <= 0.0 && t2 < 0.0) {
    if (t1 < -1.0) return false;
    s = q + motion * static_cast<float>(t1);
  } else if (t1 > 0.0 && t2 < 0.0) {
    const double t = std::fabs(t1) < std::fabs(t2) ? t1 : t2;
    s = q + motion * static_cast<float>(t);
  } else {
    return false;
  }
  out = {s, q, q - s};
  return true;
}

}  // namespace

Vector3 coll_sphere_slide(const std::vector<contact_triangle>& list, const Vector3& target,
                          const Vector3& start, float radius) {
  Vector3 position = start;
  Vector3 motion = target - position;
  const Vector3 requested = motion;
  const float radius_sq = radius * radius;
  Vector3 move = motion;
  Vector3 sphere_point, surface_point;  // the contact slid on; kept between passes
  int pass = 0;
  do {
    float nearest = 1e15f;
    bool found = false;  // a contact of this pass is held in sphere_point and surface_point
    for (const contact_triangle& tri : list) {
      contact c;
      if (!triangle_contact(tri, position, radius, motion, c)) continue;
      const float q2 = coll_distance_sq(c.surface_point, position);
      if (q2 < radius_sq) {
        // Touching already: the nearest such contact wins.
        if (q2 < nearest) {
          nearest = q2;
          move = c.move;
          sphere_point = c.sphere_point;
          surface_point = c.surface_point;
          found = true;
        }
      } else if (nearest > 5e14f && coll_length_sq(move) > coll_length_sq(c.move)) {
        // Ahead along the motion, while nothing touches: the shortest move wins.
        move = c.move;
        sphere_point = c.sphere_point;
        surface_point = c.surface_point;
        found = true;
      }
    }

    // A contact ahead that needs no shorter move than the whole motion (one
    // met exactly at its end) is not taken: the sphere goes all the way rather
    // than slide on the contact points of an earlier pass, or on none.
    if (!found) {
      position += move;
      motion = Vector3();
      pass = 1000;
      break;
    }
    // Slide on the plane through the contact point, square to the line from
    // the contact to the centre; what is left of the motion is projected on it.
    const Vector3 slide_normal = position - sphere_point;
    const float slide_d = -slide_normal.dot(surface_point);
    Vector3 rest =
        coll_ray_plane_point(sphere_point + motion, slide_normal, slide_normal, slide_d) - surface_point;
    if (requested.dot(rest) < 0.0f) rest = Vector3();  // never slide back against the request
    position += move;
    position += slide_normal * 0.000001f;  // out of the surface
    const Vector3 next_target = position + rest;
    motion = next_target - position;
    move = motion;
    ++pass;
  } while (coll_length_sq(motion) > 1e-8f && pass < 10);
  return position;
}

int coll_ground_probe(const std::vector<contact_triangle>& list, const Vector3& centre, float radius,
                      float max_slope_degrees, float length) {
  const Vector3 motion = Vector3(0.0f, -1.0f, 0.0f) * length;
  const float threshold = radius * std::cos(max_slope_degrees * kDegToRad);
  for (size_t i = 0; i < list.size(); ++i) {
    contact c;
    if (triangle_contact(list[i], centre, radius, motion, c) &&
        centre.y - c.sphere_point.y > threshold)
      return static_cast<int>(i);
  }
  return -1;
}
