// Image files a player can drop into the tree, through the texture loader of
// every back-end: the header is checked before the rest of the file is read,
// a file whose size cannot match its header is refused unread, and a failed
// load says so (in the log and in the loader's result).
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "backend_fixture.h"
#include "common/memory/memory_refusal.h"
#include "common/tests/work_watch.h"
#include "engine/slot_texture.h"

namespace {

namespace fs = std::filesystem;

constexpr uint64_t kGiB = uint64_t{1} << 30;

// Bytes this process has read from files so far.
uint64_t bytes_read() {
  std::ifstream io("/proc/self/io");
  std::string key;
  uint64_t value = 0;
  while (io >> key >> value)
    if (key == "rchar:") return value;
  return 0;
}

// A TGA header of an uncompressed true-colour image.
std::string tga_header(int width, int height, int depth) {
  std::string h(18, '\0');
  h[2] = 2;
  h[12] = char(width & 0xFF), h[13] = char(width >> 8);
  h[14] = char(height & 0xFF), h[15] = char(height >> 8);
  h[16] = char(depth);
  return h;
}

class TextureFileTest : public EngineTest {
 protected:
  // Writes `bytes` and makes the file `length` long (the rest a hole that
  // takes no room).
  void write_sparse(const std::string& path, const std::string& bytes, uint64_t length) {
    write_file(path, bytes);
    fs::resize_file(path, length);
  }

  std::string missing_or_bad(const std::string& path, char letter, const std::string& why) {
    const char* kind = d3d() ? "Texture" : (letter == 'd' ? "DDS" : "TGA");
    return std::string("^1Error:^7 ") + kind + " file is missing or bad: " + path + ": " + why;
  }
};

TEST_P(TextureFileTest, BadImagesAreRefusedFromTheirHeaderAndReportedNotLoaded) {
  start(1024, 768, 1);
  const std::string big_dds_header = make_dds(4096, 4096, 13, "DXT5", 0).substr(0, 128);
  const struct {
    const char* what;
    const char* path;
    std::string bytes;
    uint64_t length;
    char letter;
    const char* why;  // the reader's reason, which the log line gives
  } cases[] = {
      {"1 GiB of zeros named .tga", "textures/evil.tga", "", kGiB, 't', "unsupported uncompressed pixel depth 0"},
      {"a header promising 4000 x 4000, 64 bytes of pixels", "textures/claim.tga",
       tga_header(4000, 4000, 32) + std::string(64, '\x7F'), 0, 't', "truncated pixel data"},
      {"a header promising 1 GiB of pixels, and the file to match", "textures/huge.tga",
       tga_header(16384, 16384, 32), 18 + kGiB, 't', "image too large"},
      {"8-bit grey", "textures/grey.tga", tga_header(4, 4, 8) + std::string(16, '\x40'), 0, 't',
       "unsupported uncompressed pixel depth 8"},
      {"1 GiB of zeros after the DDS magic", "textures/evil.dds", "DDS ", kGiB, 'd',
       "not compressed with DXT1, DXT3 or DXT5"},
      {"a DDS header promising 4096 x 4096, 100 bytes of blocks", "textures/claim.dds",
       big_dds_header + std::string(100, '\x11'), 0, 'd', "truncated pixel data"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.length) write_sparse(c.path, c.bytes, c.length);
    else write_file(c.path, c.bytes);
    fake::log_lines().clear();
    uint32_t id = 0;
    e->texture->alloc_textures(&id, 1);
    const uint64_t before = bytes_read();
    EXPECT_EQ(e->texture->load_texture(&id, c.path, 0, c.letter), 0);
    e->texture->alloc_shader(7, "evil");
    EXPECT_EQ(e->texture->load_shader_texture(7, c.path, 0, c.letter), 0);
    EXPECT_LT(bytes_read() - before, uint64_t{1} << 20);
    EXPECT_TRUE(fake::logged(missing_or_bad(c.path, c.letter, c.why))) << fake::log_lines().front();
    fs::remove(c.path);
  }
}

TEST_P(TextureFileTest, WhatFollowsAnImageIsNotRead) {
  start(1024, 768, 1);
  const std::string red = make_tga(4, 4, std::vector<uint32_t>(16, kRed));
  write_sparse("textures/tail.tga", red, red.size() + kGiB);
  // 4 x 4 DXT1: one block; then a long tail.
  write_sparse("textures/tail.dds", make_dds(4, 4, 1, "DXT1", 8, '\0'), 128 + 8 + kGiB);
  fake::log_lines().clear();
  for (const auto& [path, letter] : {std::pair{"textures/tail.tga", 't'}, std::pair{"textures/tail.dds", 'd'}}) {
    SCOPED_TRACE(path);
    uint32_t id = 0;
    e->texture->alloc_textures(&id, 1);
    const uint64_t before = bytes_read();
    EXPECT_EQ(e->texture->load_texture(&id, path, 0, letter), 1);
    EXPECT_LT(bytes_read() - before, uint64_t{1} << 20);
    if (letter == 't') {
      draw_virtual_quad(0, 0, 64, 64, id);
      expect_pixel(20, 20, kRed);
    }
  }
  EXPECT_TRUE(fake::log_lines().empty()) << fake::log_lines().front();
}

// A run-length TGA of side x side pixels of 32 bits, all one colour, made of
// full 128-pixel runs: at 4096 a file of 655 KB that decodes to exactly the
// 64 MiB one image may take.
std::string run_length_tga(int side, uint32_t rgba_color) {
  std::string s = tga_header(side, side, 32);
  s[2] = 10;
  const char run[] = {char(0xFF), char((rgba_color >> 8) & 0xFF), char((rgba_color >> 16) & 0xFF),
                      char(rgba_color >> 24), char(rgba_color & 0xFF)};
  for (int i = 0; i < side * side / 128; ++i) s.append(run, sizeof run);
  return s;
}

// Resident memory of this process in bytes.
uint64_t resident_bytes() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmRSS:", 0) == 0) return std::stoull(line.substr(6)) << 10;
  return 0;
}

// Twenty images of 2048 x 2048 under a budget of 32 MiB: the first texture
// takes 22 MiB with its smaller levels, and the rest are refused on their
// header with the budget's line, unread and without the memory they ask
// for; a texture given back makes room again, and a small texture beside it
// draws. (The game's own budget, with images that decode to 64 MiB, is
// proven by a race load in the running game.)
TEST_P(TextureFileTest, ImagesBeyondTheTextureBudgetAreRefused) {
  start(1024, 768, 1);
  static_cast<slot_texture*>(e->texture)->budget = texture_budget(size_t{32} << 20);
  fake::log_lines().clear();
  const std::string big = run_length_tga(2048, kGreen);
  for (int i = 0; i < 20; ++i) write_file("textures/big" + std::to_string(i) + ".tga", big);
  const uint64_t resident = resident_bytes();
  const read_watch reads;
  ASSERT_TRUE(reads.counting());
  uint32_t ids[20];
  e->texture->alloc_textures(ids, 20);
  int loaded = 0;
  for (int i = 0; i < 20; ++i) {
    const std::string path = "textures/big" + std::to_string(i) + ".tga";
    loaded += e->texture->load_texture(ids, path.c_str(), i, 't');
  }
  // The one file that fits, whole; of the others no more than a read of
  // their header takes.
  EXPECT_GE(reads.bytes(), static_cast<long long>(big.size()));
  EXPECT_LE(reads.bytes(), static_cast<long long>(big.size()) + 20 * (16 << 10));
  EXPECT_LT(resident_bytes() - resident, uint64_t{100} << 20);
  EXPECT_EQ(loaded, 1);
  EXPECT_EQ(fake::log_lines().size(), 19u);
  EXPECT_TRUE(fake::logged("^1Error:^7 Texture textures/big19.tga refused: it would take 22 MiB, and the textures "
                           "already hold 22 of the 32 MiB all images may take."));

  e->texture->free_textures(ids, 1);
  EXPECT_EQ(e->texture->load_texture(ids, "textures/big19.tga", 19, 't'), 1);
  const uint32_t red = texture_from("textures/red.tga", make_tga(4, 4, std::vector<uint32_t>(16, kRed)));
  EXPECT_EQ(fake::log_lines().size(), 19u) << fake::log_lines().back();
  draw_virtual_quad(0, 0, 64, 64, red);
  expect_pixel(20, 20, kRed);
  draw_virtual_quad(100, 0, 64, 64, ids[19]);
  expect_pixel(120, 20, kGreen);
  e->texture->free_textures(ids, 20);
}

// Within the textures' own budget but past what the race's data may take:
// refused on its header with the memory sentence every library says, and
// loaded once the race's budget has room again.
TEST_P(TextureFileTest, ImagesBeyondTheRaceMemoryAreRefused) {
  start(1024, 768, 1);
  write_file("textures/big.tga", run_length_tga(2048, kGreen));
  uint32_t id = 0;
  e->texture->alloc_textures(&id, 1);
  fake::log_lines().clear();
  memory_set_limit(memory_held() + (size_t{16} << 20));
  EXPECT_EQ(e->texture->load_texture(&id, "textures/big.tga", 0, 't'), 0);
  const std::string line = "^1Not enough memory for textures/big.tga (images): it would take 22 MiB, and a race's "
                           "data already take " + std::to_string(mib_rounded_up(memory_held())) + " of the " +
                           std::to_string(memory_limit() >> 20) + " MiB they may take; the texture is left out.";
  EXPECT_TRUE(fake::logged(line.c_str())) << line;
  memory_set_limit(0);
  EXPECT_EQ(e->texture->load_texture(&id, "textures/big.tga", 0, 't'), 1);
  draw_virtual_quad(0, 0, 64, 64, id);
  expect_pixel(20, 20, kGreen);
  e->texture->free_textures(&id, 1);
}

MOX_ON_EVERY_BACKEND(TextureFileTest);

}  // namespace
