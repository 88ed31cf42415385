#pragma once
// Helpers of the engine tests: a temporary game tree to work in and small
// file writers for fixtures.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

// Makes a fresh temporary folder, enters it for the test and removes it after.
class game_tree_test : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/mox_engine_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    old_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
  }
  void TearDown() override {
    std::filesystem::current_path(old_);
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  static void write_file(const std::string& path, const std::string& bytes) {
    std::filesystem::path p(path);
    if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path());
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }

  std::filesystem::path dir_, old_;
};

inline void put_u32(std::string& s, uint32_t v) {
  for (int i = 0; i < 4; ++i) s.push_back(char((v >> (8 * i)) & 0xFF));
}

// A DDS header for a DXT-compressed image followed by `data_bytes` bytes of
// the value `fill`.
inline std::string make_dds(uint32_t width, uint32_t height, uint32_t mip_count, const char* fourcc,
                            size_t data_bytes, char fill = 0, uint32_t linear_size = 1) {
  std::string s = "DDS ";
  put_u32(s, 124);
  put_u32(s, 0);
  put_u32(s, height);
  put_u32(s, width);
  put_u32(s, linear_size);
  put_u32(s, 0);
  put_u32(s, mip_count);
  s.append(52, '\0');
  s.append(fourcc, 4);
  s.append(40, '\0');
  s.append(data_bytes, fill);
  return s;
}

// An uncompressed TGA image (bottom-up rows as in the file) from RGBA pixels.
inline std::string make_tga(int width, int height, const std::vector<uint32_t>& rgba, int bpp = 32) {
  std::string s(18, '\0');
  s[2] = 2;
  s[12] = char(width & 0xFF), s[13] = char(width >> 8);
  s[14] = char(height & 0xFF), s[15] = char(height >> 8);
  s[16] = char(bpp);
  for (uint32_t p : rgba) {
    s.push_back(char((p >> 8) & 0xFF));   // blue
    s.push_back(char((p >> 16) & 0xFF));  // green
    s.push_back(char((p >> 24) & 0xFF));  // red
    if (bpp == 32) s.push_back(char(p & 0xFF));  // alpha
  }
  return s;
}
