// Tangent frames, the texture pool and the shader-slot bookkeeping.
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "engine/shader_slots.h"
#include "engine/tangent_frame.h"
#include "engine/texture_pool.h"

namespace {

struct test_vertex {
  float x, y, z, nx, ny, nz, u, v;
};
const vertex_layout kLayout = {sizeof(test_vertex), 0, 12, 24};

TEST(TangentFrameTest, FlatQuadHasTangentXAndRightHandedness) {
  const test_vertex quad[6] = {{0, 0, 0, 0, 0, 1, 0, 0}, {1, 0, 0, 0, 0, 1, 1, 0},
                               {0, 1, 0, 0, 0, 1, 0, 1}, {1, 0, 0, 0, 0, 1, 1, 0},
                               {1, 1, 0, 0, 0, 1, 1, 1}, {0, 1, 0, 0, 0, 1, 0, 1}};
  tangent_frame frames[6];
  compute_tangent_frames(quad, kLayout, 6, 2, MOX23_TRIANGLE_LIST, frames);
  for (const tangent_frame& f : frames) {
    EXPECT_NEAR(f.tangent.x, 1, 1e-6);
    EXPECT_NEAR(f.tangent.y, 0, 1e-6);
    EXPECT_NEAR(f.tangent.z, 0, 1e-6);
    EXPECT_EQ(f.handedness, 1.0f);
    EXPECT_EQ(to_color_byte(f.tangent.x), 255);
    EXPECT_EQ(to_color_byte(f.tangent.y), 127);
    EXPECT_EQ(to_color_byte(f.handedness), 255);
  }
  EXPECT_EQ(to_color_byte(-1), 0);
}

TEST(TangentFrameTest, MirroredTextureFlipsHandednessAndDegenerateUvIsSafe) {
  // u runs against x: the tangent points along -x... and v along +y.
  const test_vertex mirrored[3] = {
      {0, 0, 0, 0, 0, 1, 1, 0}, {1, 0, 0, 0, 0, 1, 0, 0}, {0, 1, 0, 0, 0, 1, 1, 1}};
  tangent_frame frames[3];
  compute_tangent_frames(mirrored, kLayout, 3, 1, MOX23_TRIANGLE_LIST, frames);
  EXPECT_NEAR(frames[0].tangent.x, -1, 1e-6);
  EXPECT_EQ(frames[0].handedness, -1.0f);

  // All corners share one texture coordinate: no tangent, no NaN.
  const test_vertex flat[3] = {
      {0, 0, 0, 0, 0, 1, 0.5f, 0.5f}, {1, 0, 0, 0, 0, 1, 0.5f, 0.5f}, {0, 1, 0, 0, 0, 1, 0.5f, 0.5f}};
  compute_tangent_frames(flat, kLayout, 3, 1, MOX23_TRIANGLE_STRIP, frames);
  for (const tangent_frame& f : frames) {
    EXPECT_EQ(f.tangent.x, 1.0f);
    EXPECT_EQ(f.tangent.y, 0.0f);
  }
}

struct counted_texture {
  int* released;
  void Release() { ++*released; }
};

TEST(TexturePoolTest, FullPoolNeverSharesAnEntry) {
  static texture_pool<counted_texture> pool;
  pool.clear();
  int released = 0;
  counted_texture last{&released};
  for (int i = 0; i < kTexturePoolSize; ++i) ASSERT_EQ(pool.alloc(), uint32_t(i));
  pool.set(4095, &last);
  // The 4097th id belongs to nobody; storing into it releases the texture
  // at once and leaves entry 4095's texture alone.
  const uint32_t extra = pool.alloc();
  EXPECT_EQ(extra, MOX23_NO_TEXTURE);
  counted_texture stray{&released};
  pool.set(extra, &stray);
  EXPECT_EQ(released, 1);
  EXPECT_EQ(pool.get(4095), &last);
  EXPECT_EQ(pool.get(extra), nullptr);
  pool.free(extra);
  EXPECT_EQ(pool.get(4095), &last);
  // Freed entries are handed out again.
  pool.free(7);
  EXPECT_EQ(pool.alloc(), 7u);
  pool.free(4095);
  EXPECT_EQ(released, 2);
}

TEST(ShaderSlotsTest, FindsByNameIgnoringCaseAndRefusesBadIndices) {
  shader_slot* slots = create_shader_slots();
  ASSERT_NE(slots, nullptr);
  EXPECT_EQ(find_shader_slot(slots, "???"), 0);
  EXPECT_EQ(find_free_shader_slot(slots), 0);
  name_shader_slot(slots[0], "car_body");
  EXPECT_EQ(find_shader_slot(slots, "CAR_BODY"), 0);
  EXPECT_EQ(find_shader_slot(slots, "???"), 1);
  EXPECT_EQ(find_free_shader_slot(slots), 1);
  EXPECT_EQ(find_shader_slot(slots, "missing"), -1);

  // A name longer than the field is found again by the same long name.
  const std::string long_name(100, 'm');
  name_shader_slot(slots[1], long_name.c_str());
  EXPECT_EQ(std::strlen(slots[1].name), 63u);
  EXPECT_EQ(find_shader_slot(slots, long_name.c_str()), 1);

  EXPECT_TRUE(shader_slot_valid(0));
  EXPECT_TRUE(shader_slot_valid(511));
  EXPECT_FALSE(shader_slot_valid(512));
  EXPECT_FALSE(shader_slot_valid(-1));

  for (int i = 0; i < MOX23_SHADER_SLOTS; ++i) name_shader_slot(slots[i], "x");
  EXPECT_EQ(find_free_shader_slot(slots), -1);
  delete[] slots;
}

}  // namespace
