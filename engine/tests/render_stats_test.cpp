// Frame statistics against a clock the test moves.
#include <gtest/gtest.h>

#include "engine/render_stats.h"
#include "engine/tests/support/fake_engine.h"

namespace {

class RenderStatsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine.input = &input;
    engine.render = &render;
    render.engine = &engine;
    input.now = 5000;
    stats_reset(render);
  }
  mox23_engine engine;
  fake::null_input input;
  // Only the statistics fields are used; the operations are never called.
  fake::null_render render;
};

TEST_F(RenderStatsTest, LatchesAfterMoreThanOneSecond) {
  for (int frame = 1; frame <= 33; ++frame) {
    input.now = 5000 + 30 * frame;
    stats_after_present(render);
    EXPECT_EQ(render.fps_latched, 0) << frame;
  }
  input.now = 5000 + 30 * 34;
  stats_after_present(render);
  EXPECT_EQ(render.fps_latched, 34);
  EXPECT_EQ(render.frames_this_second, 0);
  EXPECT_EQ(render.frame_count, 34u);
}

TEST_F(RenderStatsTest, PolygonCountIsTheLastFrames) {
  render.vertex_counter = 3 * 200 + 2;
  stats_after_present(render);
  EXPECT_EQ(render.polygon_count, 200);
  EXPECT_EQ(render.vertex_counter, 0);
  stats_after_present(render);
  EXPECT_EQ(render.polygon_count, 0);
}

TEST_F(RenderStatsTest, AverageFrameRate) {
  // No time has passed: 0, not a division by zero.
  EXPECT_EQ(stats_average_fps(render), 0.0f);
  for (int i = 0; i < 10; ++i) stats_after_present(render);
  EXPECT_EQ(stats_average_fps(render), 0.0f);
  input.now += 500;
  EXPECT_FLOAT_EQ(stats_average_fps(render), 20.0f);
}

}  // namespace
