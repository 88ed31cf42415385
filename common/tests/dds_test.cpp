// The DDS reader: levels from the image's size, never past the file.
#include "common/dds.h"

#include <gtest/gtest.h>

#include "common/tests/dds_fixture.h"

namespace {

using dds_fixture::make_dds;

bool parse(const std::string& file, dds_layout& out, const char** why = nullptr) {
  return dds_parse(reinterpret_cast<const unsigned char*>(file.data()), file.size(), out, why);
}

TEST(DdsTest, LevelSizesFollowTheImage) {
  // 256 x 128 DXT1 with 9 levels; the levels 4 x 2, 2 x 1 and 1 x 1 each
  // still take one block.
  const size_t expected[] = {16384, 4096, 1024, 256, 64, 16, 8, 8, 8};
  dds_layout d;
  ASSERT_TRUE(parse(make_dds(256, 128, 9, "DXT1", 21864), d));
  ASSERT_EQ(d.levels.size(), 9u);
  size_t offset = 128;
  for (size_t i = 0; i < 9; ++i) {
    EXPECT_EQ(d.levels[i].size, expected[i]) << i;
    EXPECT_EQ(d.levels[i].offset, offset) << i;
    offset += expected[i];
  }
  EXPECT_EQ(d.levels[8].width, 1);
  EXPECT_EQ(d.levels[8].height, 1);
  EXPECT_EQ(dds_level_size(5, 1, kDdsDxt3), 32u);

  const struct {
    const char* fourcc;
    int32_t gl_format, components;
  } formats[] = {{"DXT1", kDdsDxt1, 3}, {"DXT3", kDdsDxt3, 4}, {"DXT5", kDdsDxt5, 4}};
  for (auto f : formats) {
    ASSERT_TRUE(parse(make_dds(4, 4, 1, f.fourcc, 16), d)) << f.fourcc;
    EXPECT_EQ(d.gl_format, f.gl_format);
    EXPECT_EQ(d.components, f.components);
  }
}

TEST(DdsTest, ImagesWithoutMipmapsHaveOneLevel) {
  // Texture tools write a count of 0 (and no count flag) for a single level.
  dds_layout d;
  for (uint32_t count : {0u, 1u}) {
    ASSERT_TRUE(parse(make_dds(16, 16, count, "DXT5", 256), d)) << count;
    ASSERT_EQ(d.levels.size(), 1u) << count;
    EXPECT_EQ(d.levels[0].size, 256u);
    EXPECT_EQ(d.mip_count, count);
  }
  // More levels than halving allows: the chain ends at 1 x 1.
  ASSERT_TRUE(parse(make_dds(8, 8, 0xFFFFFFFF, "DXT1", 64), d));
  EXPECT_EQ(d.levels.size(), 4u);
}

TEST(DdsTest, ShortFilesKeepTheirWholeLevels) {
  // 256 x 128 DXT1, 9 levels, but the data stops inside level 2. The header's
  // linear size claims far more than the file holds.
  dds_layout d;
  ASSERT_TRUE(parse(make_dds(256, 128, 9, "DXT1", 16384 + 4096 + 100, 0, 0x7FFFFFFF), d));
  EXPECT_EQ(d.levels.size(), 2u);
  EXPECT_EQ(d.linear_size, 0x7FFFFFFFu);
}

TEST(DdsTest, RefusesWhatItCannotRead) {
  const struct {
    const char* what;
    std::string file;
    const char* why;
  } cases[] = {
      {"other compression", make_dds(8, 8, 1, "DXT2", 64), "not compressed with DXT1, DXT3 or DXT5"},
      {"no magic", "DDX " + make_dds(8, 8, 1, "DXT1", 64).substr(4), "not a DDS file"},
      {"short header", make_dds(8, 8, 1, "DXT1", 0).substr(0, 60), "truncated header"},
      {"huge", make_dds(0x7FFFFFFF, 0x7FFFFFFF, 1, "DXT1", 64), "impossible image size"},
      {"over the largest side", make_dds(32768, 4, 1, "DXT1", 64), "impossible image size"},
      {"empty", make_dds(0, 8, 1, "DXT1", 64), "impossible image size"},
      {"no top level", make_dds(64, 64, 1, "DXT1", 100), "truncated pixel data"},
  };
  for (const auto& c : cases) {
    dds_layout d;
    const char* why = nullptr;
    EXPECT_FALSE(parse(c.file, d, &why)) << c.what;
    EXPECT_STREQ(why, c.why) << c.what;
  }
  EXPECT_FALSE(dds_is_dds(reinterpret_cast<const unsigned char*>("DDS "), 3));
}

}  // namespace
