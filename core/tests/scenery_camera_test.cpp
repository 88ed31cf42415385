// The free camera: turning about an axis and walking with a direction that
// has no ground part.
#include <gtest/gtest.h>

#include <cmath>

#include "core/free_camera.h"

namespace {

TEST(FreeCamera, RotatesAboutAUnitAxis) {
  free_camera c;
  c.direction = Vector3(1, 0, 0);
  c.camera_rotate_axis(1.5707964f, 0, 1, 0);
  EXPECT_NEAR(c.direction.x, 0, 1e-6);
  EXPECT_NEAR(c.direction.z, -1, 1e-6);
}

TEST(FreeCamera, WalkingStraightUpStaysFinite) {
  free_camera c;
  c.camera_set(0, 0, 0, 0, 1, 0, 0, 1, 0);
  c.camera_update();
  c.last_tick -= 1000;
  c.camera_move_forward(2);
  c.camera_strafe(2);
  EXPECT_TRUE(std::isfinite(c.position.x) && std::isfinite(c.position.z));
  EXPECT_TRUE(std::isfinite(c.side.x));
}

}  // namespace
