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

  std::string missing_or_bad(const std::string& path, char letter) {
    const char* kind = d3d() ? "Texture" : (letter == 'd' ? "DDS" : "TGA");
    return std::string("^1Error:^7 ") + kind + " file is missing or bad: " + path;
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
  } cases[] = {
      {"1 GiB of zeros named .tga", "textures/evil.tga", "", kGiB, 't'},
      {"a header promising 4000 x 4000, 64 bytes of pixels", "textures/claim.tga",
       tga_header(4000, 4000, 32) + std::string(64, '\x7F'), 0, 't'},
      {"a header promising 1 GiB of pixels, and the file to match", "textures/huge.tga",
       tga_header(16384, 16384, 32), 18 + kGiB, 't'},
      {"1 GiB of zeros after the DDS magic", "textures/evil.dds", "DDS ", kGiB, 'd'},
      {"a DDS header promising 4096 x 4096, 100 bytes of blocks", "textures/claim.dds",
       big_dds_header + std::string(100, '\x11'), 0, 'd'},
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
    EXPECT_TRUE(fake::logged(missing_or_bad(c.path, c.letter)));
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

MOX_ON_EVERY_BACKEND(TextureFileTest);

}  // namespace
