// The DDS reader: level sizes from the image, never past the file.
#include <gtest/gtest.h>

#include "engine/dds_file.h"
#include "engine_test_util.h"

namespace {

class DdsFileTest : public game_tree_test {};

TEST(DdsLevelTest, DxtBlockSizes) {
  // 256 x 128 DXT1 with 9 levels.
  const size_t expected[] = {16384, 4096, 1024, 256, 64, 16, 8, 8, 8};
  int w = 256, h = 128;
  for (size_t level : expected) {
    EXPECT_EQ(dds_level_size(w, h, 0x83F1), level) << w << "x" << h;
    w /= 2, h /= 2;
  }
  EXPECT_EQ(dds_level_size(4, 4, 0x83F3), 16u);
  EXPECT_EQ(dds_level_size(5, 1, 0x83F2), 32u);
}

TEST_F(DdsFileTest, ReadsTheFormatsAndCountsWholeLevels) {
  struct {
    const char* fourcc;
    int32_t gl_format, components;
  } formats[] = {{"DXT1", 0x83F1, 3}, {"DXT3", 0x83F2, 4}, {"DXT5", 0x83F3, 4}};
  for (auto f : formats) {
    const size_t block = f.gl_format == 0x83F1 ? 8 : 16;
    // 8 x 8 with 4 levels: 4, 1, 1, 1 blocks.
    write_file("t.dds", make_dds(8, 8, 4, f.fourcc, 7 * block, 'x'));
    dds_image* image = load_dds("t.dds");
    ASSERT_NE(image, nullptr) << f.fourcc;
    EXPECT_EQ(image->gl_format, f.gl_format);
    EXPECT_EQ(image->components, f.components);
    EXPECT_EQ(image->width, 8);
    EXPECT_EQ(image->height, 8);
    EXPECT_EQ(image->mip_count, 4);
    EXPECT_EQ(image->pixels_size, 7 * block);
    EXPECT_EQ(image->complete_levels, 4);
    EXPECT_EQ(image->pixels[0], 'x');
    free_dds(image);
  }
}

TEST_F(DdsFileTest, ShortFileKeepsOnlyWholeLevels) {
  // 256 x 128 DXT1, 9 levels, but the data stops inside level 2. The header's
  // linear size claims far more than the file holds.
  write_file("short.dds", make_dds(256, 128, 9, "DXT1", 16384 + 4096 + 100, 0, 0x7FFFFFFF));
  dds_image* image = load_dds("short.dds");
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->pixels_size, 16384u + 4096u + 100u);
  EXPECT_EQ(image->complete_levels, 2);
  free_dds(image);
}

TEST_F(DdsFileTest, MipCountZeroHasNoLevels) {
  write_file("zero.dds", make_dds(16, 16, 0, "DXT5", 256));
  dds_image* image = load_dds("zero.dds");
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->complete_levels, 0);
  free_dds(image);
}

TEST_F(DdsFileTest, RefusesWhatItCannotRead) {
  const char* why = nullptr;
  EXPECT_EQ(load_dds("missing.dds", &why), nullptr);
  write_file("dxt2.dds", make_dds(8, 8, 1, "DXT2", 64));
  EXPECT_EQ(load_dds("dxt2.dds", &why), nullptr);
  EXPECT_STREQ(why, "not compressed with DXT1, DXT3 or DXT5");
  write_file("magic.dds", "DDX " + make_dds(8, 8, 1, "DXT1", 64).substr(4));
  EXPECT_EQ(load_dds("magic.dds"), nullptr);
  write_file("header.dds", make_dds(8, 8, 1, "DXT1", 0).substr(0, 60));
  EXPECT_EQ(load_dds("header.dds"), nullptr);
  write_file("huge.dds", make_dds(0x7FFFFFFF, 0x7FFFFFFF, 1, "DXT1", 64));
  EXPECT_EQ(load_dds("huge.dds"), nullptr);
  write_file("levels.dds", make_dds(8, 8, 0xFFFFFFFF, "DXT1", 64));
  EXPECT_EQ(load_dds("levels.dds"), nullptr);
  write_file("empty.dds", make_dds(0, 8, 1, "DXT1", 64));
  EXPECT_EQ(load_dds("empty.dds"), nullptr);
}

}  // namespace
