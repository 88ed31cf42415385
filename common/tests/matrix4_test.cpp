// The shared matrix library: the numbers the engine's conventions rely on.
#include "common/matrix4.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

void expect_point(const Vector3& p, float x, float y, float z) {
  EXPECT_NEAR(p.x, x, 1e-5f);
  EXPECT_NEAR(p.y, y, 1e-5f);
  EXPECT_NEAR(p.z, z, 1e-5f);
}

TEST(Matrix4Test, SingleAxisRotationsHaveTheLibraryForm) {
  const float a = 0.3f, c = std::cos(a), s = std::sin(a);
  float m[16];
  mat4_rotation_yaw_pitch_roll(m, 0, a, 0);  // pitch: Rx
  EXPECT_NEAR(m[5], c, 1e-6);
  EXPECT_NEAR(m[6], s, 1e-6);
  EXPECT_NEAR(m[9], -s, 1e-6);
  mat4_rotation_yaw_pitch_roll(m, a, 0, 0);  // yaw: Ry
  EXPECT_NEAR(m[2], -s, 1e-6);
  EXPECT_NEAR(m[8], s, 1e-6);
  mat4_rotation_yaw_pitch_roll(m, 0, 0, a);  // roll: Rz
  EXPECT_NEAR(m[1], s, 1e-6);
  EXPECT_NEAR(m[4], -s, 1e-6);
}

TEST(Matrix4Test, RotationsTurnAboutZThenXThenY) {
  const float quarter = 90 * kDegToRad;
  float r[16], t[16], world[16];
  mat4_rotation_yaw_pitch_roll(r, quarter, 0, 0);
  expect_point(mat4_transform_point(r, Vector3(1, 0, 0)), 0, 0, -1);
  mat4_translation(t, 1, 0, 0);
  mat4_multiply(world, r, t);
  expect_point(mat4_transform_point(world, Vector3(1, 0, 0)), 1, 0, -1);
  // Roll 90 then yaw 90: +x goes to +y by the roll and stays there.
  mat4_rotation_yaw_pitch_roll(r, quarter, 0, quarter);
  expect_point(mat4_transform_point(r, Vector3(1, 0, 0)), 0, 1, 0);
  // Pitch 90 then yaw 90: +z goes to -y by the pitch and stays there.
  mat4_rotation_yaw_pitch_roll(r, quarter, quarter, 0);
  expect_point(mat4_transform_point(r, Vector3(0, 0, 1)), 0, -1, 0);
  // The product and the transpose may be written over an operand.
  mat4_multiply(t, t, t);
  EXPECT_EQ(t[12], 2.0f);
  mat4_transpose(t, t);
  EXPECT_EQ(t[3], 2.0f);
}

TEST(Matrix4Test, ProjectionFigures) {
  float p[16];
  mat4_perspective_fov_rh(p, 45 * kDegToRad, 4.0f / 3.0f, 0.1f, 10000.0f);
  EXPECT_NEAR(p[5], 2.4142, 1e-4);
  EXPECT_NEAR(p[0], 2.4142 * 0.75, 1e-4);
  EXPECT_NEAR(p[10], -1.00001, 1e-6);
  EXPECT_FLOAT_EQ(p[11], -1);
  EXPECT_NEAR(p[14], -0.100001, 1e-6);
  EXPECT_EQ(p[15], 0.0f);
  float o[16];
  mat4_ortho_rh(o, 800, 600, 0.1f, 100.0f);
  EXPECT_FLOAT_EQ(o[0], 2.0f / 800);
  EXPECT_FLOAT_EQ(o[5], 2.0f / 600);
  EXPECT_FLOAT_EQ(o[10], 1.0f / (0.1f - 100.0f));
  EXPECT_FLOAT_EQ(o[14], 0.1f / (0.1f - 100.0f));
  EXPECT_EQ(o[15], 1.0f);
}

TEST(Matrix4Test, LookAtPutsTheTargetAheadOnMinusZ) {
  float v[16];
  mat4_look_at_rh(v, Vector3(0, 0, 10), Vector3(0, 0, 0), Vector3(0, 1, 0));
  expect_point(mat4_transform_point(v, Vector3(0, 0, 0)), 0, 0, -10);
  expect_point(mat4_transform_point(v, Vector3(1, 2, 0)), 1, 2, -10);
}

}  // namespace
