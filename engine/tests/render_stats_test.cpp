// Frame statistics against a clock the test moves.
#include <gtest/gtest.h>

#include "engine/render_stats.h"

namespace {

struct fake_input : mox23_input {
  uint32_t now = 0;
  uint32_t get_time() override { return now; }
  int32_t get_elapsed() override { return 0; }
  int32_t* get_cursor(int32_t* pos, uint8_t) override { return pos; }
  int32_t set_cursor(int32_t, int32_t) override { return 0; }
  int32_t reserved(int32_t, int32_t) override { return -1; }
};

// Only the statistics fields are used; the operations are never called.
struct stats_only_render : mox23_render {
  void init() override {}
  void set_zoom(float) override {}
  float get_fov() override { return fov; }
  void reset_stats() override {}
  float get_fps() override { return 0; }
  uint64_t get_frame_count() override { return 0; }
  float get_average_fps() override { return 0; }
  void present() override {}
  void clear_color() override {}
  void clear_depth() override {}
  void set_depth_test(uint8_t) override {}
  void set_solid(uint8_t) override {}
  void set_culling(uint8_t) override {}
  void set_lighting(uint8_t) override {}
  void set_line_smoothing(uint8_t) override {}
  void set_alpha_test(uint8_t) override {}
  int32_t get_polygon_count() override { return 0; }
  void set_color(float, float, float) override {}
  void pop_state() override {}
  void push_state() override {}
  void reset_state() override {}
  void rotate(float, float, float, float) override {}
  void translate(float, float, float) override {}
  void get_model_matrix(float*) override {}
  void begin_scene() override {}
  void end_scene() override {}
  void upload_mesh(mox23_mesh*) override {}
  void draw_mesh(mox23_mesh*) override {}
  mox23_mesh* create_mesh() override { return nullptr; }
  void set_camera(float, float, float, float, float, float, float, float, float) override {}
  float* get_world_matrix(float* m) override { return m; }
  float* get_view_matrix(float* m) override { return m; }
  int32_t reserved(int32_t, int32_t) override { return -1; }
};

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
  fake_input input;
  stats_only_render render;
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
