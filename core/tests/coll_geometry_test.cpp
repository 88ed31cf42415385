/*
 * Tests the collision geometry helpers against fixed shapes with worked numbers: closest points on
 * segments, plane constants and distances, ray and segment crossings, ray–sphere roots,
 * point-in-triangle and point-in-polygon, and sphere contact with triangles and polygons. Most
 * cases use the right triangle A, B, C lying in the plane y = 0 with normal UP, so each expected
 * value can be checked by hand. Table-driven cases carry a label that is printed with any failure.
 * One test samples thousands of points along the shared edge of two large triangles to check that
 * no point falls between them.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/world/coll_math.h"
#include "core/world/coll_polygon.h"
#include "core/world/contact_triangle.h"

namespace {

// The triangle's legs run 4 along x and 4 along z, so its long edge from B to C is the line x + z
// = 4; taken in the order A, C, B its normal is UP.
const Vector3 A(0, 0, 0), B(4, 0, 0), C(0, 0, 4), UP(0, 1, 0);

// Each axis is checked on its own, so a failure names the component that is off.
void expect_near(const Vector3& got, const Vector3& want, float tol = 1e-5f) {
  EXPECT_NEAR(got.x, want.x, tol);
  EXPECT_NEAR(got.y, want.y, tol);
  EXPECT_NEAR(got.z, want.z, tol);
}

TEST(CollGeometry, ContactTriangleStartsAtZero) {
  const contact_triangle t;
  for (const Vector3* v : {&t.a, &t.b, &t.c, &t.normal, &t.velocity}) expect_near(*v, Vector3());
}

TEST(CollGeometry, ClosestPointOnSegment) {
  // Points past either end clamp to that end; (1.5, 2, 7) keeps only its x, giving (1.5, 0, 0).
  expect_near(coll_closest_on_segment(A, B, Vector3(-3, 1, 0)), A);
  expect_near(coll_closest_on_segment(A, B, Vector3(9, 1, 0)), B);
  expect_near(coll_closest_on_segment(A, B, Vector3(1.5f, 2, 7)), Vector3(1.5f, 0, 0));
  // A segment without length: the point itself, from either side.
  expect_near(coll_closest_on_segment(B, B, Vector3(-3, 5, 1)), B);
  expect_near(coll_closest_on_segment(B, B, Vector3(9, 5, 1)), B);
}

TEST(CollGeometry, PlanesAndRays) {
  // UP·(5, 2, 5) = 2 and the constant is its negation, so the signed distance of (0, -1, 0) is -1
  // + (-2) = -3.
  const float d = coll_plane_constant(UP, Vector3(5, 2, 5));  // the plane y = 2
  EXPECT_FLOAT_EQ(d, -2);
  EXPECT_FLOAT_EQ(coll_plane_distance(UP, d, Vector3(0, -1, 0)), -3);
  EXPECT_FLOAT_EQ(coll_plane_abs_distance(UP, d, Vector3(0, -1, 0)), 3);

  float dist = 0;
  // A centre at y 2.5 is 0.5 from the plane, inside the radius of 1; the check is strict, so a
  // distance of exactly r does not count.
  EXPECT_EQ(coll_sphere_touches_plane(Vector3(0, 2.5f, 0), 1, UP, d, dist), 1);
  EXPECT_FLOAT_EQ(dist, 0.5f);
  EXPECT_EQ(coll_sphere_touches_plane(Vector3(0, 3, 0), 1, UP, d, dist), 0);  // exactly r: no

  // The ray falls 10 in y; it reaches y = 2 after 3 of those 10, a fraction of 0.3, at (1, 2, 1).
  expect_near(coll_ray_plane_point(Vector3(1, 5, 1), Vector3(0, -10, 0), UP, d), Vector3(1, 2, 1));
  EXPECT_FLOAT_EQ(coll_ray_plane_fraction(Vector3(1, 5, 1), Vector3(0, -10, 0), UP, d), 0.3f);
  // Parallel rays: the origin and a zero fraction.
  expect_near(coll_ray_plane_point(Vector3(1, 5, 1), Vector3(3, 0, 0), UP, d), Vector3(1, 5, 1));
  EXPECT_EQ(coll_ray_plane_fraction(Vector3(1, 5, 1), Vector3(3, 0, 0), UP, d), 0.0f);

  // A segment that starts on the plane itself is not counted as crossing it.
  EXPECT_EQ(coll_segment_crosses_plane(Vector3(0, 0, 0), Vector3(0, 4, 0), UP, d), 1);
  EXPECT_EQ(coll_segment_crosses_plane(Vector3(0, 2, 0), Vector3(0, 4, 0), UP, d), 0);
  // From y 0 to y 4 the plane y = 2 is met halfway, at (2, 2, 0).
  expect_near(coll_segment_plane_point(Vector3(0, 0, 0), Vector3(4, 4, 0), UP, d), Vector3(2, 2, 0));
  expect_near(coll_reflect(Vector3(1, -2, 0), UP), Vector3(1, 2, 0));
}

TEST(CollGeometry, VectorHelpers) {
  EXPECT_FLOAT_EQ(vec3_length(Vector3(2, 3, 6)), 7);
  EXPECT_FLOAT_EQ(coll_length_sq(Vector3(2, 3, 6)), 49);
  EXPECT_FLOAT_EQ(coll_distance(Vector3(1, 1, 1), Vector3(3, 4, 7)), 7);
  EXPECT_FLOAT_EQ(coll_distance_sq(Vector3(1, 1, 1), Vector3(3, 4, 7)), 49);
  EXPECT_FLOAT_EQ(vec2_length(3, 4), 5);
  expect_near(vec3_normalized(Vector3(0, 0, -5)), Vector3(0, 0, -1));
  // Normalizing a zero vector gives a non-finite result, not a zero vector.
  EXPECT_FALSE(std::isfinite(vec3_normalized(Vector3()).x));
  expect_near(coll_triangle_normal(A, C, B), UP);
  EXPECT_NEAR(coll_angle_between(Vector3(1, 0, 0), Vector3(0, 0, 3)), 1.5707964f, 1e-6f);
  // A zero vector gives an angle of 0 rather than a non-finite value.
  EXPECT_EQ(coll_angle_between(Vector3(), Vector3(0, 0, 3)), 0.0f);
}

TEST(CollGeometry, RaySphereRoots) {
  struct row {
    const char* what;
    Vector3 origin, direction;
    int roots;
    double t1, t2;
  };
  const Vector3 centre(0, 0, 10);
  // The sphere has centre z = 10 and radius 2, so a ray along +z meets it at z 8 and 12; t1 is the
  // larger root. With direction (0, 0, -2) those points lie at t = -6 and -4, measured in
  // multiples of the direction.
  const row rows[] = {
      {"through the centre", Vector3(0, 0, 0), Vector3(0, 0, 1), 2, 12, 8},
      {"backwards", Vector3(0, 0, 0), Vector3(0, 0, -2), 2, -4, -6},
      {"grazing", Vector3(2, 0, 0), Vector3(0, 0, 1), 1, 10, 10},
      {"passing by", Vector3(3, 0, 0), Vector3(0, 0, 1), 0, 0, 0},
      {"no direction", Vector3(0, 0, 10), Vector3(0, 0, 0), 0, 0, 0},
  };
  for (const row& r : rows) {
    // Both roots start at -99, so the rows with no roots also prove that both are written as 0.
    double t1 = -99, t2 = -99;
    EXPECT_EQ(coll_ray_sphere(r.origin, r.direction, centre, 2, t1, t2), r.roots) << r.what;
    EXPECT_NEAR(t1, r.t1, 1e-9) << r.what;
    EXPECT_NEAR(t2, r.t2, 1e-9) << r.what;
  }
  double t1, t2;
  // Along a segment the roots are fractions of its length: 12/20 = 0.6 and 8/20 = 0.4.
  EXPECT_EQ(coll_segment_sphere(Vector3(0, 0, 0), Vector3(0, 0, 20), centre, 2, t1, t2), 2);
  EXPECT_NEAR(t1, 0.6, 1e-9);
  EXPECT_NEAR(t2, 0.4, 1e-9);
}

TEST(CollGeometry, PointInTriangle) {
  struct row {
    const char* what;
    Vector3 p;
    int inside;
  };
  const row rows[] = {
      {"inside", Vector3(1, 0, 1), 1},
      {"near a corner", Vector3(3.9f, 0, 0.05f), 1},
      {"above the face", Vector3(1, 3, 1), 1},  // taken along the normal into the plane
      {"beyond the long edge", Vector3(3, 0, 3), 0},
      {"beside a short edge", Vector3(-0.1f, 0, 1), 0},
      {"just beyond the long edge", Vector3(2.001f, 0, 2.001f), 0},
      // The boundary belongs to the triangle, so neighbours leave no gap.
      {"on a corner", A, 1},
      {"on another corner", B, 1},
      {"on the long edge", Vector3(2, 0, 2), 1},
  };
  for (const row& r : rows) EXPECT_EQ(coll_point_in_triangle(r.p, A, B, C), r.inside) << r.what;
  // Without area nothing is inside.
  EXPECT_EQ(coll_point_in_triangle(Vector3(1, 0, 0), A, B, Vector3(2, 0, 0)), 0);
}

// Every point near the shared edge of two neighbours lies in one of them,
// however large they are and whichever way round each names the edge.
TEST(CollGeometry, SharedEdgesLeaveNoGap) {
  // Coordinates this large test how the edge check holds up under float precision.
  const float far = 100000.0f;
  struct pair {
    const char* what;
    Vector3 t1[3], t2[3];
  };
  const pair pairs[] = {
      // The car's water plane: two triangles meeting on the line x = z.
      {"water plane",
       {Vector3(-far, 9, -far), Vector3(far, 9, far), Vector3(far, 9, -far)},
       {Vector3(-far, 9, -far), Vector3(far, 9, far), Vector3(-far, 9, far)}},
      // A terrain cell whose triangles name their diagonal in opposite orders.
      {"terrain cell",
       {Vector3(0, 0, 0), Vector3(50, 3, 50), Vector3(50, 1, 0)},
       {Vector3(50, 3, 50), Vector3(0, 0, 0), Vector3(0, 2, 50)}},
  };
  for (const pair& q : pairs) {
    int missed = 0, sampled = 0;
    for (int i = 0; i < 3250; ++i) {
      // Points spread along the diagonal and up to 60 units across it
      // (within the cell for the terrain), at the height of the plane.
      const float along = (q.t1[1].x - q.t1[0].x) * ((i * 7919) % 3250) / 3250.0f + q.t1[0].x;
      // For i = 1 the along index is 7919 % 3250 = 1419 and the across value is 104729 % 2001 =
      // 677, giving 0.677 - 1 = -0.323; the primes scatter the samples instead of walking them in
      // order.
      const float across = (q.t1[1].x > 1000 ? 60.0f : 1.0f) * (((i * 104729) % 2001) / 1000.0f - 1.0f);
      // Since the diagonal is the line x = z, adding the offset to x and taking it from z moves
      // the point straight across the edge.
      const float x = along + across, z = along - across;
      // The height is interpolated along the diagonal between its end heights, 0 to 3 for the
      // terrain, so the point sits level with the edge.
      const float y = q.t1[0].y + (q.t1[1].y - q.t1[0].y) * (along - q.t1[0].x) / (q.t1[1].x - q.t1[0].x);
      const Vector3 p(x, y, z);
      const float lo = q.t1[0].x, hi = q.t1[1].x;
      // Only the square from lo to hi in both x and z is covered by the two triangles together.
      if (x < lo || x > hi || z < lo || z > hi) continue;  // outside the pair
      ++sampled;
      if (!coll_point_in_triangle(p, q.t1[0], q.t1[1], q.t1[2]) &&
          !coll_point_in_triangle(p, q.t2[0], q.t2[1], q.t2[2]))
        ++missed;
    }
    EXPECT_EQ(missed, 0) << q.what << ": " << missed << " of " << sampled;
  }
}

TEST(CollGeometry, SphereAgainstTriangle) {
  struct row {
    const char* what;
    Vector3 centre;
    int touches, touches_half;
    bool may_touch;  // the corner-box test a gatherer makes first
  };
  // With r = 1 the box is the triangle's bounds grown by 1: x and z from -1 to 5, y from -1 to 1.
  // The corner at (-0.8, 0, -0.8) lies inside the box but about 1.13 from A, so it does not touch.
  // At (-0.6, 0, -0.6) the distance is about 0.85, which touches at full radius but not at half. A
  // NaN centre passes the box test yet touches nothing.
  const row rows[] = {
      {"over the face", Vector3(1, 0.5f, 1), 1, 1, true},
      {"under the face", Vector3(1, -0.5f, 1), 1, 1, true},
      {"too high", Vector3(1, 1.5f, 1), 0, 0, false},
      {"beside an edge, within r", Vector3(-0.8f, 0.1f, 2), 1, 0, true},
      {"beside an edge, within r/2", Vector3(-0.4f, 0.1f, 2), 1, 1, true},
      {"off a corner", Vector3(-0.6f, 0, -0.6f), 1, 0, true},
      {"touching the corner, on the box's edge", Vector3(-1, 0, 0), 0, 0, true},
      {"off a corner, beyond the box", Vector3(-0.8f, 0, -0.8f), 0, 0, true},
      {"in the plane, far away", Vector3(9, 0, 9), 0, 0, false},
      {"just past the box along x", Vector3(5.01f, 0, 0), 0, 0, false},
      {"not a number", Vector3(std::nanf(""), 0, 0), 0, 0, true},
  };
  for (const row& r : rows) {
    EXPECT_EQ(coll_sphere_triangle(r.centre, 1, A, B, C, UP), r.touches) << r.what;
    EXPECT_EQ(coll_sphere_triangle_half(r.centre, 1, A, B, C, UP), r.touches_half) << r.what;
    EXPECT_EQ(coll_sphere_may_touch_triangle(r.centre, 1, A, B, C), r.may_touch) << r.what;
  }
  // (2, 0.5, 2) lies above the long edge, 0.5 away; (1, 0.5, 1) is about 1.12 from the nearest leg
  // and 1.41 from the long edge.
  EXPECT_EQ(coll_edge_within(Vector3(2, 0.5f, 2), 1, A, B, C), 1);  // the hypotenuse
  EXPECT_EQ(coll_edge_within(Vector3(1, 0.5f, 1), 1, A, B, C), 0);
}

TEST(CollGeometry, Polygons) {
  const Vector3 square[4] = {Vector3(0, 0, 0), Vector3(2, 0, 0), Vector3(2, 0, 2), Vector3(0, 0, 2)};
  EXPECT_EQ(coll_point_in_polygon(Vector3(1.8f, 0, 1.8f), square, 4), 1);
  EXPECT_EQ(coll_point_in_polygon(Vector3(2.2f, 0, 1), square, 4), 0);
  // (2.5, 0, 1) is 0.5 beyond the edge x = 2, inside r; (3.5, 0, 1) is 1.5 beyond it, outside.
  EXPECT_EQ(coll_polygon_edge_within(Vector3(2.5f, 0, 1), 1, square, 4), 1);
  EXPECT_EQ(coll_polygon_edge_within(Vector3(3.5f, 0, 1), 1, square, 4), 0);
  EXPECT_EQ(coll_sphere_polygon(Vector3(1.8f, 0.9f, 1.8f), 1, square, 4, UP), 1);
  // The centre lies outside the square but only about 0.58 from its edge, so the sphere touches.
  EXPECT_EQ(coll_sphere_polygon(Vector3(2.5f, 0.3f, 1), 1, square, 4, UP), 1);
  EXPECT_EQ(coll_sphere_polygon(Vector3(1, 1.1f, 1), 1, square, 4, UP), 0);
  // Both segments span y 1 to -1 and cross the plane; only the one at x 1.9 crosses inside the
  // square. The third ends at y 0.5 and never reaches the plane.
  EXPECT_EQ(coll_segment_polygon(Vector3(1.9f, 1, 1), Vector3(1.9f, -1, 1), square, 4, UP), 1);
  EXPECT_EQ(coll_segment_polygon(Vector3(2.1f, 1, 1), Vector3(2.1f, -1, 1), square, 4, UP), 0);
  EXPECT_EQ(coll_segment_polygon(Vector3(1, 1, 1), Vector3(1, 0.5f, 1), square, 4, UP), 0);
}

}  // namespace
