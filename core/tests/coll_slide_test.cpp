#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/world/coll_slide.h"

namespace {

contact_triangle tri(Vector3 a, Vector3 b, Vector3 c, Vector3 normal) {
  contact_triangle t;
  t.a = a, t.b = b, t.c = c, t.normal = normal;
  return t;
}

// A big square in the plane y = height, facing up.
std::vector<contact_triangle> floor_at(float height) {
  const float e = 100;
  return {tri(Vector3(-e, height, -e), Vector3(e, height, -e), Vector3(e, height, e), Vector3(0, 1, 0)),
          tri(Vector3(-e, height, -e), Vector3(e, height, e), Vector3(-e, height, e), Vector3(0, 1, 0))};
}

// A big wall in the plane x = at, facing towards -x when facing_minus_x.
std::vector<contact_triangle> wall_at(float at, bool facing_minus_x = true) {
  const float e = 100;
  const Vector3 n(facing_minus_x ? -1.0f : 1.0f, 0, 0);
  return {tri(Vector3(at, -e, -e), Vector3(at, e, -e), Vector3(at, e, e), n),
          tri(Vector3(at, -e, -e), Vector3(at, e, e), Vector3(at, -e, e), n)};
}

std::vector<contact_triangle> operator+(std::vector<contact_triangle> a,
                                        const std::vector<contact_triangle>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

void expect_near(const Vector3& got, const Vector3& want, float tol = 1e-4f) {
  EXPECT_NEAR(got.x, want.x, tol);
  EXPECT_NEAR(got.y, want.y, tol);
  EXPECT_NEAR(got.z, want.z, tol);
}

TEST(SphereSlide, EmptyListMovesAllTheWay) {
  const std::vector<contact_triangle> none;
  expect_near(coll_sphere_slide(none, Vector3(3, -2, 7), Vector3(1, 1, 1), 0.5f), Vector3(3, -2, 7),
              1e-6f);
  EXPECT_EQ(coll_ground_probe(none, Vector3(0, 1, 0), 1, 45, 10), -1);
}

TEST(SphereSlide, EmbeddedInFloorIsLiftedAndKeepsTheSidewaysMotion) {
  const Vector3 end = coll_sphere_slide(floor_at(0), Vector3(2, 0.5f, 0), Vector3(0, 0.5f, 0), 1);
  expect_near(end, Vector3(2, 1, 0));
  EXPECT_GE(end.y, 1.0f);
}

TEST(SphereSlide, TinyMotionStillLiftsOutOfTheFloorOnce) {
  // The first pass always runs; the sideways rest is then too short to go on.
  const Vector3 end = coll_sphere_slide(floor_at(0), Vector3(1e-5f, 0.5f, 0), Vector3(0, 0.5f, 0), 1);
  expect_near(end, Vector3(0, 1, 0), 1e-5f);
}

TEST(SphereSlide, RestingOnFloorMovesFreelyAlongIt) {
  const Vector3 end = coll_sphere_slide(floor_at(0), Vector3(5, 1, -3), Vector3(0, 1, 0), 1);
  EXPECT_EQ(end.x, 5.0f);
  EXPECT_EQ(end.y, 1.0f);
  EXPECT_EQ(end.z, -3.0f);
}

TEST(SphereSlide, StopsAtAWallItRunsStraightInto) {
  const Vector3 end = coll_sphere_slide(wall_at(5), Vector3(10, 0, 0), Vector3(0, 0, 0), 1);
  EXPECT_NEAR(end.x, 4.0f, 1e-5f);
  EXPECT_LT(end.x, 4.0f);  // pushed back out of the wall
  EXPECT_EQ(end.y, 0.0f);
  EXPECT_EQ(end.z, 0.0f);
}

TEST(SphereSlide, SlidesAlongAWallHitAtAnAngle) {
  const Vector3 end = coll_sphere_slide(wall_at(5), Vector3(10, 0, 5), Vector3(0, 0, 0), 1);
  expect_near(end, Vector3(4, 0, 5));
}

TEST(SphereSlide, DroppedExactlyOntoTheFloorLandsWhereItFalls) {
  // The fall ends exactly at the contact: the sphere lands under its start and
  // does not drift sideways.
  for (const float x : {0.0f, 5.0f, -30.0f}) {
    const Vector3 end = coll_sphere_slide(floor_at(0), Vector3(x, 1, 2), Vector3(x, 3, 2), 1);
    expect_near(end, Vector3(x, 1, 2));
  }
  // Falling further stops on the floor as well.
  expect_near(coll_sphere_slide(floor_at(0), Vector3(5, -4, 2), Vector3(5, 3, 2), 1), Vector3(5, 1, 2));
}

TEST(SphereSlide, SlideBackAgainstTheRequestIsCancelled) {
  // A sphere overlapping the near edge of a floor strip (x >= 0.3) backs away
  // from it: it is pushed out until the edge touches its surface, and the
  // slide, which would lead back towards the edge, is dropped.
  const std::vector<contact_triangle> strip = {
      tri(Vector3(0.3f, 0, 10), Vector3(0.3f, 0, -10), Vector3(10, 0, 0), Vector3(0, 1, 0))};
  const Vector3 end = coll_sphere_slide(strip, Vector3(-0.2f, 0.5f, 0), Vector3(0, 0.5f, 0), 1);
  expect_near(end, Vector3(0.3f - std::sqrt(0.75f), 0.5f, 0));
}

TEST(SphereSlide, OfTwoTouchingContactsTheNearerOrElseTheEarlierWins) {
  // Embedded 0.5 deep in the floor and either 0.5 or 0.6 deep in a wall facing
  // +x; with no motion one pass pushes it out of one of them only.
  struct row {
    const char* what;
    std::vector<contact_triangle> list;
    Vector3 end;
  };
  const Vector3 start(0, 0.5f, 0);
  const row rows[] = {
      {"equal, floor first", floor_at(0) + wall_at(-0.5f, false), Vector3(0, 1, 0)},
      {"equal, wall first", wall_at(-0.5f, false) + floor_at(0), Vector3(0.5f, 0.5f, 0)},
      {"wall nearer, floor first", floor_at(0) + wall_at(-0.4f, false), Vector3(0.6f, 0.5f, 0)},
  };
  for (const row& r : rows) expect_near(coll_sphere_slide(r.list, start, start, 1), r.end);
}

TEST(GroundProbe, AcceptsOnlyFacesGentlerThanTheLimit) {
  const float s = 0.6f, c = 0.8f;
  const float e = 50;
  // Through the origin: gentle (normal y 0.8), steep (normal y 0.6), a wall.
  const contact_triangle gentle = tri(Vector3(-e, s * e / c, 0), Vector3(e, -s * e / c, -e),
                                      Vector3(e, -s * e / c, e), Vector3(s, c, 0));
  const contact_triangle steep = tri(Vector3(-e, c * e / s, 0), Vector3(e, -c * e / s, -e),
                                     Vector3(e, -c * e / s, e), Vector3(c, s, 0));
  const contact_triangle wall = wall_at(0.5f)[0];
  const Vector3 centre(0, 2, 0);
  EXPECT_EQ(coll_ground_probe({gentle}, centre, 1, 45, 5), 0);
  EXPECT_EQ(coll_ground_probe({steep}, centre, 1, 45, 5), -1);
  EXPECT_EQ(coll_ground_probe({steep}, centre, 1, 60, 5), 0);
  EXPECT_EQ(coll_ground_probe({wall}, centre, 1, 45, 5), -1);
  EXPECT_EQ(coll_ground_probe({wall, steep, gentle, floor_at(-1)[0]}, centre, 1, 45, 5), 2);
  // Out of reach below, and behind the probe.
  EXPECT_EQ(coll_ground_probe(floor_at(-5), centre, 1, 45, 5), -1);
  EXPECT_EQ(coll_ground_probe(floor_at(-3.9f), centre, 1, 45, 5), 0);
  EXPECT_EQ(coll_ground_probe(floor_at(4), centre, 1, 45, 5), -1);
}

}  // namespace
