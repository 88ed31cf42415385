#pragma once
// Every engine behaviour as a table over the four renderer names: an engine
// started on a window of the virtual screen the way the game starts it, with
// read-back helpers. Differences the back-ends are specified to have are
// answered by the `backend` row a test runs with.
#include <GL/gl.h>
#include <windows.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/text_utils.h"
#include "engine/mox23.h"
#include "engine/shader_load.h"
#include "engine/tests/support/backend_params.h"
#include "engine/tests/support/engine_start.h"
#include "engine/tests/support/fake_engine.h"
#include "engine_test_util.h"

extern "C" mox23_engine* getEngine23API(const char* name);
extern "C" unsigned int getEngineVersion();
extern "C" int32_t getEngineWindowModes(const char* name, mox23_window_mode* modes, int32_t capacity);

// Engine records live until the process ends, as in the game; keeping them
// here (never destroyed) keeps them reachable.
inline std::vector<mox23_engine*>* g_engines = new std::vector<mox23_engine*>;

inline mox23_engine* new_engine(const char* name) {
  mox23_engine* e = getEngine23API(name);
  if (e) g_engines->push_back(e);
  return e;
}

struct rgba {
  int r, g, b, a;
};

// Colours as 0xRRGGBBAA.
constexpr uint32_t kWhite = 0xFFFFFFFF, kRed = 0xFF0000FF, kGreen = 0x00FF00FF,
                   kBlue = 0x0000FFFF, kHalfRed = 0xFF000080;

// Programs that compile for both APIs: transform, then sample the colour map.
inline const char* kPlainVertexProgram =
    "void main(float4 pos : POSITION, float2 uv : TEXCOORD0, uniform float4x4 MVPM,\n"
    "          out float4 opos : POSITION, out float2 ouv : TEXCOORD0) {\n"
    "  opos = mul(MVPM, pos);\n"
    "  ouv = uv;\n"
    "}\n";
inline const char* kPlainFragmentProgram =
    "float4 main(float2 uv : TEXCOORD0, uniform sampler2D Texture1) : COLOR {\n"
    "  return tex2D(Texture1, uv);\n"
    "}\n";

class EngineTest : public game_tree_test, public testing::WithParamInterface<backend> {
 protected:
  void SetUp() override {
    game_tree_test::SetUp();
    // Each test loads its shader texts as a race load does: read afresh
    // from its own tree, with a compile budget of its own.
    current_shader_load().begin();
    fake::log_lines().clear();
    write_file("shaders/plain.vs", kPlainVertexProgram);
    write_file("shaders/plain.fs", kPlainFragmentProgram);
  }

  void TearDown() override {
    stop();
    game_tree_test::TearDown();
  }

  bool d3d() const { return GetParam().direct3d; }
  bool programs() const { return GetParam().programs; }

  // Makes the engine the way the game does: fields, window, then each
  // interface's init in the game's order; a black frame to draw on.
  void start(uint32_t width = 1024, uint32_t height = 768, int use_compressed = 0,
             int filter = 1) {
    e = new_engine(GetParam().name);
    ASSERT_NE(e, nullptr);
    e->log = fake::record_log;
    e->texture->use_compressed = use_compressed;
    e->texture->min_filter_mode = e->texture->mag_filter_mode = filter;
    ASSERT_TRUE(start_like_game(e, width, height, "engine test"));
    e->render->set_culling(1);
    background(0, 0, 0);
    e->render->clear_depth();
  }

  // Releases the device or context and the window.
  void stop() {
    if (!e) return;
    if (e->window->hwnd) {
      e->window->release();
      wglMakeCurrent(nullptr, nullptr);
      DestroyWindow(e->window->hwnd);
    }
    e = nullptr;
  }

  // Fills the frame with one colour (channels 0 to 1), whatever the API.
  void background(float r, float g, float b) {
    glClearColor(r, g, b, 1);
    glClear(GL_COLOR_BUFFER_BIT);
  }

  // Pixel at window pixel (x, y) counted from the top left.
  rgba pixel(int x, int y) {
    unsigned char p[4] = {};
    glReadPixels(x, int(e->window->height) - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
    return {p[0], p[1], p[2], p[3]};
  }

  void expect_pixel(int x, int y, int r, int g, int b, int tol = 3) {
    const rgba p = pixel(x, y);
    EXPECT_NEAR(p.r, r, tol) << GetParam().name << " at " << x << "," << y;
    EXPECT_NEAR(p.g, g, tol) << GetParam().name << " at " << x << "," << y;
    EXPECT_NEAR(p.b, b, tol) << GetParam().name << " at " << x << "," << y;
  }

  void expect_pixel(int x, int y, uint32_t rgba_color, int tol = 3) {
    expect_pixel(x, y, int(rgba_color >> 24), int((rgba_color >> 16) & 0xFF),
                 int((rgba_color >> 8) & 0xFF), tol);
  }

  // A new texture id loaded from a file written with these bytes.
  uint32_t texture_from(const std::string& path, const std::string& bytes, char letter = 't') {
    write_file(path, bytes);
    uint32_t id = 0;
    e->texture->alloc_textures(&id, 1);
    e->texture->load_texture(&id, path.c_str(), 0, letter);
    return id;
  }

  // A texture of one colour (0xRRGGBBAA) from a TGA file.
  uint32_t solid_texture(uint32_t color) {
    return texture_from("solid.tga", make_tga(4, 4, std::vector<uint32_t>(16, color)));
  }

  // A quad in virtual-screen units, drawn with the texture and its range.
  void draw_virtual_quad(float x, float y, float w, float h, uint32_t texture, float umin = 0,
                         float umax = 1, float vmin = 0, float vmax = 1) {
    mox23_quad* quad = e->sprite->create_quad();
    quad->set(x, y, w, h, float(e->window->height), e->sprite->scale_x, e->sprite->scale_y, umin,
              umax, vmin, vmax);
    e->sprite->upload_quad(quad);
    e->texture->set_texturing(1);
    e->sprite->draw_quad(quad, &texture, 0);
    e->texture->set_texturing(0);
    quad->destroy();
    delete quad;
  }

  // Loads font 0 the way the game does: the description, the glyph image it
  // names, then the font's geometry.
  void load_font_like_game(const char* description_path) {
    ASSERT_EQ(e->text->load_font(0, description_path), 1);
    font_record* f = e->text->fonts[0];
    e->text->load_font_texture(0, f->texture_src, extension_letter(f->texture_src));
    e->text->build_font(0);
  }

  // Fills a shader slot the way the material loader does: the colour map,
  // then the plain programs (which the fixed-function back-ends ignore).
  void make_slot(int32_t slot, const char* name, const std::string& texture_path, char letter = 't',
                 const char* vertex = "shaders/plain.vs", const char* fragment = "shaders/plain.fs") {
    mox23_texture* t = e->texture;
    t->alloc_shader(slot, name);
    t->load_shader_texture(slot, texture_path.c_str(), 0, letter);
    EXPECT_EQ(t->load_shader_program(slot, fragment, MOX23_FRAGMENT_PROGRAM), 0);
    EXPECT_EQ(t->load_shader_program(slot, vertex, MOX23_VERTEX_PROGRAM), 0);
    EXPECT_EQ(t->bind_shader_params(slot), 0);
  }

  // A square facing +z from (-half, -half) to (half, half), two list
  // triangles; u runs with x and v with y from 0 to 1 (v = 1 at the top).
  mox23_mesh* square_mesh(float half = 1) {
    mox23_mesh* mesh = e->render->create_mesh();
    mesh->init(6, MOX23_TRIANGLE_LIST);
    const float corners[6][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, -1}, {1, 1}, {-1, 1}};
    for (int i = 0; i < 6; ++i) {
      const float x = corners[i][0], y = corners[i][1];
      mesh->set_vertex(i, (x + 1) / 2, (y + 1) / 2, 0, 0, 1, x * half, y * half, 0);
    }
    e->render->upload_mesh(mesh);
    return mesh;
  }

  // Looks at the origin from 5 units up the z axis: at 1024 x 768 a unit
  // square at the origin spans about 185 pixels each way from the centre.
  void look_down_z() { e->render->set_camera(0, 0, 5, 0, 0, 0, 0, 1, 0); }

  // Draws the mesh through the slot with the current transform.
  void draw_through(int32_t slot, mox23_mesh* mesh) {
    e->texture->begin_shader(slot);
    e->render->draw_mesh(mesh);
    e->texture->end_shader(slot);
  }

  static void drop(mox23_mesh* mesh) {
    mesh->destroy();
    delete mesh;
  }

  mox23_engine* e = nullptr;
};
