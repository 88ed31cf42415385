// Matrix conventions, the transform stack and the projection figures.
#include <cmath>

#include <gtest/gtest.h>

#include "engine/matrix_math.h"
#include "engine/render_state.h"

namespace {

// Compares all sixteen elements with one tolerance, reporting each element that differs by its
// index.
void expect_matrix_near(const mox23_matrix& a, const mox23_matrix& b, float tol = 1e-5f) {
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(a.m[i], b.m[i], tol) << "element " << i;
}

// Angles are kept per axis, so 90 about y then 30 about x gives the same world matrix as the
// reverse order; render_angles holds x, y, z.
TEST(RenderStateTest, RotationsCombineByAxisNotByCallOrder) {
  transform_stack a, b;
  a.init();
  b.init();
  a.rotate(90, 0, 1, 0);
  a.rotate(30, 1, 0, 0);
  b.rotate(30, 1, 0, 0);
  b.rotate(90, 0, 1, 0);
  expect_matrix_near(a.world(), b.world());
  EXPECT_FLOAT_EQ(a.current.render_angles[0], 30);
  EXPECT_FLOAT_EQ(a.current.render_angles[1], 90);

  transform_stack c;
  c.init();
  // An axis with two non-zero components adds the full angle to each: (1, 1, 0) by 45 gives 45
  // about x and 45 about y, not a turn about the diagonal.
  c.rotate(45, 1, 1, 0);
  EXPECT_FLOAT_EQ(c.current.render_angles[0], 45);
  EXPECT_FLOAT_EQ(c.current.render_angles[1], 45);
  EXPECT_FLOAT_EQ(c.current.render_angles[2], 0);
}

TEST(RenderStateTest, RotateAboutOwnOriginThenMove) {
  transform_stack s;
  s.init();
  s.translate(1, 0, 0);
  s.rotate(90, 0, 1, 0);
  // The turn applies about the object's own origin before the move: (1, 0, 0) turned 90° about y
  // becomes (0, 0, −1), then moved to (1, 0, −1).
  Vector3 p = matrix_transform_point(s.world(), Vector3(1, 0, 0));
  EXPECT_NEAR(p.x, 1, 1e-5);
  EXPECT_NEAR(p.y, 0, 1e-5);
  EXPECT_NEAR(p.z, -1, 1e-5);
}

TEST(RenderStateTest, StackKeepsSixteenStates) {
  transform_stack s;
  s.init();
  for (int i = 1; i <= 17; ++i) {
    s.translate(1, 0, 0);  // position x = i before push i
    s.push();
  }
  EXPECT_EQ(s.depth, 16);
  s.pop();  // the sixteenth push saved x = 16
  EXPECT_FLOAT_EQ(s.current.render_position.x, 16);
  for (int i = 0; i < 15; ++i) s.pop();
  EXPECT_FLOAT_EQ(s.current.render_position.x, 1);
  EXPECT_EQ(s.depth, 0);
  s.translate(5, 0, 0);
  s.pop();  // ignored
  EXPECT_FLOAT_EQ(s.current.render_position.x, 6);

  s.push();
  s.push();
  // reset(true) keeps the two pushed states' depth; plain reset drops it to 0 and leaves the
  // identity.
  s.reset(true);
  EXPECT_EQ(s.depth, 2);
  s.reset();
  EXPECT_EQ(s.depth, 0);
  expect_matrix_near(s.world(), matrix_identity());
}

TEST(MatrixTest, SingleAxisRotationsMatchTheLibraryForm) {
  const float a = 0.3f, c = std::cos(a), s = std::sin(a);
  // Pitch only: Rx.
  mox23_matrix rx = matrix_rotation_yaw_pitch_roll(0, a, 0);
  EXPECT_NEAR(rx.m[5], c, 1e-6);
  EXPECT_NEAR(rx.m[6], s, 1e-6);
  EXPECT_NEAR(rx.m[9], -s, 1e-6);
  // Yaw only: Ry.
  mox23_matrix ry = matrix_rotation_yaw_pitch_roll(a, 0, 0);
  EXPECT_NEAR(ry.m[2], -s, 1e-6);
  EXPECT_NEAR(ry.m[8], s, 1e-6);
  // Roll only: Rz.
  mox23_matrix rz = matrix_rotation_yaw_pitch_roll(0, 0, a);
  EXPECT_NEAR(rz.m[1], s, 1e-6);
  EXPECT_NEAR(rz.m[4], -s, 1e-6);
}

TEST(MatrixTest, ProjectionFigures) {
  mox23_matrix p = matrix_perspective_fov_rh(45 * kDegToRad, 4.0f / 3.0f, 0.1f, 10000.0f);
  EXPECT_NEAR(p.m[5], 2.4142, 1e-4);
  // m[0] is m[5] divided by the aspect, 2.4142 * 0.75; m[10] = far / (near − far) = 10000 /
  // −9999.9; m[11] = −1 copies −z into w; m[14] = near * far / (near − far) = 1000 / −9999.9 ≈
  // −0.100001.
  EXPECT_NEAR(p.m[0], 2.4142 * 0.75, 1e-4);
  EXPECT_NEAR(p.m[10], -1.00001, 1e-6);
  EXPECT_FLOAT_EQ(p.m[11], -1);
  EXPECT_NEAR(p.m[14], -0.100001, 1e-6);
}

TEST(MatrixTest, LookAtPutsTheTargetAheadOnMinusZ) {
  // Camera at z = 10 looking at the origin: the target lands at z = −10, and x and y pass
  // unchanged since the camera is not turned.
  mox23_matrix v = matrix_look_at_rh(Vector3(0, 0, 10), Vector3(0, 0, 0), Vector3(0, 1, 0));
  Vector3 t = matrix_transform_point(v, Vector3(0, 0, 0));
  EXPECT_NEAR(t.z, -10, 1e-5);
  Vector3 right = matrix_transform_point(v, Vector3(1, 2, 0));
  EXPECT_NEAR(right.x, 1, 1e-5);
  EXPECT_NEAR(right.y, 2, 1e-5);
}

}  // namespace
