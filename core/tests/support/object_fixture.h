#pragma once
// What the combat, racing and scenery object tests share: an engine clock
// the test turns, a text interface that keeps what is drawn, a recording
// render for models that keep no meshes, the core's messages, a game tree in
// a temporary folder, and model writing.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "common/tests/kept_lines.h"
#include "common/tests/temp_tree.h"
#include "engine/tests/support/fake_engine.h"
#include "tools/modelgen/modelgen.h"

namespace object_test {

// The engine clock, in milliseconds; objects see a clock that has run a while.
class clock_input : public fake::null_input {
 public:
  clock_input() { now = 1000; }
};

// Text drawn, as "font x y alignment text", kept in `lines` and noted
// among the calls as "text font x y alignment text".
class text_recorder : public fake::null_text {
 public:
  void draw_text(int32_t font, float x, float y, const char* text, int32_t alignment) override {
    char line[512];
    std::snprintf(line, sizeof line, "%d %g %g %d %s", font, x, y, alignment, text);
    lines.push_back(line);
    fake::note("text %s", line);
  }
  std::vector<std::string> lines;
};

// Notes the transform stack only: models get no meshes, so what a model
// draws shows through the shader alone.
class transform_render : public fake::render {
 public:
  mox23_mesh* create_mesh() override { return nullptr; }
  void draw_mesh(mox23_mesh*) override {}
};

// The core's messages, kept apart from the engine's log: loading a model
// logs through the engine, and the tests count only what the core says.
inline std::vector<std::string>& messages() {
  static std::vector<std::string> m;
  return m;
}

inline constexpr auto& keep_message = keep_line<messages>;

inline bool said(const std::string& text) {
  for (const std::string& m : messages())
    if (m == text) return true;
  return false;
}

using ::temp_tree;

// A 24-bit uncompressed TGA whose red channel is red(col, row), rows in
// file order.
template <class F>
void write_tga(const std::string& path, int width, int height, F red) {
  modelgen::bytes b(18, 0);
  b[2] = 2;
  b[12] = width & 0xFF, b[13] = width >> 8;
  b[14] = height & 0xFF, b[15] = height >> 8;
  b[16] = 24;
  b[17] = 0x20;  // rows from the top, as the file holds them
  for (int row = 0; row < height; ++row)
    for (int col = 0; col < width; ++col) {
      const uint8_t r = static_cast<uint8_t>(red(col, row));
      b.push_back(0), b.push_back(0), b.push_back(r);  // blue, green, red
    }
  modelgen::write_file(path, b);
}

// Writes a generated model, making its folder.
inline void write_model(const std::filesystem::path& path, const modelgen::Ms3dModel& model) {
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
  modelgen::write_file(path.string(), modelgen::write_ms3d(model));
}

}  // namespace object_test
