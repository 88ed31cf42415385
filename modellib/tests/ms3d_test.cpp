#include <cmath>
#include <cstring>

#include "modellib/tests/model_fixture.h"

using namespace modelgen;

namespace {

class Ms3dTest : public ModelTest {};

// Every vertex's animated position is its rest position.
void expect_at_rest(const Model& m) {
  for (int v = 0; v < m.numVertices; ++v)
    for (int c = 0; c < 3; ++c)
      EXPECT_FLOAT_EQ(m.vertices[v].animatedPosition[c], m.vertices[v].position[c]) << "vertex " << v;
}

TEST_F(Ms3dTest, BoxHasItsCountsBoundsAndRadii) {
  auto m = ms3d(box_model(2));
  EXPECT_EQ(m->typeID(), 0);
  EXPECT_EQ(m->numVertices, 8);
  EXPECT_EQ(m->numTriangles, 12);
  EXPECT_EQ(m->numMeshes, 1);
  EXPECT_EQ(m->numMaterials, 1);
  EXPECT_EQ(m->numJoints, 0);
  EXPECT_EQ(m->meshes[0].numTriangles, 12);
  EXPECT_FLOAT_EQ(m->min.x, -1);
  EXPECT_FLOAT_EQ(m->min.y, 0);
  EXPECT_FLOAT_EQ(m->max.y, 2);
  EXPECT_FLOAT_EQ(m->max.z, 1);
  EXPECT_FLOAT_EQ(m->center.y, 1);
  EXPECT_FLOAT_EQ(m->bound_radius, std::sqrt(6.0f));
  // All corners lie equally far from the centre: the first one, (-1, 0, -1), counts.
  EXPECT_FLOAT_EQ(m->bound_cradius, std::sqrt(2.0f));
  EXPECT_STREQ(m->materials[0].name, "box.tga");
  EXPECT_STREQ(m->materials[0].textureName, "box.tga");
  EXPECT_EQ(m->materials[0].materialId, 100);
  EXPECT_TRUE(fake::logged("^3Model summary^7:^5 test"));
  EXPECT_TRUE(fake::logged(" ^8Meshes^7: 1 ^8Triangles^7: 12 ^8Materials^7: 1 ^8Bones^7: 0"));
}

TEST_F(Ms3dTest, BoundingBoxAlwaysHoldsTheOrigin) {
  Ms3dModel model = box_model(1);
  for (auto& v : model.vertices) v.x += 5;  // every x between 4.5 and 5.5
  auto m = ms3d(model);
  EXPECT_FLOAT_EQ(m->min.x, 0);
  EXPECT_FLOAT_EQ(m->max.x, 5.5f);
  EXPECT_FLOAT_EQ(m->center.x, 2.75f);
}

TEST_F(Ms3dTest, TextureRowsAreFlipped) {
  Ms3dModel model = box_model();
  model.triangles[0].t[0] = 0;
  model.triangles[0].t[1] = 0.25f;
  model.triangles[0].t[2] = 1;
  auto m = ms3d(model);
  EXPECT_FLOAT_EQ(m->triangles[0].t[0], 1);
  EXPECT_FLOAT_EQ(m->triangles[0].t[1], 0.75f);
  EXPECT_FLOAT_EQ(m->triangles[0].t[2], 0);
  // The engine mesh gets the same corners.
  ASSERT_EQ(engine_.r.made.size(), 1u);
  const fake::mesh& mesh = *engine_.r.made[0];
  EXPECT_TRUE(mesh.uploaded);
  EXPECT_EQ(mesh.vertex_count, 36);
  EXPECT_EQ(mesh.mesh_type, MOX23_TRIANGLE_LIST);
  EXPECT_FLOAT_EQ(mesh.data[1].v, 0.75f);
  const float* p = m->vertices[m->triangles[0].vertexIndices[1]].position;
  EXPECT_FLOAT_EQ(mesh.data[1].x, p[0]);
  EXPECT_FLOAT_EQ(mesh.data[1].y, p[1]);
  EXPECT_FLOAT_EQ(mesh.data[1].z, p[2]);
}

TEST_F(Ms3dTest, TransparencyOnlyAtExactlyOne) {
  for (float value : {0.5f, 0.999f, 1.0f}) {
    Ms3dModel model = box_model();
    model.materials[0].transparency = value;
    auto m = ms3d(model);
    EXPECT_EQ(m->transparency, value == 1.0f ? 1 : 0) << value;
  }
}

// Plain: no slot, and texturing off so no texture bound before shows on it.
TEST_F(Ms3dTest, GroupWithoutMaterialDrawsWithoutAShaderSlot) {
  auto m = ms3d(no_material_model());
  ASSERT_EQ(m->numMeshes, 1);
  EXPECT_EQ(m->meshes[0].materialIndex, -1);
  fake::calls().clear();
  m->draw();
  EXPECT_EQ(fake::calls(),
            (std::vector<std::string>{"material default", "texturing 0", "draw 0", "material default"}));
}

TEST_F(Ms3dTest, OverlongNameFieldsAreCutAndTerminated) {
  Ms3dModel model = box_model();
  model.materials[0].name = std::string(40, 'n');      // fills all 32 bytes, no terminator
  model.materials[0].texture = std::string(200, 't');  // fills all 128 bytes
  model.joints.push_back({});
  model.joints[0].name = std::string(32, 'j');
  auto m = ms3d(model);
  ASSERT_EQ(m->numMaterials, 1);
  EXPECT_EQ(std::string(m->materials[0].name), std::string(32, 'n'));
  EXPECT_EQ(std::string(m->materials[0].textureName), std::string(128, 't'));
  EXPECT_EQ(std::string(m->joints[0].name), std::string(32, 'j'));
}

TEST_F(Ms3dTest, JointedModelHasPosesPerKeyframe) {
  auto m = ms3d(jointed_model());
  EXPECT_EQ(m->numJoints, 2);
  EXPECT_EQ(m->totalFrames, 40);
  EXPECT_FLOAT_EQ(m->fps, 20);
  EXPECT_FLOAT_EQ(m->totalTime, 2000);
  EXPECT_EQ(m->joints[0].parentIndex, -1);
  EXPECT_EQ(m->joints[1].parentIndex, 0);  // "ROOT" names "root"
  ASSERT_EQ(m->numPoses, 40);
  // The arm's last pose: a quarter turn about y, one unit up.
  EXPECT_NEAR(m->meshPose(1, 39).rotation.y, 90, 1e-3);
  EXPECT_NEAR(m->meshPose(1, 39).translation.y, 1, 1e-6);
  EXPECT_FLOAT_EQ(m->meshPose(0, 39).rotation.y, 0);
}

// A mesh whose first vertex has no joint gets the animation's poses too, all
// zero, read straight from its array as the game reads them; meshes of no
// joint share one block of them.
TEST_F(Ms3dTest, MeshWithoutAJointHasZeroPoses) {
  Ms3dModel model = jointed_model();
  for (uint16_t t : model.groups[0].triangles)
    for (uint16_t v : model.triangles[t].v) model.vertices[v].bone = -1;
  Ms3dGroup second = model.groups[0];  // a second mesh of no joint, of the same vertices
  for (uint16_t& t : second.triangles) {
    model.triangles.push_back(model.triangles[t]);
    t = static_cast<uint16_t>(model.triangles.size() - 1);
  }
  model.groups.push_back(second);
  auto m = ms3d(model);
  ASSERT_EQ(m->numPoses, 40);
  ASSERT_EQ(m->numMeshes, 3);
  for (int mesh : {0, 2}) {
    ASSERT_NE(m->meshPoses[mesh], nullptr) << mesh;
    EXPECT_EQ(m->meshPoseCounts[mesh], 40);
    for (int k = 0; k < 40; ++k) {
      const ModelMeshPose& p = m->meshPoses[mesh][k];
      EXPECT_EQ(p.rotation.x == 0 && p.rotation.y == 0 && p.rotation.z == 0 && p.translation.x == 0 &&
                    p.translation.y == 0 && p.translation.z == 0,
                true)
          << mesh << " " << k;
    }
  }
  EXPECT_EQ(m->meshPoses[0], m->meshPoses[2]);
  EXPECT_NEAR(m->meshPoses[1][39].rotation.y, 90, 1e-3);  // the arm keeps its joint's keys
}

TEST_F(Ms3dTest, DrawFrameBlendsTwoPoses) {
  auto m = ms3d(jointed_model());
  fake::calls().clear();
  m->drawFrame(0, 39, 0.5f);
  EXPECT_EQ(fake::calls(), (std::vector<std::string>{
                               "material default",
                               "push", "translate 0 0 0", "rotate 0 1 0 0", "rotate 0 0 1 0", "rotate 0 0 0 1",
                               "begin 100", "draw 0", "end 100", "pop",
                               "push", "translate 0 0.5 0", "rotate 0 1 0 0", "rotate 45 0 1 0", "rotate 0 0 0 1",
                               "begin 100", "draw 1", "end 100", "pop",
                               "material default"}));
  fake::calls().clear();
  m->drawFrame(39, 0, 0);  // t = 0 is pose keyA exactly
  EXPECT_EQ(fake::calls()[13], "rotate 90 0 1 0");
}

TEST_F(Ms3dTest, AnimateBlendsJointKeys) {
  auto m = ms3d(jointed_model());
  const int v = 9;  // an arm corner at (0.25, 1, -0.25); the arm joint sits at (0, 1, 0)
  ASSERT_EQ(m->vertices[v].boneId, 1);
  auto expect_at = [&](float key) {
    float a = 3.14159265f / 2 * key / 39, up = key / 39;
    float x = 0.25f, z = -0.25f;
    EXPECT_NEAR(m->vertices[v].animatedPosition[0], x * std::cos(a) - z * std::sin(a), 1e-5) << key;
    EXPECT_NEAR(m->vertices[v].animatedPosition[1], 1 + up, 1e-5) << key;
    EXPECT_NEAR(m->vertices[v].animatedPosition[2], x * std::sin(a) + z * std::cos(a), 1e-5) << key;
  };
  m->animate(1.75f, 3, 1);  // keys 1 and 3 blended at 0.75
  expect_at(2.5f);
  m->animate(1.75f, 3, 0);  // key 1 alone
  expect_at(1);
  EXPECT_FLOAT_EQ(m->vertices[v].position[1], 1);  // the rest position is kept
}

TEST_F(Ms3dTest, MissingKeysAndStrayBonesContributeNothing) {
  Ms3dModel model = jointed_model();
  model.joints[1].rotationKeys.resize(2);
  model.joints[1].translationKeys.clear();
  model.vertices[0].bone = 7;  // no such joint
  auto m = ms3d(model);
  ASSERT_EQ(m->numPoses, 40);
  EXPECT_FLOAT_EQ(m->meshPose(1, 39).rotation.y, 0);
  EXPECT_FLOAT_EQ(m->meshPose(1, 1).translation.y, 0);
  m->animate(10, 11, 1);  // the arm has no key 10 of either kind
  expect_at_rest(*m);
  m->animate(1, 1, 0);  // rotation key 1 exists, translation keys do not
  EXPECT_FLOAT_EQ(m->vertices[9].animatedPosition[1], 1);
  EXPECT_NE(m->vertices[9].animatedPosition[0], m->vertices[9].position[0]);  // turned a little
  // Times before the first key or far beyond int's range have no key: every
  // boned vertex goes back to its rest position.
  m->animate(-3, 50, 1);
  expect_at_rest(*m);
  m->animate(1, 1, 0);
  m->animate(1e30f, 0, 1);
  expect_at_rest(*m);
}

TEST_F(Ms3dTest, JointlessPropDrawsAnyFrameInPlace) {
  auto m = ms3d(prop_model());
  EXPECT_EQ(m->numJoints, 0);
  EXPECT_EQ(m->numPoses, 0);
  fake::calls().clear();
  m->drawFrame(5, 6, 0.5f);
  EXPECT_EQ(fake::calls(), (std::vector<std::string>{"material default", "push", "begin 100", "draw 0", "end 100",
                                                     "pop", "push", "begin 101", "draw 1", "end 101", "pop",
                                                     "material default"}));
  m->animate(3, 4, 1);  // no joints: nothing moves
  expect_at_rest(*m);
}

TEST_F(Ms3dTest, WheelIsRoundAboutTheXAxis) {
  auto m = ms3d(wheel_model(16, 0.4f, 0.3f));
  EXPECT_EQ(m->numTriangles, 64);
  EXPECT_NEAR(m->max.y, 0.4f, 1e-6);
  EXPECT_NEAR(m->min.z, -0.4f, 1e-6);
  EXPECT_NEAR(m->max.x, 0.15f, 1e-6);
  EXPECT_NEAR(m->bound_radius, std::sqrt(0.4f * 0.4f + 0.15f * 0.15f), 1e-6);
}

TEST_F(Ms3dTest, FailedLoadLeavesAnEmptyModel) {
  Ms3dModel model = jointed_model();
  model.joints[1].parent = "nobody";
  auto m = ms3d(model);
  expect_empty(*m);
  EXPECT_TRUE(fake::logged(" ^1LOAD ERROR!"));
  EXPECT_TRUE(materials().empty());
  fake::calls().clear();
  m->draw();
  m->drawFrame(0, 1, 0.5f);
  m->animate(0, 1, 0);
  for (const std::string& c : fake::calls()) EXPECT_EQ(c, "material default");
}

// A broken file: made from a good one, refused with a reason.
struct broken_case {
  const char* what;
  bytes data;
};

bytes patched(bytes data, size_t at, std::initializer_list<uint8_t> values) {
  for (uint8_t v : values) data.at(at++) = v;
  return data;
}

TEST_F(Ms3dTest, BrokenFilesAreRefused) {
  const bytes box = write_ms3d(box_model());
  Ms3dModel bad_vertex = box_model(), bad_triangle = box_model(), bad_material = box_model();
  bad_vertex.triangles[3].v[2] = 8;
  bad_triangle.groups[0].triangles.push_back(12);
  bad_material.groups[0].material = 1;
  Ms3dModel many_keys = jointed_model();
  bytes keys = write_ms3d(many_keys);
  // The arm joint's rotation key count: counted back from the end of the file.
  size_t arm_keys = keys.size() - 2 * 40 * 16 - 4;
  std::vector<broken_case> cases = {
      {"empty file", {}},
      {"id only", bytes(box.begin(), box.begin() + 10)},
      {"version 2", patched(box, 10, {2, 0, 0, 0})},
      {"version 5", patched(box, 10, {5, 0, 0, 0})},
      {"vertex count past the end", patched(box, 14, {0xFF, 0xFF})},
      {"triangle corner past the vertices", write_ms3d(bad_vertex)},
      {"group triangle past the triangles", write_ms3d(bad_triangle)},
      {"group material past the materials", write_ms3d(bad_material)},
      {"key count past the end", patched(keys, arm_keys, {0xFF, 0x7F})},
  };
  for (const broken_case& c : cases) {
    fake::log_lines().clear();
    auto m = ms3d(c.data);
    expect_empty(*m);
    EXPECT_TRUE(fake::logged(" ^1LOAD ERROR!")) << c.what;
    ASSERT_GE(fake::log_lines().size(), 2u) << c.what;
    EXPECT_EQ(fake::log_lines()[0].rfind("^1Model file^5 models/test.ms3d^1: ", 0), 0u) << fake::log_lines()[0];
  }
}

TEST_F(Ms3dTest, EveryTruncationIsRefused) {
  const bytes whole = write_ms3d(jointed_model());
  for (size_t n = 0; n < whole.size(); n += (n < 200 ? 1 : 37)) {
    auto m = ms3d(bytes(whole.begin(), whole.begin() + n));
    ASSERT_EQ(m->numMeshes, 0) << n;
    ASSERT_EQ(m->numVertices, 0) << n;
  }
  EXPECT_EQ(ms3d(whole)->numMeshes, 2);
}

}  // namespace
