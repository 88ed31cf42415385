#pragma once
// A game tree in a temporary folder (entered as the working directory), the
// recording engine as the core's engine with a settable clock, packs started
// and the model table ready: what the scenery objects need to be built.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/core_globals.h"
#include "core/core_material.h"
#include "core/core_packs.h"
#include "core/world/obj_world.h"
#include "modellib/modellib.h"
#include "engine/tests/support/fake_engine.h"
#include "support/object_fixture.h"
#include "tools/modelgen/modelgen.h"

namespace scenery_test {

using object_test::clock_input;

// Shader slots by name: every texture name gets a slot (10, 11, ...), and
// the radii handed to the shader are noted.
class slot_texture : public fake::texture {
 public:
  std::vector<std::string> names;
  int32_t find_shader(const char* name) override {
    for (size_t i = 0; i < names.size(); ++i)
      if (names[i] == name) return static_cast<int32_t>(10 + i);
    names.push_back(name);
    return static_cast<int32_t>(10 + names.size() - 1);
  }
  void set_shader_radii(int32_t slot, float a, float b, float c, float d) override {
    fake::note("radii %d %g %g %g %g", slot, a, b, c, d);
  }
  void free_shader(int32_t slot) override { fake::note("free %d", slot); }
};

class SceneryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tree_.enter(std::string("mox_scenery_") +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
    for (const char* folder : {"base", "heightmaps", "skyboxes", "maps", "models"})
      std::filesystem::create_directories(folder);
    engine_.record.input = &input_;
    input_.engine = &engine_.record;
    engine_.record.texture = &texture_;
    texture_.engine = &engine_.record;
    core_engine = &engine_.record;
    core_time_scale = 1.0f;
    core_texture_format = 0;
    core_init_packs();
    static bool table_ready = false;
    if (!table_ready) modellib_init(256);
    table_ready = true;
    mlib_setEngineMOX23(&engine_.record);
    mlib_setLoadMaterial(core_load_material);
    saved_camera_ = core_camera;
  }
  void TearDown() override {
    objects_.clear();
    mlib_setEngineMOX23(nullptr);
    mlib_setLoadMaterial(nullptr);
    core_camera = saved_camera_;
    core_done_packs();
    core_engine = nullptr;
    tree_.leave();
  }

  static void put(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
  }
  static void put(const std::string& path, const modelgen::bytes& data) {
    ASSERT_TRUE(modelgen::write_file(path, data));
  }

  // A 24-bit uncompressed TGA whose red channel is red(col, row), rows in
  // file order.
  template <class F>
  static void put_tga(const std::string& path, int width, int height, F red) {
    object_test::write_tga(path, width, height, red);
  }

  // Keeps the object until the end of the test.
  template <class T>
  T* keep(obj_world* o) {
    objects_.emplace_back(o);
    return dynamic_cast<T*>(o);
  }

  // The calls recorded since the last clear.
  static std::vector<std::string>& calls() { return fake::calls(); }

  fake::engine engine_;
  clock_input input_;
  slot_texture texture_;
  std::vector<std::unique_ptr<obj_world>> objects_;
  object_test::temp_tree tree_;
  free_camera saved_camera_;
};

// A world object of a given type that notes what is done to it.
class probe : public obj_world {
 public:
  probe(int type, Vector3 at) : obj_world(at), type_(type) {}
  int getType() override { return type_; }
  void kill() override { state = OBJ_DEAD; }
  void damage(float amount) override { damage_taken += amount; }
  int getInt(int id) override { return ints[id]; }
  void setInt(int id, intptr_t value) override { ints[id] = static_cast<int>(value); }

  float damage_taken = 0;
  std::map<int, int> ints;

 private:
  int type_;
};

}  // namespace scenery_test
