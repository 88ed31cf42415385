/*
 * Checks the TGA loader on files built in memory by tga_fixture and written to disk: uncompressed
 * 16-, 24- and 32-bit pixels, run-length packets, colour maps, identification fields, and the
 * error text left for each refused file. Pixels are compared as raw bytes, with the file's
 * blue-green-red order turned into red-green-blue. ImagePtr owns each image and frees it with
 * tga_free. The last test counts bytes read to show that the header is judged before any pixel
 * data is read.
 */
#include "common/tga.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "common/tests/game_tree.h"
#include "common/tests/tga_fixture.h"

namespace {

using tga_fixture::Bytes;
using tga_fixture::header;
using tga_fixture::join;

// Lets unique_ptr release images through tga_free, so a failed assertion does not leak them.
struct ImageDeleter {
  void operator()(tga_image* i) const { tga_free(i); }
};
using ImagePtr = std::unique_ptr<tga_image, ImageDeleter>;

class TgaTest : public GameTreeTest {
 protected:
  // Returns null, with tga_last_error set, when the loader refuses the file.
  ImagePtr load(const Bytes& file, const char* path = "image.tga") {
    EXPECT_TRUE(tga_fixture::write_file(path, file));
    return ImagePtr(tga_load(path));
  }
  static Bytes pixels_of(const tga_image& image) {
    return Bytes(image.data, image.data + size_t(image.width) * image.height * image.bytes_per_pixel);
  }
};

TEST_F(TgaTest, UncompressedPixelsBecomeRedGreenBlue) {
  // The file holds blue, green, red, so the bytes 1 2 3 come back as 3 2 1. With 32 bits only the
  // first and third bytes swap, and alpha stays fourth.
  ImagePtr rgb = load(join(header(2, 2, 1, 24), {1, 2, 3, 4, 5, 6}));
  ASSERT_TRUE(rgb) << tga_last_error();
  EXPECT_EQ(rgb->bytes_per_pixel, 3);
  EXPECT_EQ(rgb->width, 2);
  EXPECT_EQ(rgb->height, 1);
  EXPECT_EQ(pixels_of(*rgb), (Bytes{3, 2, 1, 6, 5, 4}));
  EXPECT_STREQ(tga_last_error(), "");

  ImagePtr rgba = load(join(header(2, 1, 2, 32, 5), {1, 2, 3, 4, 5, 6, 7, 8}));  // with an id field
  ASSERT_TRUE(rgba) << tga_last_error();
  EXPECT_EQ(rgba->bytes_per_pixel, 4);
  EXPECT_EQ(pixels_of(*rgba), (Bytes{3, 2, 1, 4, 7, 6, 5, 8}));
}

TEST_F(TgaTest, SixteenBitPixelsAreWidened) {
  // Each 16-bit pixel holds 5 bits per channel, widened by a shift of three: 0x7FFF gives 31 << 3
  // = 248 in all three channels, 0x001F gives only blue, and 0x7C00 only red. The top bit of
  // 0x8000 is dropped, giving black.
  ImagePtr image = load(join(header(2, 4, 1, 16), {0xFF, 0x7F, 0x00, 0x80, 0x1F, 0x00, 0x00, 0x7C}));
  ASSERT_TRUE(image) << tga_last_error();
  EXPECT_EQ(image->bytes_per_pixel, 3);
  EXPECT_EQ(pixels_of(*image), (Bytes{248, 248, 248, 0, 0, 0, 0, 0, 248, 248, 0, 0}));
}

TEST_F(TgaTest, RunLengthPacketsFillTheImage) {
  // One run packet (h = 131) covers a 4-pixel row.
  ImagePtr run = load(join(header(10, 4, 1, 24), {131, 10, 20, 30}));
  ASSERT_TRUE(run) << tga_last_error();
  // 131 is 0x80 | 3: the high bit marks a run and the low seven bits hold the count minus one, so
  // one pixel fills all four places.
  EXPECT_EQ(pixels_of(*run), (Bytes{30, 20, 10, 30, 20, 10, 30, 20, 10, 30, 20, 10}));

  // A run of three crosses the end of the first row; a raw packet ends the
  // image. The rows come back in file order (the origin bit is not looked at).
  ImagePtr crossing = load(join(header(10, 2, 2, 32), {130, 1, 2, 3, 4, 0, 5, 6, 7, 8}));
  ASSERT_TRUE(crossing) << tga_last_error();
  // 130 is a run of three and 0 is a raw packet of one, so the fourth pixel is 5 6 7 8.
  EXPECT_EQ(pixels_of(*crossing), (Bytes{3, 2, 1, 4, 3, 2, 1, 4, 3, 2, 1, 4, 7, 6, 5, 8}));
}

TEST_F(TgaTest, RunLengthAndUncompressedFilesGiveTheSamePicture) {
  for (int bpp : {3, 4}) {
    SCOPED_TRACE(bpp);
    const Bytes file_pixels = tga_fixture::sample_pixels(300, 130, bpp);
    ImagePtr plain = load(join(header(2, 300, 130, bpp * 8), file_pixels), "plain.tga");
    ImagePtr packed = load(join(header(10, 300, 130, bpp * 8),
                                tga_fixture::encode_run_length(file_pixels, bpp)),
                           "Textures_Packed.TGA");
    ASSERT_TRUE(plain) << tga_last_error();
    ASSERT_TRUE(packed) << tga_last_error();
    EXPECT_EQ(pixels_of(*plain), pixels_of(*packed));
  }
  // The file was written as "Textures_Packed.TGA", so this load shows that game paths match
  // regardless of case.
  ImagePtr by_game_path(tga_load("TEXTURES_packed.tga"));
  EXPECT_TRUE(by_game_path) << tga_last_error();
}

TEST_F(TgaTest, PacketPastTheLastPixelIsCut) {
  // 3 pixels, but the run packet claims 128 and a raw packet follows.
  Bytes overrun = join(header(10, 3, 1, 24), {255, 9, 8, 7, 5, 1, 1, 1, 2, 2, 2});
  ImagePtr image = load(overrun);
  ASSERT_TRUE(image) << tga_last_error();
  // 255 claims a run of 128, but only 3 pixels are kept and the raw packet after it is never
  // applied.
  EXPECT_EQ(pixels_of(*image), (Bytes{7, 8, 9, 7, 8, 9, 7, 8, 9}));
  // 127 claims 128 raw pixels while only three follow, yet the load succeeds: the packet is cut to
  // the 2 pixels the image needs before more data is required.
  ImagePtr raw = load(join(header(10, 2, 1, 32), {127, 1, 2, 3, 4, 5, 6, 7, 8, 9, 9, 9, 9}));
  ASSERT_TRUE(raw) << tga_last_error();
  EXPECT_EQ(pixels_of(*raw), (Bytes{3, 2, 1, 4, 7, 6, 5, 8}));
}

TEST_F(TgaTest, ColourMapIsPassedOverAndTheDescriptorKept) {
  Bytes file = header(2, 1, 1, 24);
  file[1] = 1;               // a colour map of two 24-bit entries
  file[5] = 2, file[7] = 24;
  file[17] = 0x20;           // rows stored from the top
  ImagePtr image = load(join(file, {9, 9, 9, 8, 8, 8, 1, 2, 3}));
  ASSERT_TRUE(image) << tga_last_error();
  EXPECT_EQ(pixels_of(*image), (Bytes{3, 2, 1}));
  EXPECT_EQ(image->descriptor, 0x20);
  // Decoding from memory gives the same image.
  const Bytes bytes = join(header(2, 2, 1, 24), {1, 2, 3, 4, 5, 6});
  ImagePtr decoded(tga_decode(bytes.data(), bytes.size(), "memory"));
  ASSERT_TRUE(decoded);
  EXPECT_EQ(pixels_of(*decoded), (Bytes{3, 2, 1, 6, 5, 4}));
  // 17 bytes is one short of the 18-byte header, and the name passed in prefixes the error.
  EXPECT_EQ(tga_decode(bytes.data(), 17, "memory"), nullptr);
  EXPECT_STREQ(tga_last_error(), "memory: truncated header");
}

// The stored pixels of an uncompressed 24- or 32-bit file are its own bytes
// after the identification field and colour map, the decoded ones with red
// and blue swapped back; every other file, and one the decoder refuses, has
// none and is left to the decoder.
TEST_F(TgaTest, StoredPixelsAreTheFilesOwnBytes) {
  Bytes mapped = header(2, 2, 1, 32, 3);
  mapped[1] = 1, mapped[5] = 2, mapped[7] = 24;  // a colour map of two 24-bit entries
  mapped[17] = 0x28;
  const Bytes with_map = join(join(mapped, {9, 9, 9, 8, 8, 8}), {1, 2, 3, 4, 5, 6, 7, 8});
  const Bytes plain = join(header(2, 3, 2, 24), tga_fixture::sample_pixels(3, 2, 3));
  for (const Bytes* file : {&with_map, &plain}) {
    tga_image stored{};
    // The returned pointer lies inside the caller's bytes and only the size fields are filled, so
    // it stays valid only while those bytes do.
    const unsigned char* pixels = tga_stored_pixels(file->data(), file->size(), stored);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(stored.data, nullptr);
    ImagePtr decoded(tga_decode(file->data(), file->size(), "memory"));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(stored.width, decoded->width);
    EXPECT_EQ(stored.height, decoded->height);
    EXPECT_EQ(stored.bytes_per_pixel, decoded->bytes_per_pixel);
    EXPECT_EQ(stored.descriptor, decoded->descriptor);
    const size_t n = size_t(stored.width) * stored.height * stored.bytes_per_pixel;
    // Ending exactly at the file's end shows that the three id bytes and six colour-map bytes of
    // with_map are skipped.
    EXPECT_EQ(pixels + n, file->data() + file->size());
    Bytes swapped(pixels, pixels + n);
    for (size_t i = 0; i < n; i += stored.bytes_per_pixel) std::swap(swapped[i], swapped[i + 2]);
    EXPECT_EQ(swapped, pixels_of(*decoded));
  }
  const Bytes run_length = join(header(10, 4, 1, 32), {0x83, 1, 2, 3, 4});
  const Bytes sixteen = join(header(2, 1, 1, 16), {0xFF, 0x7F});
  const Bytes short_data = join(header(2, 2, 2, 32), {1, 2, 3, 4});
  const Bytes short_header = Bytes(plain.begin(), plain.begin() + 12);
  for (const Bytes* file : {&run_length, &sixteen, &short_data, &short_header}) {
    tga_image stored{};
    EXPECT_EQ(tga_stored_pixels(file->data(), file->size(), stored), nullptr);
  }
}

TEST_F(TgaTest, BadFilesAreRefusedWithAReason) {
  struct Case {
    const char* what;
    Bytes file;
    const char* reason;
  } cases[] = {
      {"grey", join(header(3, 2, 2, 8), Bytes(4, 1)), "unsupported uncompressed pixel depth 8"},
      {"16-bit run-length", join(header(10, 1, 1, 16), {128, 0, 0}), "unsupported run-length pixel depth 16"},
      {"short header", Bytes(10, 0), "truncated header"},
      {"id field past the end", [] { Bytes h = header(2, 1, 1, 24); h[0] = 200; return h; }(), "truncated header"},
      {"short rows", join(header(2, 2, 2, 24), Bytes(11, 7)), "truncated pixel data"},
      {"short sixteen-bit rows", join(header(2, 2, 1, 16), Bytes(3, 7)), "truncated pixel data"},
      {"short run-length data", join(header(10, 4, 1, 24), {1, 1, 2, 3}), "truncated run-length data"},
      {"run without its pixel", join(header(10, 5, 1, 32), {131, 1, 2, 3, 4, 128}), "truncated run-length data"},
      {"no pixels at all", header(10, 4, 4, 24), "truncated pixel data"},
      {"huge but empty", header(2, 65535, 65535, 32), "image too large"},
      {"large promise, small file", join(header(10, 4000, 4000, 32), Bytes(64, 0xFF)), "truncated pixel data"},
      {"more pixels than a game file may hold", header(2, 8192, 8192, 32), "image too large"},
      {"zero width", header(2, 0, 5, 24), "empty image"},
  };
  // Size limits are checked before data length: 65535 x 65535 and 8192 x 8192 at 32 bits are too
  // large even with no data, while 4000 x 4000 passes the limit and fails as truncated.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ImagePtr image = load(c.file, "bad.tga");
    EXPECT_FALSE(image);
    EXPECT_EQ(std::string(tga_last_error()), std::string("bad.tga: ") + c.reason);
  }
  EXPECT_EQ(tga_load("missing.tga"), nullptr);
  EXPECT_STREQ(tga_last_error(), "missing.tga: cannot open the file");
  EXPECT_EQ(tga_load("..\\outside.tga"), nullptr);
  tga_free(nullptr);
}

// The header is read first: a file it refuses or that is too short for its
// image is not read further, and what follows an image is not read at all.
TEST_F(TgaTest, OnlyWhatTheHeaderJustifiesIsRead) {
  // The kernel's rchar count measures bytes handed over by reads, whatever the machine load.
  const auto bytes_read = [] {
    std::ifstream io("/proc/self/io");
    std::string key;
    uint64_t value = 0;
    while (io >> key >> value)
      if (key == "rchar:") return value;
    return uint64_t{0};
  };
  constexpr uint64_t kGiB = uint64_t{1} << 30;
  struct Case {
    const char* what;
    Bytes start;
    uint64_t length;
    const char* reason;  // null: the image loads
  } cases[] = {
      {"1 GiB of zeros", Bytes(18, 0), kGiB, "unsupported uncompressed pixel depth 0"},
      {"a 4000 x 4000 promise in a file of 1 MiB", header(2, 4000, 4000, 24), 1 << 20, "truncated pixel data"},
      {"a small image and 1 GiB after it", join(header(2, 2, 1, 24), {1, 2, 3, 4, 5, 6}), kGiB, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(tga_fixture::write_file("big.tga", c.start));
    std::filesystem::resize_file("big.tga", c.length);  // a hole: no room taken
    const uint64_t before = bytes_read();
    ImagePtr image(tga_load("big.tga"));
    // Less than 64 KiB read shows that a refused header, a file too short for its promised pixels,
    // and trailing bytes after a complete image all stop reading early.
    EXPECT_LT(bytes_read() - before, uint64_t{64} << 10);
    if (c.reason) {
      EXPECT_FALSE(image);
      EXPECT_EQ(std::string(tga_last_error()), std::string("big.tga: ") + c.reason);
    } else {
      ASSERT_TRUE(image) << tga_last_error();
      EXPECT_EQ(pixels_of(*image), (Bytes{3, 2, 1, 6, 5, 4}));
    }
  }
}

}  // namespace
