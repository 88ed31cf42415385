/*
 * Checks Vector3 arithmetic, products and memory layout, the single-axis and x-then-y-then-z
 * rotation helpers, and angle_normalize, mostly against hand-computed values within 1e-6.
 */
#include "common/vector3.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

void expect_near(const Vector3& v, float x, float y, float z) {
  EXPECT_NEAR(v.x, x, 1e-6f);
  EXPECT_NEAR(v.y, y, 1e-6f);
  EXPECT_NEAR(v.z, z, 1e-6f);
}

TEST(Vector3, ArithmeticAndProducts) {
  const Vector3 a(1, 2, 3), b(4, -5, 6);
  expect_near(a + b, 5, -3, 9);
  expect_near(a - b, -3, 7, -3);
  expect_near(a * 2.0f, 2, 4, 6);
  expect_near(b / 2.0f, 2, -2.5f, 3);
  Vector3 c = a;
  (c += b) -= Vector3(1, 1, 1);
  expect_near(c, 4, -4, 8);
  EXPECT_FLOAT_EQ(a.dot(b), 12.0f);
  expect_near(Vector3(1, 0, 0).cross(Vector3(0, 1, 0)), 0, 0, 1);
  // (2*6 - 3*-5, 3*4 - 1*6, 1*-5 - 2*4) = (27, 6, -13).
  expect_near(a.cross(b), 27, 6, -13);
  EXPECT_FLOAT_EQ(Vector3(2, 3, 6).lengthSquared(), 49.0f);
  EXPECT_FLOAT_EQ(Vector3(2, 3, 6).length(), 7.0f);
  expect_near(Vector3(), 0, 0, 0);
}

TEST(Vector3, IsThreeFloatsInOrder) {
  float corners[6] = {1, 2, 3, 4, 5, 6};
  // Reading a float array as Vector3 values needs exactly three floats with no padding, and the
  // conversion to float* yields x, y, z in that order.
  const Vector3* v = reinterpret_cast<const Vector3*>(corners);
  expect_near(v[1], 4, 5, 6);
  Vector3 p(7, 8, 9);
  float* f = p;
  EXPECT_EQ(f[0], 7.0f);
  EXPECT_EQ(f[2], 9.0f);
}

// A zero vector, lengths of 1e-7 and NaN all give the x axis instead of being divided by a length
// too small to use.
TEST(Vector3, NormalizeFallsBackToTheXAxis) {
  struct Case { Vector3 in, out; } cases[] = {
      {{0, 0, 0}, {1, 0, 0}},
      {{0, 3, 4}, {0, 0.6f, 0.8f}},
      {{1e-7f, 0, 0}, {1, 0, 0}},
      {{0, -1e-7f, 0}, {1, 0, 0}},
      {{NAN, 0, 0}, {1, 0, 0}},
      {{0, 0, -5}, {0, 0, -1}},
  };
  for (auto c : cases) {
    c.in.normalize();
    expect_near(c.in, c.out.x, c.out.y, c.out.z);
  }
}

TEST(Rotation, QuarterTurnsAboutEachAxis) {
  expect_near(vec_rotate_y(Vector3(1, 0, 0), kPi / 2), 0, 0, 1);  // +x turns toward +z
  expect_near(vec_rotate_z(Vector3(1, 0, 0), kPi / 2), 0, 1, 0);
  expect_near(vec_rotate_x(Vector3(0, 1, 0), kPi / 2), 0, 0, 1);
  // The _sc forms take the sine first: (1, 0) is a quarter turn, whereas read the other way round
  // it would leave the point unchanged.
  expect_near(vec_rotate_x_sc(Vector3(0, 1, 0), 1, 0), 0, 0, 1);
  expect_near(vec_rotate_y_sc(Vector3(1, 0, 0), 1, 0), 0, 0, 1);
  expect_near(vec_rotate_z_sc(Vector3(1, 0, 0), 1, 0), 0, 1, 0);
  // The named axis keeps its value.
  expect_near(vec_rotate_y(Vector3(0, 5, 0), 1.0f), 0, 5, 0);
}

TEST(Rotation, ThreeAnglesApplyXThenYThenZ) {
  const Vector3 p(1, 2, 3);
  expect_near(vec_rotate_xyz(p, 0, 0, 0), 1, 2, 3);
  const Vector3 stepwise = vec_rotate_z(vec_rotate_y(vec_rotate_x(p, 0.3f), 0.5f), 0.7f);
  const Vector3 r = vec_rotate_xyz(p, 0.3f, 0.5f, 0.7f);
  expect_near(r, stepwise.x, stepwise.y, stepwise.z);
  // Another order gives another point, so the order is really checked.
  const Vector3 other = vec_rotate_x(vec_rotate_y(vec_rotate_z(p, 0.7f), 0.5f), 0.3f);
  EXPECT_GT((r - other).length(), 0.1f);
}

TEST(AngleNormalize, WrapsOntoTheGrid) {
  // Results may differ by one step of a 65536-step turn. Infinities and NaN give 0, and 1e9 is
  // 2777777 turns plus 280 degrees.
  constexpr float kStep = 360.0f / 65536.0f;
  struct Case { float in, out; } cases[] = {
      {360, 0}, {725, 5}, {-0.001f, 0}, {-90, 270}, {0, 0}, {359.99f, 359.99f},
      {-720, 0}, {1e9f, 280}, {INFINITY, 0}, {-INFINITY, 0}, {NAN, 0},
  };
  for (const auto& c : cases) EXPECT_NEAR(angle_normalize(c.in), c.out, kStep) << c.in;
  // Any finite input, however large, must land in [0, 360).
  for (float a : {-1e30f, -12345.6f, -1.0f, 0.5f, 1e7f, 3e38f}) {
    const float r = angle_normalize(a);
    EXPECT_GE(r, 0.0f) << a;
    EXPECT_LT(r, 360.0f) << a;
  }
}

}  // namespace
