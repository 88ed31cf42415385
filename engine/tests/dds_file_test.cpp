// DDS files loaded by game path for the OpenGL texture loaders.
#include <gtest/gtest.h>

#include "engine/dds_file.h"
#include "engine/texture_budget.h"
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

// What a texture of an image holds, told from the file's header alone: the
// compressed levels a DDS file promises, four bytes a pixel and a third more
// for a TGA image.
TEST(TextureBytesTest, FromTheHeader) {
  const std::string dds = make_dds(256, 128, 9, "DXT1", 0);
  const auto* head = reinterpret_cast<const unsigned char*>(dds.data());
  EXPECT_EQ(texture_bytes_of_image(head, dds.size()), 16384u + 4096 + 1024 + 256 + 64 + 16 + 8 + 8 + 8);
  const std::string tga = make_tga(4096, 4096, {});
  head = reinterpret_cast<const unsigned char*>(tga.data());
  EXPECT_EQ(texture_bytes_of_image(head, tga.size()), 89478485u);  // 85.3 MiB
  EXPECT_EQ(texture_bytes_of_image(head, 10), 0u);

  texture_budget budget(1000);
  EXPECT_TRUE(budget.fits(1, 1000));
  budget.hold(1, 600);
  EXPECT_FALSE(budget.fits(2, 401));
  EXPECT_TRUE(budget.fits(1, 1000));  // what texture 1 holds would be given back
  budget.hold(1, 300);
  budget.hold(2, 700);
  EXPECT_EQ(budget.held(), 1000u);
  budget.release(1);
  budget.release(1);
  EXPECT_EQ(budget.held(), 700u);
}

}  // namespace
