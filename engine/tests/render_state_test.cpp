// The transform state of the back-ends that build their own matrices.
#include <cmath>

#include <gtest/gtest.h>

#include "engine/matrix_math.h"
#include "engine/render_state.h"

namespace {

void expect_matrix_near(const mox23_matrix& a, const mox23_matrix& b, float tol = 1e-5f) {
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(a.m[i], b.m[i], tol) << "element " << i;
}

// Angles add up per axis whatever the order of the calls, and the three
// turns always apply roll (z) first, then pitch (x), then yaw (y).
TEST(RenderStateTest, RotationsApplyRollThenPitchThenYaw) {
  const struct {
    float first[4], second[4];  // angle, axis
    Vector3 point, expected;
  } cases[] = {
      // Pitch 90 then yaw 90: +z goes to -y, and the yaw leaves it there
      // (yaw first would carry it to +x).
      {{90, 0, 1, 0}, {90, 1, 0, 0}, {0, 0, 1}, {0, -1, 0}},
      {{90, 1, 0, 0}, {90, 0, 1, 0}, {0, 0, 1}, {0, -1, 0}},
      // Roll 90 then pitch 90: +x goes to +y, then to +z (pitch first
      // would leave it at +y).
      {{90, 1, 0, 0}, {90, 0, 0, 1}, {1, 0, 0}, {0, 0, 1}},
      {{90, 0, 0, 1}, {90, 1, 0, 0}, {1, 0, 0}, {0, 0, 1}},
      // Both axes in one call add to both angles.
      {{45, 1, 1, 0}, {45, 1, 1, 0}, {0, 0, 1}, {0, -1, 0}},
  };
  for (const auto& c : cases) {
    transform_stack s;
    s.init();
    s.rotate(c.first[0], c.first[1], c.first[2], c.first[3]);
    s.rotate(c.second[0], c.second[1], c.second[2], c.second[3]);
    const Vector3 p = matrix_transform_point(s.world(), c.point);
    EXPECT_NEAR(p.x, c.expected.x, 1e-5) << c.first[0] << " then " << c.second[0];
    EXPECT_NEAR(p.y, c.expected.y, 1e-5);
    EXPECT_NEAR(p.z, c.expected.z, 1e-5);
  }
}

TEST(RenderStateTest, RotateAboutOwnOriginThenMove) {
  transform_stack s;
  s.init();
  s.translate(1, 0, 0);
  s.rotate(90, 0, 1, 0);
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
  s.reset(true);
  EXPECT_EQ(s.depth, 2);
  s.reset();
  EXPECT_EQ(s.depth, 0);
  expect_matrix_near(s.world(), matrix_identity());
}

}  // namespace
