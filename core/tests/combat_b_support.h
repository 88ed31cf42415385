#pragma once
// The world the combat object tests run in: a game tree in a temporary
// folder (entered as the working directory) with a few generated models, the
// shared recording engine with a clock the test turns, time scale 1, and the
// core's messages kept.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/core_globals.h"
#include "core/core_packs.h"
#include "modellib/modellib.h"
#include "support/object_fixture.h"
#include "tools/modelgen/modelgen.h"

namespace combat_test {

using object_test::clock_input;
using object_test::text_recorder;

using object_test::keep_message;
using object_test::messages;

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
    tree().enter("mox_combat_b");
    for (const char* dir : {"npc", "headquarters", "weapons", "playerchars", "rpg_units",
                            "rpg_buildings"})
      std::filesystem::create_directories(dir);
    object_test::write_model("models/box.ms3d", modelgen::box_model(2));
    object_test::write_model("models/small.ms3d", modelgen::box_model(1));
    object_test::write_model("models/tall.ms3d", modelgen::box_model(4));
    object_test::write_model("models/robot.ms3d", modelgen::jointed_model());
    object_test::write_model("models/gate.ms3d", eleven_frames());
    object_test::write_model("models/arrow.ms3d", modelgen::box_model(0.2f));
    modellib_init(256);
    // Data files read through the pack reader come from disk through the packs.
    std::filesystem::create_directories("base");
    core_output = keep_message;
    core_init_packs();
  }
  static void TearDownTestSuite() {
    tree().leave();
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
  static object_test::temp_tree& tree() {
    static object_test::temp_tree t;
    return t;
  }
};

}  // namespace combat_test
