// A model drawn through each real back-end and read back as pixels: a mesh
// without a material lands where the object is, beside the one with.
#include <GL/gl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "common/tests/temp_tree.h"
#include "engine/tests/support/backend_params.h"
#include "engine/tests/support/engine_start.h"
#include "modellib/model_readers.h"
#include "tools/modelgen/modelgen.h"

extern "C" mox23_engine* getEngine23API(const char* name);

namespace {

int quiet(const char*, ...) { return 0; }

// Two boxes side by side: the left one with the material "red.tga", the
// right one without a material.
modelgen::Ms3dModel two_boxes() {
  modelgen::Ms3dModel m = modelgen::box_model(0.6f);
  const modelgen::Ms3dModel other = modelgen::no_material_model();
  const uint16_t base = uint16_t(m.vertices.size()), first = uint16_t(m.triangles.size());
  for (modelgen::Ms3dVertex& v : m.vertices) v.x -= 1.2f;
  for (modelgen::Ms3dVertex v : other.vertices) {
    v.x = v.x * 0.6f + 1.2f, v.y *= 0.6f, v.z *= 0.6f;
    m.vertices.push_back(v);
  }
  modelgen::Ms3dGroup bare;
  bare.name = "bare";
  for (modelgen::Ms3dTriangle t : other.triangles) {
    for (uint16_t& i : t.v) i = uint16_t(i + base);
    bare.triangles.push_back(uint16_t(first + bare.triangles.size()));
    m.triangles.push_back(t);
  }
  m.groups.push_back(bare);
  m.materials[0].name = m.materials[0].texture = "red.tga";
  return m;
}

std::string red_tga() {
  std::string f(18, '\0');
  f[2] = 2, f[12] = 2, f[14] = 2, f[16] = 24;
  for (int i = 0; i < 4; ++i) f += std::string("\0\0\xFF", 3);
  return f;
}

mox23_engine* g_engine = nullptr;

// Engine records live until the process ends, as in the game: kept reachable.
std::vector<mox23_engine*>& engines_kept() {
  static auto* kept = new std::vector<mox23_engine*>;
  return *kept;
}

// A slot per material with the plain programs, as the core's loader fills
// it; none for a texture whose name starts with "none".
int load_material(char* name) {
  if (std::string(name).rfind("none", 0) == 0) return -1;
  mox23_texture* t = g_engine->texture;
  const int slot = t->find_free_shader();
  t->alloc_shader(slot, name);
  t->load_shader_texture(slot, "textures/red.tga", 0, 't');
  t->load_shader_program(slot, "shaders/plain.fs", MOX23_FRAGMENT_PROGRAM);
  t->load_shader_program(slot, "shaders/plain.vs", MOX23_VERTEX_PROGRAM);
  t->bind_shader_params(slot);
  return slot;
}

void write(const std::string& path, const std::string& bytes) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  FILE* f = std::fopen(path.c_str(), "wb");
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

class ModelDrawTest : public testing::TestWithParam<backend> {
 protected:
  void SetUp() override {
    tree_.enter("mox_model_draw");
    write("textures/red.tga", red_tga());
    write("shaders/plain.vs",
          "void main(float4 pos : POSITION, float2 uv : TEXCOORD0, uniform float4x4 MVPM,\n"
          "          out float4 opos : POSITION, out float2 ouv : TEXCOORD0) {\n"
          "  opos = mul(MVPM, pos);\n  ouv = uv;\n}\n");
    write("shaders/plain.fs",
          "float4 main(float2 uv : TEXCOORD0, uniform sampler2D Texture1) : COLOR {\n"
          "  return tex2D(Texture1, uv);\n}\n");
    std::filesystem::create_directories("models");
    ASSERT_TRUE(modelgen::write_file("models/two.ms3d", modelgen::write_ms3d(two_boxes())));
  }
  void TearDown() override {
    mlib_setEngineMOX23(nullptr);
    mlib_setLoadMaterial(nullptr);
    tree_.leave();
  }
  // The back-end started as the game starts it, with the library and the
  // material loader on it: null when it did not start.
  mox23_engine* start_engine() {
    mox23_engine* e = getEngine23API(GetParam().name);
    if (!e) return nullptr;
    engines_kept().push_back(e);
    e->log = quiet;
    if (!start_like_game(e, 1024, 768, "model draw")) return nullptr;
    g_engine = e;
    mlib_setEngineMOX23(e);
    mlib_setLoadMaterial(load_material);
    return e;
  }
  static void stop_engine(mox23_engine* e) {
    e->window->release();
    wglMakeCurrent(nullptr, nullptr);
    DestroyWindow(e->window->hwnd);
  }
  // The colour at (x, y) from the window's top left, as 0xRRGGBB.
  static uint32_t at(int x, int y) {
    unsigned char p[4] = {};
    glReadPixels(x, 767 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
    return (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
  }
  temp_tree tree_;
};

TEST_P(ModelDrawTest, MeshWithoutAMaterialIsDrawnWhereTheObjectIs) {
  mox23_engine* e = start_engine();
  ASSERT_NE(e, nullptr);
  std::unique_ptr<Model> model(model_reader_named(".ms3d")->make("two", "models/two.ms3d"));
  ASSERT_EQ(model->numMeshes, 2);

  glClearColor(0, 0, 1, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  e->render->clear_depth();
  e->render->set_lighting(0);
  e->render->set_camera(0, 0, 5, 0, 0, 0, 0, 1, 0);
  // The object stands a unit up: both boxes rise with it.
  e->render->push_state();
  e->render->translate(0, 1, 0);
  model->draw();
  e->render->pop_state();

  // A unit is about 185 pixels: the boxes' middles lie 1.18 units up,
  // 1.2 units left and right of the centre.
  EXPECT_EQ(at(512 - 222, 384 - 218), 0xFF0000u) << "the box with its material";
  EXPECT_NE(at(512 + 222, 384 - 218), 0x0000FFu) << "the box without a material";
  EXPECT_EQ(at(512 + 222, 384 - 30), 0x0000FFu) << "nothing where it would stand unmoved";
  EXPECT_EQ(at(512, 384), 0x0000FFu);

  model.reset();
  stop_engine(e);
}

// Two squares facing the camera, centred 1.2 units left and right of the
// origin: the left one of a material the loader has no slot for, the right
// one of "red.tga".
modelgen::TdsScene plain_and_red() {
  modelgen::TdsScene s;
  for (const char* texture : {"none.tga", "red.tga"}) {
    modelgen::TdsMaterial mat;
    mat.name = texture;
    mat.texture = texture;
    s.materials.push_back(mat);
  }
  for (int side : {0, 1}) {
    modelgen::TdsObject o;
    const float x = side ? 1.2f : -1.2f;
    // The file's x is the model's -x, its z the model's y.
    for (float dy : {-0.5f, 0.5f})
      for (float dx : {-0.5f, 0.5f}) o.vertices.insert(o.vertices.end(), {-(x + dx), 0, dy});
    o.texcoords = {0, 0, 1, 0, 0, 1, 1, 1};
    o.faces = {{0, 1, 3}, {0, 3, 2}, {0, 3, 1}, {0, 2, 3}};  // both windings
    o.groups = {{s.materials[side].name, {0, 1, 2, 3}}};
    s.objects.push_back(o);
  }
  return s;
}

// A mesh whose material has no slot draws plain, also when the texture of
// the mesh drawn before it is still bound and texturing is on (the world's
// pass turns it on before every object).
TEST_P(ModelDrawTest, MaterialWithoutASlotDrawsPlain) {
  mox23_engine* e = start_engine();
  ASSERT_NE(e, nullptr);
  ASSERT_TRUE(modelgen::write_file("models/plain.3ds", modelgen::write_3ds(plain_and_red())));
  std::unique_ptr<Model> model(model_reader_named(".3ds")->make("plain", "models/plain.3ds"));
  ASSERT_EQ(model->numMeshes, 2);
  ASSERT_LT(model->materials[0].materialId, 0);
  ASSERT_GE(model->materials[1].materialId, 0);

  glClearColor(0, 0, 1, 1);
  e->render->set_lighting(0);
  for (int frame = 0; frame < 2; ++frame) {
    glClear(GL_COLOR_BUFFER_BIT);
    e->render->clear_depth();
    e->render->set_camera(0, 0, 5, 0, 0, 0, 0, 1, 0);
    e->texture->set_texturing(1);
    e->render->push_state();
    e->render->translate(0, 0, 0);  // the object's place, as the world sets it
    model->draw();
    e->render->pop_state();
  }
  EXPECT_EQ(at(512 + 222, 384), 0xFF0000u) << "the square of red.tga";
  EXPECT_NE(at(512 - 222, 384), 0xFF0000u) << "the square without a slot, in the red texture";
  EXPECT_NE(at(512 - 222, 384), 0x0000FFu) << "the square without a slot, not drawn";

  model.reset();
  stop_engine(e);
}

MOX_ON_EVERY_BACKEND(ModelDrawTest);

}  // namespace
