// Model files whose counts ask for far more than the file holds: what a
// model takes stays bounded by what its file describes (or the file is
// refused with a message naming it), and the work grows with the file, not
// with its counts multiplied. Each case's peak memory is measured, and its
// processor time guards against work that grows with the counts multiplied
// (minutes, against a fraction of a second).
#include <cstdio>
#include <string>

#include "common/tests/peak_memory.h"
#include "common/tests/work_watch.h"
#include "common/memory/memory_ledger.h"
#include "modellib/tests/model_fixture.h"

using namespace modelgen;

namespace {

class BoundsTest : public ModelTest {};

// A joint of `keys` rotation and translation keys, each turning about y by
// its index and moving up by it.
Ms3dJoint keyed_joint(const std::string& name, int keys) {
  Ms3dJoint j;
  j.name = name;
  for (int k = 0; k < keys; ++k) {
    j.rotationKeys.push_back({k / 20.0f, 0, static_cast<float>(k), 0});
    j.translationKeys.push_back({k / 20.0f, 0, static_cast<float>(k), 0});
  }
  return j;
}

// 65 535 meshes moved by one joint of 65 535 keyframes: one array of poses
// per mesh would be 100 GB. The meshes share their joint's poses.
TEST_F(BoundsTest, Ms3dPosesAreHeldOncePerJoint) {
  Ms3dModel model = grid_ms3d(65535);
  for (auto& v : model.vertices) v.bone = 0;
  model.groups.clear();
  for (uint16_t t = 0; t < 65535; ++t) model.groups.push_back({"g", {t}, -1});
  model.joints = {keyed_joint("root", 65535)};
  const bytes file = write_ms3d(model);
  const processor_timer timer;
  peak_memory watch;
  auto m = ms3d(file);
  EXPECT_LT(timer.seconds(), processor_guard(10.0));  // some 0.3 s
  EXPECT_LT(watch.growth_mib(), 64 + 3 * static_cast<long long>(file.size() >> 20));
  ASSERT_EQ(m->numMeshes, 65535);
  ASSERT_EQ(m->numPoses, 65535);
  EXPECT_FLOAT_EQ(m->meshPose(65534, 65534).translation.y, 65534);
  EXPECT_NEAR(m->meshPose(0, 1).rotation.y, 57.29578f, 1e-3);
  EXPECT_EQ(m->meshPoses[0], m->meshPoses[65534]);
}

// The file of the report: 65 535 empty groups and a joint of 65 535 keys.
// It loads at once; its empty meshes get no engine meshes and draw nothing.
TEST_F(BoundsTest, Ms3dEmptyGroupsAndALongJoint) {
  Ms3dModel model = box_model();
  model.groups.assign(65535, Ms3dGroup{"empty", {}, -1});
  model.joints = {keyed_joint("root", 65535)};
  const bytes file = write_ms3d(model);
  EXPECT_GT(file.size(), size_t{3} << 20);
  const processor_timer timer;
  peak_memory watch;
  auto m = ms3d(file);
  EXPECT_LT(timer.seconds(), processor_guard(10.0));  // some 0.01 s
  EXPECT_LT(watch.growth_mib(), 64);
  EXPECT_EQ(m->numMeshes, 65535);
  EXPECT_TRUE(engine_.r.made.empty());
  fake::calls().clear();
  m->drawFrame(0, 1, 0.5f);
  m->draw();
  EXPECT_EQ(fake::calls(), std::vector<std::string>(4, "material default"));
}

// 65 535 joints, each naming the one before as its parent: found by name
// at once, not by comparing every joint with every other.
TEST_F(BoundsTest, Ms3dParentsAreFoundByName) {
  Ms3dModel model = box_model();
  for (int i = 0; i < 65535; ++i) {
    Ms3dJoint j;
    j.name = "joint" + std::to_string(i);
    if (i > 0) j.parent = "JOINT" + std::to_string(i - 1);
    model.joints.push_back(j);
  }
  const processor_timer timer;
  auto m = ms3d(model);
  EXPECT_LT(timer.seconds(), processor_guard(5.0));  // some 0.1 s
  ASSERT_EQ(m->numJoints, 65535);
  EXPECT_EQ(m->joints[65534].parentIndex, 65533);
  EXPECT_EQ(m->joints[0].parentIndex, -1);
}

// Each triangle a group lists becomes a triangle of the model and three
// engine vertices: groups that list more triangles (MS3D) or faces (3DS)
// than the file has are refused, naming the file.
TEST_F(BoundsTest, GroupsListNoMoreTrianglesThanTheFileHas) {
  Ms3dModel model = box_model();
  model.groups.assign(40, Ms3dGroup{"again", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, -1});
  auto m = ms3d(model);
  expect_empty(*m);
  EXPECT_TRUE(fake::logged("^1Model file^5 models/test.ms3d^1: groups list more triangles than the 12 the file has"));

  TdsScene scene = two_material_scene();
  scene.objects[0].groups.push_back(scene.objects[0].groups[0]);
  m = tds(scene);
  expect_empty(*m);
  EXPECT_TRUE(fake::logged("^1Model file^5 models/test.3ds^1: object 0: its groups list more faces than its 12"));
}

// 3DS chunks: id, length with the header, then the data.
bytes chunk(uint16_t id, const bytes& data) {
  bytes out = {static_cast<uint8_t>(id), static_cast<uint8_t>(id >> 8)};
  const uint32_t length = static_cast<uint32_t>(data.size() + 6);
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(length >> (8 * i)));
  out.insert(out.end(), data.begin(), data.end());
  return out;
}

bytes text(const std::string& s) { return bytes(s.c_str(), s.c_str() + s.size() + 1); }

void append(bytes& to, const bytes& more) { to.insert(to.end(), more.begin(), more.end()); }

// A main chunk around an editor chunk holding `editor`.
bytes tds_file(const bytes& editor) { return chunk(0x4D4D, chunk(0x3D3D, editor)); }

// Empty material chunks of six bytes each: the scene's records take many
// times their bytes, so they are reserved as they are read. 100 000 of them
// (0.6 MB) load; a million (6 MB, some 120 MB of records) with 32 MiB of
// budget left are refused with a message naming the file, before the scene
// grows past it (the sanitizers keep what the growing arrays let go).
TEST_F(BoundsTest, TdsMaterialBombIsBoundedByTheBudget) {
  struct Case {
    int materials;
    size_t limit;
    bool loads;
  } cases[] = {{100000, 0, true}, {1000000, size_t{32} << 20, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.materials);
    bytes editor;
    for (int i = 0; i < c.materials; ++i) append(editor, chunk(0xAFFF, {}));
    memory_set_limit(c.limit);
    fake::log_lines().clear();
    materials().clear();
    const processor_timer timer;
    peak_memory watch;
    auto m = tds(tds_file(editor));
    EXPECT_LT(timer.seconds(), processor_guard(5.0));  // some 0.3 s
    memory_set_limit(0);
    if (c.loads) {
      EXPECT_EQ(m->numMaterials, c.materials);
      EXPECT_EQ(materials().size(), static_cast<size_t>(c.materials));
      continue;
    }
    EXPECT_LT(watch.growth_mib(), 80);
    expect_empty(*m);
    EXPECT_TRUE(fake::logged("^1Model file^5 models/test.3ds^1: Not enough memory for its materials (models): it would "
                             "take 33 MiB, and a race's data already take 32 of the 32 MiB they may take; the model "
                             "is left out."));
    EXPECT_TRUE(materials().empty());
    EXPECT_EQ(memory_held_by(memory_use::model), 0u);
  }
}

// 60 000 empty materials load: each gets the one slot of their (empty)
// texture, a few of their empty meshes are logged, and drawing passes them.
TEST_F(BoundsTest, TdsManyEmptyMaterialsLoadAtOnce) {
  bytes editor;
  for (int i = 0; i < 60000; ++i) append(editor, chunk(0xAFFF, {}));
  const processor_timer timer;
  peak_memory watch;
  auto m = tds(tds_file(editor));
  EXPECT_LT(timer.seconds(), processor_guard(5.0));  // some 0.01 s
  EXPECT_LT(watch.growth_mib(), 64);
  ASSERT_EQ(m->numMaterials, 60000);
  EXPECT_EQ(materials().size(), 60000u);
  EXPECT_EQ(m->materials[59999].materialId, 100);
  int null_lines = 0;
  for (const std::string& l : fake::log_lines()) null_lines += l.find("Model mesh is NULL") != std::string::npos;
  EXPECT_EQ(null_lines, 8);
  EXPECT_TRUE(fake::logged("^1ERROR: ^359992 more model meshes are NULL (materials no face uses)."));
  fake::calls().clear();
  m->draw();
  EXPECT_EQ(fake::calls(), std::vector<std::string>(2, "material default"));
}

// 30 000 materials and 60 000 face groups of a face each, half of them
// naming no material:
// groups find their material by name at once, and the file shows one
// message box, not one per group.
TEST_F(BoundsTest, TdsGroupsFindTheirMaterialsByName) {
  const int n = 30000;
  bytes editor;
  for (int i = 0; i < n; ++i) append(editor, chunk(0xAFFF, chunk(0xA000, text("m" + std::to_string(i)))));
  bytes faces = {static_cast<uint8_t>(2 * n), static_cast<uint8_t>((2 * n) >> 8)};
  for (int i = 0; i < 2 * n; ++i) append(faces, {0, 0, 1, 0, 2, 0, 0, 0});  // 0, 1, 2
  for (int i = 0; i < 2 * n; ++i) {
    bytes group = text(i < n ? "M" + std::to_string(n - 1 - i) : "nothing");
    append(group, {1, 0, static_cast<uint8_t>(i), static_cast<uint8_t>(i >> 8)});  // face i
    append(faces, chunk(0x4130, group));
  }
  bytes vertices = {3, 0};
  for (float f : {0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f})
    append(vertices, bytes(reinterpret_cast<const uint8_t*>(&f), reinterpret_cast<const uint8_t*>(&f) + 4));
  bytes mesh = chunk(0x4110, vertices);
  append(mesh, chunk(0x4120, faces));
  bytes object = text("o");
  append(object, chunk(0x4100, mesh));
  append(editor, chunk(0x4000, object));
  ::testing::internal::CaptureStderr();
  const processor_timer timer;
  auto m = tds(tds_file(editor));
  EXPECT_LT(timer.seconds(), processor_guard(5.0));  // some 0.25 s
  const std::string boxes = ::testing::internal::GetCapturedStderr();
  size_t shown = 0;
  for (size_t at = boxes.find("[modellib_mox2.dll]"); at != std::string::npos;
       at = boxes.find("[modellib_mox2.dll]", at + 1))
    ++shown;
  EXPECT_EQ(shown, 1u);
  ASSERT_EQ(m->numMeshes, n);
  EXPECT_EQ(m->numTriangles, 2 * n);
  EXPECT_EQ(m->meshes[0].numTriangles, n + 1);  // the groups naming no material, and "M0"
  EXPECT_EQ(m->meshes[n - 1].numTriangles, 1);
  EXPECT_TRUE(fake::logged("^329999 more material groups name a material the file does not define."));
}

}  // namespace
