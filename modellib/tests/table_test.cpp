#include <dlfcn.h>

#include <fstream>

#include "modellib/tests/model_fixture.h"

using namespace modelgen;

namespace {

// The table is one per process: every test starts from an empty one.
class TableTest : public ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    modellib_init(256);
    for (int i = 0; i < 256; ++i) modellib_remove(i);
    put("models/box.ms3d", write_ms3d(box_model()));
    put("models/two.3ds", write_3ds(two_material_scene()));
    std::ofstream("models/readme.txt") << "not a model\n";
  }
  void TearDown() override {
    for (int i = 0; i < 256; ++i) modellib_remove(i);
    ModelTest::TearDown();
  }
};

TEST_F(TableTest, VersionAndSupportedTypes) {
  EXPECT_EQ(mlib_getVersion(), 1296831491u);
  EXPECT_GE(mlib_getVersion(), 0x4D4C1300u);
  EXPECT_STREQ(mlib_getSupportedModels(), ".ms3d .3ds");
}

TEST_F(TableTest, ModelsAreSharedByNameIgnoringCase) {
  EXPECT_EQ(modellib_get("car"), nullptr);
  Model* car = modellib_add("car", "MODELS\\Box.ms3d");
  ASSERT_NE(car, nullptr);
  EXPECT_EQ(car->typeID(), 0);
  EXPECT_EQ(modellib_get("CAR"), car);
  Model* two = modellib_add("two", "models\\two.3ds");
  ASSERT_NE(two, nullptr);
  EXPECT_EQ(two->typeID(), 1);
  EXPECT_EQ(modellib_get("Two"), two);
  EXPECT_EQ(modellib_get("car"), car);
}

TEST_F(TableTest, HeaderDecidesTheReader) {
  bytes almost = write_ms3d(box_model());
  almost[9] = '1';  // "MS3D000001"
  put("models/almost.ms3d", almost);
  bytes mm = almost;
  mm[0] = mm[1] = 'M';
  put("models/mm.ms3d", mm);
  EXPECT_EQ(modellib_add("almost", "models\\almost.ms3d"), nullptr);
  // Read as 3DS, which it is not: stored with the load error.
  Model* m = modellib_add("mm", "models\\mm.ms3d");
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->typeID(), 1);
  EXPECT_EQ(m->numMeshes, 0);
  EXPECT_TRUE(fake::logged(" ^1LOAD ERROR!"));
  EXPECT_EQ(modellib_get("mm"), m);
}

TEST_F(TableTest, UnknownFilesGiveTheirSlotBack) {
  Model* box = modellib_add("box", "models\\box.ms3d");
  // More failed adds than there are slots: none of them keeps a slot.
  for (int i = 0; i < 300; ++i) {
    fake::log_lines().clear();
    EXPECT_EQ(modellib_add("readme", "models\\readme.txt"), nullptr);
    EXPECT_EQ(modellib_add("missing", "models\\missing.ms3d"), nullptr);
  }
  // Each gets the load error's own line, and its cause on the line after it:
  // a header that is wrong, a file that is not there.
  const std::vector<std::string> told = fake::log_lines();
  const std::vector<std::string> expected = {
      "^1Model load error!^3 Header incorrect in file^5 readme",
      "^3readme begins as none of the model formats read here (.ms3d .3ds).",
      "^1Model load error!^3 Header incorrect in file^5 missing",
      "^3missing cannot be read: no such file.",
  };
  EXPECT_EQ(told, expected);
  EXPECT_EQ(modellib_get("readme"), nullptr);
  EXPECT_EQ(modellib_get("box"), box);
  EXPECT_NE(modellib_add("other", "models\\box.ms3d"), nullptr);
}

TEST_F(TableTest, AFullTableRefusesTheNextModel) {
  testing::internal::CaptureStderr();
  for (int i = 0; i < 256; ++i) ASSERT_NE(modellib_add(("m" + std::to_string(i)).c_str(), "models\\box.ms3d"), nullptr);
  EXPECT_EQ(modellib_add("one too many", "models\\box.ms3d"), nullptr);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("NO MATCH!"), std::string::npos);
  EXPECT_EQ(modellib_get("one too many"), nullptr);
  EXPECT_NE(modellib_get("m255"), nullptr);
}

TEST_F(TableTest, RemoveFreesTheSlotAndTheEngineMeshes) {
  ASSERT_NE(modellib_add("box", "models\\box.ms3d"), nullptr);
  ASSERT_NE(modellib_add("two", "models\\two.3ds"), nullptr);
  modellib_remove(0);
  EXPECT_EQ(modellib_get("box"), nullptr);
  EXPECT_EQ(fake::meshes_deleted(), 1);
  modellib_remove(1);
  EXPECT_EQ(fake::meshes_deleted(), 2);  // its unused material has no engine mesh
  modellib_remove(-1);
  modellib_remove(256);
  // The freed slot is taken again first.
  Model* again = modellib_add("again", "models\\box.ms3d");
  modellib_remove(0);
  EXPECT_EQ(modellib_get("again"), nullptr);
  (void)again;
}

TEST_F(TableTest, LongNamesAreCutToTheField) {
  std::string name(300, 'x');
  Model* m = modellib_add(name.c_str(), "models\\box.ms3d");
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(modellib_get(std::string(254, 'x').c_str()), m);
}

// A model that names more materials than one model may take slots for asks
// the loader for the first 128 only and says so naming itself, so that the
// other models keep theirs; removing a model gives back every slot it holds.
TEST_F(TableTest, AModelTakesAtMost128MaterialSlotsAndGivesThemBack) {
  Ms3dModel greedy = box_model();
  greedy.materials.clear();
  for (int i = 0; i < 600; ++i) {
    Ms3dMaterial material;
    material.name = "m" + std::to_string(i) + ".tga";
    greedy.materials.push_back(material);
  }
  put("models/greedy.ms3d", write_ms3d(greedy));
  fake::log_lines().clear();
  Model* m = modellib_add("greedy", "models\\greedy.ms3d");
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->numMaterials, 600);
  EXPECT_EQ(materials().size(), 128u);
  EXPECT_EQ(materials().back(), "m127.tga");
  EXPECT_EQ(m->materials[127].materialId, 227);
  EXPECT_EQ(m->materials[128].materialId, -1);
  EXPECT_TRUE(fake::logged("^3Warning! Model greedy names 600 materials; the 472 after the first 128 draw without "
                           "texture."));
  ASSERT_NE(modellib_add("box", "models\\box.ms3d"), nullptr);
  EXPECT_EQ(materials().size(), 129u);
  modellib_remove(0);
  EXPECT_EQ(released().size(), 128u);
  EXPECT_EQ(released().front(), 100);
  EXPECT_EQ(released().back(), 227);
  modellib_remove(1);
  EXPECT_EQ(released().back(), 228);
}

TEST_F(TableTest, LibraryExportsItsProcedures) {
  void* lib = dlopen(MOX_GAME_DIR "/modellib_mox2.so", RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(lib, nullptr) << dlerror();
  for (const char* name : {"modellib_init", "modellib_add", "modellib_get", "modellib_remove", "mlib_getVersion",
                           "mlib_getSupportedModels", "mlib_setLoadMaterial", "mlib_setReleaseMaterial",
                           "mlib_setEngineMOX23"})
    EXPECT_NE(dlsym(lib, name), nullptr) << name;
  // Internals stay hidden, the format classes too: the core sees a Model.
  for (const char* name : {"ms3d_read", "_Z9ms3d_readR5ModelPKhmPcm", "_ZN9ModelMS3DC1EPKcS1_", "_ZTV9ModelMS3D",
                           "_ZTI8Model3DS", "_ZN8Model3DS4drawEv", "_Z21model_reader_for_filePKc"})
    EXPECT_EQ(dlsym(lib, name), nullptr) << name;
  auto version = reinterpret_cast<unsigned (*)()>(dlsym(lib, "mlib_getVersion"));
  EXPECT_EQ(version(), 0x4D4C1403u);
  dlclose(lib);
}

}  // namespace
