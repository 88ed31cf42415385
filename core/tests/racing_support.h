#pragma once
// The world the racing tests run in: a game tree in a temporary folder
// (entered as the working directory) with generated body and wheel models and
// a car file, the core's packs started on it, a recording engine with a clock
// the test turns, time scale 1, and the core's messages kept.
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
#include "core/racing/obj_kdx_car.h"
#include "engine/mox23.h"
#include "modellib/modellib.h"
#include "tools/modelgen/modelgen.h"

namespace racing_test {

inline std::vector<std::string>& calls() {
  static std::vector<std::string> c;
  return c;
}

inline void note(const char* format, ...) {
  char text[256];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  calls().push_back(text);
}

// Notes the state, transform and draw calls, as "push", "translate x y z",
// "rotate a x y z" and "draw" (a model's draw sets the default material).
class recording_render : public mox23_render {
 public:
  void init() override {}
  void set_zoom(float) override {}
  float get_fov() override { return 45; }
  void reset_stats() override {}
  float get_fps() override { return 0; }
  uint64_t get_frame_count() override { return 0; }
  float get_average_fps() override { return 0; }
  void present() override {}
  void clear_color() override {}
  void clear_depth() override {}
  void set_depth_test(uint8_t) override {}
  void set_solid(uint8_t) override {}
  void set_culling(uint8_t) override {}
  void set_lighting(uint8_t) override {}
  void set_line_smoothing(uint8_t) override {}
  void set_alpha_test(uint8_t) override {}
  int32_t get_polygon_count() override { return 0; }
  void set_color(float, float, float) override {}
  void pop_state() override { note("pop"); }
  void push_state() override { note("push"); }
  void reset_state() override {}
  void rotate(float a, float x, float y, float z) override { note("rotate %g %g %g %g", a, x, y, z); }
  void translate(float x, float y, float z) override { note("translate %g %g %g", x, y, z); }
  void get_model_matrix(float*) override {}
  void begin_scene() override {}
  void end_scene() override {}
  void upload_mesh(mox23_mesh*) override {}
  void draw_mesh(mox23_mesh*) override {}
  mox23_mesh* create_mesh() override { return nullptr; }
  void set_camera(float, float, float, float, float, float, float, float, float) override {}
  float* get_world_matrix(float* out) override { return out; }
  float* get_view_matrix(float* out) override { return out; }
  int32_t reserved(int32_t, int32_t) override { return 0; }
};

// A model's draw opens and closes with the default material: noted once.
class recording_shader : public mox23_shader {
 public:
  int32_t init() override { return 1; }
  void set_param4(CGparameter, float, float, float, float) override {}
  void set_material(const material_colors* colors) override {
    if (!colors && (open_ = !open_)) note("draw");
  }
  int32_t reserved(int32_t, int32_t) override { return 0; }
  const char* get_error() override { return ""; }

 private:
  bool open_ = false;
};

class clock_input : public mox23_input {
 public:
  uint32_t get_time() override { return now; }
  int32_t get_elapsed() override { return 0; }
  int32_t* get_cursor(int32_t* pos, uint8_t) override { return pos; }
  int32_t set_cursor(int32_t, int32_t) override { return 0; }
  int32_t reserved(int32_t, int32_t) override { return 0; }
  uint32_t now = 1000;
};

// Text drawn, as "font x y alignment text".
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

inline bool said(const std::string& text) {
  for (const std::string& m : messages())
    if (m == text) return true;
  return false;
}

// Any world object of a given type, answering the float attributes it is given.
class thing : public obj_world {
 public:
  thing(int type, Vector3 at) : obj_world(at), type_(type) {}
  int getType() override { return type_; }
  float getFloat(int id) override {
    if (id == ATTR_WATER_LEVEL) return water_level;
    if (id == ATTR_SPEED) return speed;
    if (id == ATTR_MASS) return mass;
    if (id == ATTR_RADIUS) return radius;
    return 0;
  }
  void setFloat(int id, float v) override {
    if (id == ATTR_SPEED) speed = v;
  }
  float water_level = 0, speed = 0, mass = 0, radius = 0;

 private:
  int type_;
};

// The test car: body a box of edge 2 standing on the origin, wheels of radius
// 0.4, rear-driven, two gears, two cameras.
constexpr const char* kCarFile =
    "name \"Test Car\"\n"
    "model models\\body.ms3d models\\body.ms3d models\\body.ms3d models\\body.ms3d\n"
    "wheel_model models\\wheel.ms3d models\\wheel.ms3d models\\wheel.ms3d models\\wheel.ms3d\n"
    "mass 1000\n"
    "wheel_lf 1 0 1.5\nwheel_lr 1 0 -1.5\nwheel_rf -1 0 1.5\nwheel_rr -1 0 -1.5\n"
    "differential 1\n"
    "camera 0 3 -6\ncamera 0 2 0\n"
    "wheelaccel R\n"
    "gear 5 20\ngear 4 40\n"
    "rpm_min 1000\nrpm_max 6000\n"
    "steer_max 40\nsteer_back 60\nsteer_user 80\n"
    "angle_borderline 30\nwheel_absorb 50\n";

class World : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    namespace fs = std::filesystem;
    old_cwd() = fs::current_path();
    root() = fs::temp_directory_path() / ("mox_racing_" + std::to_string(::getpid()));
    fs::remove_all(root());
    for (const char* dir : {"models", "vehicles", "kdx_ai", "base"}) fs::create_directories(root() / dir);
    fs::current_path(root());
    modelgen::write_file("models/body.ms3d", modelgen::write_ms3d(modelgen::box_model(2)));
    modelgen::write_file("models/wheel.ms3d", modelgen::write_ms3d(modelgen::wheel_model(16, 0.4f, 0.3f)));
    put("vehicles/test.kdx", kCarFile);
    modellib_init(256);
    core_init_packs();
  }
  static void TearDownTestSuite() {
    core_done_packs();
    std::filesystem::current_path(old_cwd());
    std::filesystem::remove_all(root());
  }

  void SetUp() override {
    record_.render = &render_;
    record_.shader = &shader_;
    record_.input = &clock_;
    record_.text = &text_;
    mlib_setEngineMOX23(&record_);
    core_engine = &record_;
    core_time_scale = 1.0f;
    core_gravity = Vector3(0, -0.6f, 0);
    core_output = keep_message;
    core_camera.position = Vector3(0, 0, -10);
    core_camera.direction = Vector3(0, 0, 1);
    core_camera.up = Vector3(0, 1, 0);
    messages().clear();
    calls().clear();
  }
  void TearDown() override {
    core_engine = nullptr;
    mlib_setEngineMOX23(nullptr);
  }

  static void put(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
  }
  // A car file of the test car with lines replaced or added.
  static void car_file(const std::string& name, const std::string& text) {
    put("vehicles/" + name + ".kdx", text);
  }
  // Moves the clock on and runs the object's update.
  void tick(obj_world& obj, uint32_t ms) {
    clock_.now += ms;
    obj.update();
  }

  recording_render render_;
  recording_shader shader_;
  clock_input clock_;
  text_recorder text_;
  mox23_engine record_;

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

// Vectors compared within a tolerance.
inline void expect_near(Vector3 a, Vector3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

}  // namespace racing_test
