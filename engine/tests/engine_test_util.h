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

#include "common/tests/dds_fixture.h"
#include "common/tests/temp_tree.h"

using dds_fixture::make_dds;

// Makes a fresh temporary folder, enters it for the test and removes it after.
class game_tree_test : public ::testing::Test {
 protected:
  void SetUp() override { tree_.enter("mox_engine_" + current_test_name()); }
  void TearDown() override { tree_.leave(); }

  static void write_file(const std::string& path, const std::string& bytes) {
    std::filesystem::path p(path);
    if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path());
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }

  temp_tree tree_;
};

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

// A font description: the glyph image's path as the file names it, 256
// position units over its 256 pixels, rows 16 high, and each code's left and
// right from span(code, &left, &right).
template <class Span>
std::string font_description(const std::string& image, Span span) {
  std::string text = "mox23_font Test\ntexture_src " + image +
                     "\ntexture_size 256\nwidth_size 256\nheight 16\nwidths\n";
  for (int c = 0; c < 256; ++c) {
    int left = 0, right = 0;
    span(c, &left, &right);
    text += " " + std::to_string(left) + " " + std::to_string(right) + "\n";
  }
  return text + "}\n";
}
