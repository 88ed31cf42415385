#include <gtest/gtest.h>

#include <cmath>

#include "collision/coldet.h"
#include "core/world/coll_placement.h"

namespace {

Vector3 transform(const float* m, const Vector3& p) {
  return Vector3(p.x * m[0] + p.y * m[4] + p.z * m[8] + m[12],
                 p.x * m[1] + p.y * m[5] + p.z * m[9] + m[13],
                 p.x * m[2] + p.y * m[6] + p.z * m[10] + m[14]);
}

void expect_near(const Vector3& got, const Vector3& want) {
  EXPECT_NEAR(got.x, want.x, 1e-5f);
  EXPECT_NEAR(got.y, want.y, 1e-5f);
  EXPECT_NEAR(got.z, want.z, 1e-5f);
}

void expect_same(const coll_placement& a, const coll_placement& b) {
  float ma[16], mb[16];
  a.world_matrix(ma);
  b.world_matrix(mb);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(ma[i], mb[i]) << "element " << i;
}

TEST(CollPlacement, StartsAtTheIdentity) {
  float m[16];
  coll_placement().world_matrix(m);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(m[i], i % 5 == 0 ? 1.0f : 0.0f) << "element " << i;
}

TEST(CollPlacement, TurnsLikeTheRenderInterface) {
  // Each axis on its own, then all three: the point is turned about z, then x,
  // then y, then moved.
  struct row {
    const char* what;
    float ax, ay, az;
    Vector3 point, want;
  };
  const row rows[] = {
      {"yaw 90 takes +x to -z", 0, 90, 0, Vector3(1, 0, 0), Vector3(0, 0, -1)},
      {"pitch 90 takes +y to +z", 90, 0, 0, Vector3(0, 1, 0), Vector3(0, 0, 1)},
      {"roll 90 takes +x to +y", 0, 0, 90, Vector3(1, 0, 0), Vector3(0, 1, 0)},
      // +x: roll to +y, pitch to +z, yaw to +x.
      {"roll, pitch, yaw", 90, 90, 90, Vector3(1, 0, 0), Vector3(1, 0, 0)},
      // +z: roll keeps it, pitch to -y, yaw keeps it.
      {"roll, pitch, yaw on z", 90, 90, 90, Vector3(0, 0, 1), Vector3(0, -1, 0)},
  };
  for (const row& r : rows) {
    coll_placement at;
    at.translate(10, 20, 30);
    at.rotate(r.ax, 1, 0, 0);
    at.rotate(r.ay, 0, 1, 0);
    at.rotate(r.az, 0, 0, 1);
    float m[16];
    at.world_matrix(m);
    SCOPED_TRACE(r.what);
    expect_near(transform(m, r.point), r.want + Vector3(10, 20, 30));
    EXPECT_EQ(m[3], 0.0f);
    EXPECT_EQ(m[15], 1.0f);
  }
}

TEST(CollPlacement, CallOrderDoesNotMatterAndCallsAccumulate) {
  coll_placement first, second;
  first.translate(1, 2, 3);
  first.rotate(30, 1, 0, 0);
  first.rotate(40, 0, 1, 0);
  first.translate(Vector3(1, 1, 1));
  second.rotate(20, 0, 1, 0);
  second.translate(2, 3, 4);
  second.rotate(30, 1, 0, 0);
  second.rotate(20, 0, 1, 0);
  expect_same(first, second);
  coll_placement diagonal;
  diagonal.rotate(10, 1, 2, 0);  // 10 about x and 20 about y at once
  coll_placement apart;
  apart.rotate(20, 0, 1, 0);
  apart.rotate(10, 1, 0, 0);
  expect_same(diagonal, apart);
}

TEST(CollPlacement, PlacesCollisionModels) {
  // A rod along +x turned by yaw 90 points along -z from its position.
  CollisionModel3D* rod = newCollisionModel3D(false);
  rod->add_triangle_coords(0, -0.1f, 0, 4, -0.1f, 0, 4, 0.1f, 0);
  rod->add_triangle_coords(0, -0.1f, 0, 4, 0.1f, 0, 0, 0.1f, 0);
  rod->finalise();
  CollisionModel3D* plate = newCollisionModel3D(false);
  plate->add_triangle_coords(-1, -1, 0, 1, -1, 0, 0, 1, 0);
  plate->finalise();

  coll_placement rod_at;
  rod_at.translate(5, 0, 0);
  rod_at.rotate(90, 0, 1, 0);
  float m[16];
  rod_at.world_matrix(m);
  rod->set_transform(m);
  auto plate_hit = [&](float x, float z) {  // a plate square to the z axis
    coll_placement at;
    at.translate(x, 0, z);
    at.world_matrix(m);
    plate->set_transform(m);
    return plate->collides_with(rod, -1, 0, nullptr);
  };
  EXPECT_TRUE(plate_hit(5, -2));
  EXPECT_FALSE(plate_hit(5, 2));
  EXPECT_FALSE(plate_hit(7, -2));
  rod->destroy(1);
  plate->destroy(1);
}

}  // namespace
