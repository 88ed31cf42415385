#pragma once
// The world the racing tests run in: a game tree in a temporary folder
// (entered as the working directory) with generated body and wheel models and
// a car file, the core's packs started on it, a recording engine with a clock
// the test turns, time scale 1, and the core's messages kept.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/core_globals.h"
#include "core/core_packs.h"
#include "core/racing/obj_kdx_car.h"
#include "engine/mox23.h"
#include "support/object_fixture.h"
#include "modellib/modellib.h"
#include "tools/modelgen/modelgen.h"

namespace racing_test {

using fake::calls;
using fake::note;
using object_test::clock_input;
using object_test::text_recorder;

// Notes the state and transform calls, as "push", "translate x y z" and
// "rotate a x y z".
using recording_render = object_test::transform_render;

// A model's draw opens and closes with the default material: noted once,
// as "draw".
class recording_shader : public fake::null_shader {
 public:
  void set_material(const material_colors* colors) override {
    if (!colors && (open_ = !open_)) note("draw");
  }

 private:
  bool open_ = false;
};

using object_test::keep_message;
using object_test::messages;
using object_test::said;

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
// 0.4, rear-driven, two gears, two cameras. As in every car file, wheels and
// cameras are given for the car facing +x (front +x, left -z); built with
// heading 0 it faces +z, its left front wheel at (1, 0, 1.5).
constexpr const char* kCarFile =
    "name \"Test Car\"\n"
    "model models\\body.ms3d models\\body.ms3d models\\body.ms3d models\\body.ms3d\n"
    "wheel_model models\\wheel.ms3d models\\wheel.ms3d models\\wheel.ms3d models\\wheel.ms3d\n"
    "mass 1000\n"
    "wheel_lf 1.5 0 -1\nwheel_lr -1.5 0 -1\nwheel_rf 1.5 0 1\nwheel_rr -1.5 0 1\n"
    "differential 1\n"
    "camera -6 3 0\ncamera 0 2 0\n"
    "wheelaccel R\n"
    "gear 5 20\ngear 4 40\n"
    "rpm_min 1000\nrpm_max 6000\n"
    "steer_max 40\nsteer_back 60\nsteer_user 80\n"
    "angle_borderline 30\nwheel_absorb 50\n";

class World : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    tree().enter("mox_racing");
    for (const char* dir : {"vehicles", "kdx_ai", "base"}) std::filesystem::create_directories(dir);
    object_test::write_model("models/body.ms3d", modelgen::box_model(2));
    object_test::write_model("models/wheel.ms3d", modelgen::wheel_model(16, 0.4f, 0.3f));
    put("vehicles/test.kdx", kCarFile);
    modellib_init(256);
    core_init_packs();
  }
  static void TearDownTestSuite() {
    core_done_packs();
    tree().leave();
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
  static object_test::temp_tree& tree() {
    static object_test::temp_tree t;
    return t;
  }
};

// Vectors compared within a tolerance.
inline void expect_near(Vector3 a, Vector3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

}  // namespace racing_test
