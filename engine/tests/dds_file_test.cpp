// DDS files loaded by game path for the OpenGL texture loaders.
#include <gtest/gtest.h>

#include "engine/dds_file.h"
#include "engine_test_util.h"

namespace {

class DdsFileTest : public game_tree_test {};

TEST_F(DdsFileTest, LoadsTheWholeLevelsByGamePath) {
  // 8 x 8 DXT5 with 4 levels (4, 1, 1, 1 blocks) and a stray byte after them.
  write_file("Textures/Rock.dds", make_dds(8, 8, 4, "DXT5", 7 * 16 + 1, 'x'));
  dds_image* image = load_dds("textures\\ROCK.dds");
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->width, 8);
  EXPECT_EQ(image->gl_format, 0x83F3);
  EXPECT_EQ(image->components, 4);
  EXPECT_EQ(image->mip_count, 4);
  EXPECT_EQ(image->complete_levels, 4);
  EXPECT_EQ(image->pixels_size, 7u * 16u);
  EXPECT_EQ(image->pixels[0], 'x');
  free_dds(image);

  const char* why = nullptr;
  EXPECT_EQ(load_dds("textures/none.dds", &why), nullptr);
  EXPECT_STREQ(why, "cannot open the file");
  write_file("textures/dxt2.dds", make_dds(8, 8, 1, "DXT2", 64));
  EXPECT_EQ(load_dds("textures/dxt2.dds", &why), nullptr);
  EXPECT_STREQ(why, "not compressed with DXT1, DXT3 or DXT5");
  free_dds(nullptr);
}

}  // namespace
