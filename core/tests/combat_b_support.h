#pragma once
// The world the combat object tests run in: a game tree in a temporary
// folder (entered as the working directory) with a few generated models, the
// recording engine of the model library's tests with a clock the test turns,
// time scale 1, and the core's messages kept.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/core_globals.h"
#include "core/core_packs.h"
#include "modellib/modellib.h"
#include "modellib/tests/fake_engine.h"
#include "tools/modelgen/modelgen.h"

namespace combat_test {

// The engine clock, in milliseconds.
class clock_input : public mox23_input {
 public:
  uint32_t get_time() override { return now; }
  int32_t get_elapsed() override { return 0; }
  int32_t* get_cursor(int32_t* pos, uint8_t) override { return pos; }
  int32_t set_cursor(int32_t, int32_t) override { return 0; }
  int32_t reserved(int32_t, int32_t) override { return 0; }
  uint32_t now = 1000;
};

// Text drawn on the HUD, as "font x y alignment text".
class text_recorder : public mox23_text {
 public:
  void init() override {}
  void set_palette(float, float, float, int32_t) override {}
  void use_color(int32_t) override {}
  void draw_text(int32_t font, float x, float y, const char* text, int32_t alignment) override {
    char line[512];
    std::snprintf(line, sizeof line, "%d %g %g %d %s", font, x, y, alignment, text);
    lines.push_back(line);
  }
  void build_font(int32_t) override {}
  void load_font_texture(int32_t, const char*, char) override {}
  int32_t load_font(int32_t, const char*) override { return 1; }
  float text_width(int32_t, const char*) override { return 0; }
  float text_height(int32_t, const char*) override { return 0; }
  int32_t reserved(int32_t, int32_t) override { return 0; }
  std::vector<std::string> lines;
};

inline std::vector<std::string>& messages() {
  static std::vector<std::string> m;
  return m;
}

inline int keep_message(const char* format, ...) {
  char text[2048];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  messages().push_back(text);
  return 0;
}

// A model of 11 key frames at 10 frames per second (the jointed fixture).
inline modelgen::Ms3dModel eleven_frames() {
  modelgen::Ms3dModel m = modelgen::jointed_model();
  m.fps = 10;
  m.totalFrames = 11;
  for (auto& j : m.joints) {
    j.rotationKeys.resize(11);
    j.translationKeys.resize(11);
  }
  return m;
}

class World : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    old_cwd() = std::filesystem::current_path();
    root() = std::filesystem::temp_directory_path() /
             ("mox_combat_b_" + std::to_string(::getpid()));
    std::filesystem::remove_all(root());
    std::filesystem::create_directories(root() / "models");
    std::filesystem::current_path(root());
    for (const char* dir : {"npc", "headquarters", "weapons", "playerchars", "rpg_units",
                            "rpg_buildings"})
      std::filesystem::create_directories(dir);
    modelgen::write_file("models/box.ms3d", modelgen::write_ms3d(modelgen::box_model(2)));
    modelgen::write_file("models/small.ms3d", modelgen::write_ms3d(modelgen::box_model(1)));
    modelgen::write_file("models/tall.ms3d", modelgen::write_ms3d(modelgen::box_model(4)));
    modelgen::write_file("models/robot.ms3d", modelgen::write_ms3d(modelgen::jointed_model()));
    modelgen::write_file("models/gate.ms3d", modelgen::write_ms3d(eleven_frames()));
    modellib_init(256);
    // Data files read through the pack reader come from disk through the packs.
    std::filesystem::create_directories("base");
    core_output = keep_message;
    core_init_packs();
  }
  static void TearDownTestSuite() {
    std::filesystem::current_path(old_cwd());
    std::filesystem::remove_all(root());
  }

  void SetUp() override {
    engine_.record.input = &clock_;
    engine_.record.text = &text_;
    mlib_setEngineMOX23(&engine_.record);
    core_engine = &engine_.record;
    core_time_scale = 1.0f;
    core_output = keep_message;
    core_camera.position = Vector3(0, 0, -1000);
    core_camera.direction = Vector3(0, 0, 1);
    messages().clear();
  }
  void TearDown() override {
    core_engine = nullptr;
    mlib_setEngineMOX23(nullptr);
  }

  static void put(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
  }
  // Moves the clock on and runs the object's update.
  template <class T>
  void tick(T& obj, uint32_t ms) {
    clock_.now += ms;
    obj.update();
  }

  fake::engine engine_;
  clock_input clock_;
  text_recorder text_;

 private:
  static std::filesystem::path& root() {
    static std::filesystem::path p;
    return p;
  }
  static std::filesystem::path& old_cwd() {
    static std::filesystem::path p;
    return p;
  }
};

}  // namespace combat_test
