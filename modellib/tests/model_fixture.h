#pragma once
// A test's game tree in a temporary folder (entered as the working
// directory), with the recording engine and a material loader handed to the
// library.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>

#include "common/tests/temp_tree.h"
#include "engine/tests/support/fake_engine.h"
#include "modellib/model_readers.h"
#include "tools/modelgen/modelgen.h"

class ModelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tree_.enter("mox_modellib_" + current_test_name());
    std::filesystem::create_directories("models");
    materials().clear();
    released().clear();
    mlib_setEngineMOX23(&engine_.record);
    mlib_setLoadMaterial(load_material);
    mlib_setReleaseMaterial(release_material);
  }
  void TearDown() override {
    mlib_setEngineMOX23(nullptr);
    mlib_setLoadMaterial(nullptr);
    mlib_setReleaseMaterial(nullptr);
    tree_.leave();
  }

  // Writes bytes as a game file.
  static std::string put(const std::string& game_path, const modelgen::bytes& data) {
    EXPECT_TRUE(modelgen::write_file(game_path, data));
    return game_path;
  }

  // A file loaded by the reader of an extension, whatever the file begins with.
  static std::unique_ptr<Model> load_as(const char* extension, const std::string& file) {
    const model_reader* reader = model_reader_named(extension);
    EXPECT_NE(reader, nullptr) << extension;
    return std::unique_ptr<Model>(reader ? reader->make("test", file.c_str()) : nullptr);
  }

  std::unique_ptr<Model> ms3d(const modelgen::bytes& data) { return load_as(".ms3d", put("models/test.ms3d", data)); }
  std::unique_ptr<Model> ms3d(const modelgen::Ms3dModel& m) { return ms3d(modelgen::write_ms3d(m)); }
  std::unique_ptr<Model> tds(const modelgen::bytes& data) { return load_as(".3ds", put("models/test.3ds", data)); }
  std::unique_ptr<Model> tds(const modelgen::TdsScene& s) { return tds(modelgen::write_3ds(s)); }

  // The names the material loader was asked for, in order. As the core's
  // loader, it shares a slot among the materials of one name: slot = 100 +
  // the index of the name's first request.
  static std::vector<std::string>& materials() {
    static std::vector<std::string> names;
    return names;
  }
  static int load_material(char* name) {
    static std::unordered_map<std::string, int> slot_of;
    if (materials().empty()) slot_of.clear();  // a new test
    const int slot = slot_of.emplace(name, 100 + static_cast<int>(materials().size())).first->second;
    materials().push_back(name);
    return slot;
  }
  // The slots given back, in order.
  static std::vector<int>& released() {
    static std::vector<int> ids;
    return ids;
  }
  static void release_material(int id) { released().push_back(id); }

  fake::engine engine_;
  temp_tree tree_;
};

// A loaded model has no arrays left behind after a failed load.
inline void expect_empty(const Model& m) {
  EXPECT_EQ(m.numMeshes, 0);
  EXPECT_EQ(m.numTriangles, 0);
  EXPECT_EQ(m.numVertices, 0);
  EXPECT_EQ(m.numMaterials, 0);
  EXPECT_EQ(m.numJoints, 0);
  EXPECT_EQ(m.meshes, nullptr);
  EXPECT_EQ(m.meshBuffers, nullptr);
}
