// TGA and DDS decoding for D3DX: orientation, packets, depths and damaged
// files.
#include <gtest/gtest.h>

#include <cstring>

#include "../image_decode.h"

namespace {

// Builds an 18-byte TGA header with every other byte zero, so there is no ID field and no colour
// map: byte 2 is the image type, bytes 12–15 are width and height (little-endian), byte 16 is bits
// per pixel and byte 17 is the descriptor.
std::vector<uint8_t> tga_header(int type, int width, int height, int depth, int descriptor) {
  std::vector<uint8_t> h(18, 0);
  h[2] = uint8_t(type);
  h[12] = uint8_t(width), h[13] = uint8_t(width >> 8);
  h[14] = uint8_t(height), h[15] = uint8_t(height >> 8);
  h[16] = uint8_t(depth);
  h[17] = uint8_t(descriptor);
  return h;
}

// Decoded images hold 4 bytes per pixel with row 0 first in memory, so a row starts at row * width
// * 4.
std::vector<uint8_t> pixel_row(const rgba_image& img, uint32_t row) {
  auto* p = img.pixels.data() + size_t(row) * img.width * 4;
  return std::vector<uint8_t>(p, p + img.width * 4);
}

TEST(DecodeTga, RowOrderFollowsTheOriginBit) {
  // Two rows of one 24-bit pixel: the file's first row is blue, then red.
  for (bool top_first : {false, true}) {
    // Type 2 is uncompressed true colour. With descriptor bit 0x20 set, the file's first row is
    // the top; with it clear, the file's first row is the bottom and lands in the last row of the
    // image.
    auto f = tga_header(2, 1, 2, 24, top_first ? 0x20 : 0);
    const uint8_t data[] = {255, 0, 0, 0, 0, 255};  // blue, red as stored (BGR)
    f.insert(f.end(), data, data + 6);
    rgba_image img;
    std::string error;
    ASSERT_TRUE(decode_tga(f.data(), f.size(), img, error)) << error;
    EXPECT_EQ(img.format, D3DFMT_X8R8G8B8);
    // Stored BGR {255, 0, 0} decodes to R, G, B, A {0, 0, 255}, and a 24-bit file gets alpha 255.
    std::vector<uint8_t> blue = {0, 0, 255, 255}, red = {255, 0, 0, 255};
    EXPECT_EQ(pixel_row(img, 0), top_first ? blue : red);
    EXPECT_EQ(pixel_row(img, 1), top_first ? red : blue);
  }
}

TEST(DecodeTga, RunLengthPacketsCrossRowsAndStopAtTheImageEnd) {
  // 2 x 2, 32-bit, top first: a run of 3 (crosses the row end), then a raw
  // packet of 2 of which only one pixel fits.
  auto f = tga_header(10, 2, 2, 32, 0x28);
  // Type 10 is run-length true colour, and descriptor 0x28 means top first with 8 alpha bits.
  // Header 0x82 is a run (bit 0x80) of 2 + 1 = 3 copies of BGRA 1,2,3,4, which fill row 0 and the
  // first pixel of row 1. Header 0x01 starts a raw packet of 2: 5,6,7,8 becomes the last pixel,
  // and 9,9,9,9 falls past the image and is ignored.
  const uint8_t packets[] = {0x82, 1, 2, 3, 4, 0x01, 5, 6, 7, 8, 9, 9, 9, 9};
  f.insert(f.end(), packets, packets + sizeof packets);
  rgba_image img;
  std::string error;
  ASSERT_TRUE(decode_tga(f.data(), f.size(), img, error)) << error;
  EXPECT_EQ(img.format, D3DFMT_A8R8G8B8);
  const std::vector<uint8_t> expected = {3, 2, 1, 4, 3, 2, 1, 4, 3, 2, 1, 4, 7, 6, 5, 8};
  EXPECT_EQ(img.pixels, expected);
}

TEST(DecodeTga, SixteenBitPixelsExpandWithTheirAlphaBit) {
  // The descriptor's low nibble is the count of alpha bits: 0x21 yields A1R5G5B5 with bit 15 as
  // alpha, 0x20 yields X1R5G5B5 with alpha forced to 255. Each 5-bit channel of 0x1F expands to
  // 255, so 0x7C00 (red bits 10–14) gives pure red and 0x801F gives opaque blue.
  const struct {
    int descriptor;
    uint16_t word;
    std::vector<uint8_t> pixel;
    D3DFORMAT format;
  } cases[] = {
      {0x20, 0x7FFF, {255, 255, 255, 255}, D3DFMT_X1R5G5B5},
      {0x20, 0x7C00, {255, 0, 0, 255}, D3DFMT_X1R5G5B5},
      {0x21, 0x7FFF, {255, 255, 255, 0}, D3DFMT_A1R5G5B5},  // alpha bit clear: transparent
      {0x21, 0x801F, {0, 0, 255, 255}, D3DFMT_A1R5G5B5},
  };
  for (const auto& c : cases) {
    auto f = tga_header(2, 1, 1, 16, c.descriptor);
    // The 16-bit word is stored low byte first.
    f.push_back(uint8_t(c.word)), f.push_back(uint8_t(c.word >> 8));
    rgba_image img;
    std::string error;
    ASSERT_TRUE(decode_tga(f.data(), f.size(), img, error)) << error;
    EXPECT_EQ(img.pixels, c.pixel) << std::hex << c.word;
    EXPECT_EQ(img.format, c.format);
  }
}

// Each file below must fail and leave a message: 48 bytes of 24-bit pixels needed but only 10
// given, a run header with no pixel, a type-3 greyscale image, a 65535 x 65535 32-bit image with
// no data, zero width, depth 15, an ID length of 200 past the end, and a header shorter than 18
// bytes.
TEST(DecodeTga, DamagedFilesAreRefused) {
  auto truncated = tga_header(2, 4, 4, 24, 0);
  truncated.resize(truncated.size() + 10);
  auto rle_short = tga_header(10, 4, 4, 24, 0);
  rle_short.push_back(0x85);  // a run without its pixel
  auto grey = tga_header(3, 1, 1, 8, 0);
  grey.push_back(0);
  auto huge = tga_header(2, 65535, 65535, 32, 0);
  auto zero = tga_header(2, 0, 4, 24, 0);
  auto odd_depth = tga_header(2, 1, 1, 15, 0);
  odd_depth.resize(40);
  auto id_past_end = tga_header(2, 1, 1, 24, 0);
  id_past_end[0] = 200;
  std::vector<uint8_t> short_header(10, 0);
  for (const auto* f : {&truncated, &rle_short, &grey, &huge, &zero, &odd_depth, &id_past_end,
                        &short_header}) {
    rgba_image img;
    std::string error;
    EXPECT_FALSE(decode_tga(f->data(), f->size(), img, error));
    EXPECT_FALSE(error.empty());
  }
}

// Builds a 128-byte DDS header: magic, header size 124, flags 0x1007 plus the mipmap-count flag
// 0x20000 when a count is given, height, width, mipmap count, pixel-format size 32, pixel-format
// flag 4 (FourCC) and the FourCC. After the header come data_bytes filler bytes of 0xAB.
std::vector<uint8_t> dds_file(const char* fourcc, uint32_t width, uint32_t height,
                              uint32_t mip_count, size_t data_bytes) {
  std::vector<uint8_t> f(128, 0);
  auto put32 = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) f[at + i] = uint8_t(v >> (8 * i));
  };
  std::memcpy(f.data(), "DDS ", 4);
  put32(4, 124);
  put32(8, 0x1007 | (mip_count ? 0x20000 : 0));
  put32(12, height), put32(16, width), put32(28, mip_count);
  put32(76, 32), put32(80, 4);
  std::memcpy(f.data() + 84, fourcc, 4);
  f.resize(128 + data_bytes, 0xAB);
  return f;
}

TEST(ParseDds, LevelSizesFollowTheDimensions) {
  // 256 x 128 DXT1 with 9 levels: 16384, 4096, 1024, 256, 64, 16, 8, 8, 8.
  auto f = dds_file("DXT1", 256, 128, 9, 21864);
  dds_info info;
  std::string error;
  ASSERT_TRUE(parse_dds(f.data(), f.size(), info, error)) << error;
  EXPECT_EQ(info.format, D3DFMT_DXT1);
  std::vector<size_t> sizes;
  for (const auto& l : info.levels) sizes.push_back(l.size);
  EXPECT_EQ(sizes, (std::vector<size_t>{16384, 4096, 1024, 256, 64, 16, 8, 8, 8}));
  EXPECT_EQ(info.levels.back().width, 1u);
  // Level data begins right after the 128-byte header, so level 1 starts after the whole of level
  // 0.
  EXPECT_EQ(info.levels[1].offset, 128u + 16384);

  // DXT5 blocks are 16 bytes; no mipmap count means one level.
  auto five = dds_file("DXT5", 8, 8, 0, 64);
  ASSERT_TRUE(parse_dds(five.data(), five.size(), info, error));
  ASSERT_EQ(info.levels.size(), 1u);
  EXPECT_EQ(info.levels[0].size, 64u);
}

TEST(ParseDds, TruncatedAndForeignFiles) {
  dds_info info;
  std::string error;
  // Levels missing at the end are dropped; a missing top level is refused.
  auto short_chain = dds_file("DXT3", 8, 8, 4, 64 + 16);
  ASSERT_TRUE(parse_dds(short_chain.data(), short_chain.size(), info, error));
  EXPECT_EQ(info.levels.size(), 2u);
  // A 64 x 64 DXT1 level needs 16 x 16 blocks of 8 bytes, which is 2048 bytes, but only 100 are
  // given.
  auto no_top = dds_file("DXT1", 64, 64, 1, 100);
  EXPECT_FALSE(parse_dds(no_top.data(), no_top.size(), info, error));
  // An absurd mipmap count is cut to the chain the size allows.
  auto many = dds_file("DXT1", 4, 4, 1000, 8 * 3);
  ASSERT_TRUE(parse_dds(many.data(), many.size(), info, error));
  EXPECT_EQ(info.levels.size(), 3u);
  // The FourCCs DXT2 and ATI2 must be refused.
  for (const char* cc : {"DXT2", "ATI2"}) {
    auto other = dds_file(cc, 4, 4, 1, 16);
    EXPECT_FALSE(parse_dds(other.data(), other.size(), info, error)) << cc;
  }
  // A width of 0x7FFFFFFF with only 16 bytes of data must fail.
  auto huge = dds_file("DXT1", 0x7FFFFFFF, 4, 1, 16);
  EXPECT_FALSE(parse_dds(huge.data(), huge.size(), info, error));
  auto header_only = dds_file("DXT1", 4, 4, 1, 0);
  // Cut to 100 bytes, the file is shorter than the 128-byte header.
  header_only.resize(100);
  EXPECT_FALSE(parse_dds(header_only.data(), header_only.size(), info, error));
  // Only the first four bytes are the magic, so "DDX " is not DDS.
  EXPECT_FALSE(is_dds(reinterpret_cast<const uint8_t*>("DDX "), 4));
}

}  // namespace
