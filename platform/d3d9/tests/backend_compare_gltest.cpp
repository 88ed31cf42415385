// The Direct3D back-ends against the OpenGL ones: the same scene through
// "DirectX9_noshader" and "OpenGL_noshader" (and "DirectX9" and "OpenGL")
// gives the same picture but for what Direct3D 9's pixel centres make of it:
// Direct3D samples pixel (i, j) at (i, j), OpenGL at (i + 0.5, j + 0.5), so
// each Direct3D pixel shows what OpenGL shows at it or half a pixel up and
// left. Also the Direct3D start-up failures.
//
// Engine records live until the process ends, as in the game: the tests keep
// them reachable instead of dropping them.
#include <GL/gl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/mox23.h"
#include "engine/tests/support/engine_start.h"

extern "C" mox23_engine* getEngine23API(const char* name);

namespace {

constexpr uint32_t kWidth = 640, kHeight = 480;

int quiet(const char*, ...) { return 0; }

std::vector<mox23_engine*>& engines_kept() {
  static auto* kept = new std::vector<mox23_engine*>;  // never destroyed
  return *kept;
}

std::string tga32(int w, int h, const std::vector<uint32_t>& rgba_top_down) {
  std::string f(18, '\0');
  f[2] = 2, f[16] = 32, f[17] = 8;
  f[12] = char(w & 0xFF), f[13] = char(w >> 8), f[14] = char(h & 0xFF), f[15] = char(h >> 8);
  for (int row = h - 1; row >= 0; --row)  // stored bottom-up, as usual
    for (int x = 0; x < w; ++x) {
      uint32_t p = rgba_top_down[size_t(row) * w + x];
      f += char(p >> 8), f += char(p >> 16), f += char(p >> 24), f += char(p);
    }
  return f;
}

class BackendCompare : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("MOX_NONINTERACTIVE", "1", 1);
    char pattern[] = "/tmp/mox_d3d_compare_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    old_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
    // Four colour quadrants, and a half-transparent texture.
    write("textures/quads.tga", tga32(2, 2, {0xFF0000FF, 0x00FF00FF, 0x0000FFFF, 0xFFFFFFFF}));
    write("textures/faint.tga", tga32(1, 1, {0xFFFF0080}));
    // Programs that compile for both APIs: transform, then sample.
    write("shaders/plain.vs",
          "void main(float4 pos : POSITION, float2 uv : TEXCOORD0, out float4 opos : POSITION,\n"
          "          out float2 ouv : TEXCOORD0, uniform float4x4 MVPM) {\n"
          "  opos = mul(MVPM, pos);\n  ouv = uv;\n}\n");
    write("shaders/plain.fs",
          "float4 main(float2 uv : TEXCOORD0, uniform sampler2D Texture1) : COLOR {\n"
          "  return tex2D(Texture1, uv);\n}\n");
    // A font on a 16 x 16 grid of 16-pixel cells. The glyphs of grid row 4
    // ("@" to "O") are opaque in the top 10 rows of their cell only, so a
    // glyph sampled upside down shows at the wrong height.
    std::vector<uint32_t> glyphs(256 * 256, 0);
    for (int y = 64; y < 74; ++y)
      for (int x = 0; x < 256; ++x) glyphs[size_t(y) * 256 + x] = 0xFFFFFFFF;
    write("fonts/glyphs.tga", tga32(256, 256, glyphs));
    std::string font =
        "mox23_font Compare\ntexture_src fonts\\glyphs.tga\ntexture_size 256\n"
        "width_size 256\nheight 16\nwidths\n";
    for (int c = 0; c < 256; ++c) font += c == 'B' ? " 0 8\n" : " 0 16\n";
    write("fonts/compare.dat", font + "}\n");
  }
  void TearDown() override {
    std::filesystem::current_path(old_);
    std::filesystem::remove_all(dir_);
  }
  void write(const std::string& path, const std::string& bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }

  // Starts an engine as the game does; null when a step fails.
  static mox23_engine* start(mox23_engine* e, uint32_t width = kWidth, uint32_t height = kHeight) {
    if (!e) return nullptr;
    engines_kept().push_back(e);
    e->texture->min_filter_mode = 1, e->texture->mag_filter_mode = 1;
    e->log = quiet;
    if (!start_like_game(e, width, height, "compare")) return nullptr;
    e->render->reset_stats();
    e->render->set_culling(1);
    return e;
  }

  // The scene: a textured mesh through a shader slot, an alpha-tested mesh,
  // a screen quad, and coloured text aligned left, centred and right. Returns
  // the picture, rows from the bottom.
  static std::vector<uint8_t> draw_scene(mox23_engine* e) {
    mox23_render* r = e->render;
    mox23_texture* t = e->texture;
    t->alloc_shader(0, "quads");
    t->load_shader_texture(0, "textures/quads.tga", 0, 't');
    t->alloc_shader(1, "faint");
    t->load_shader_texture(1, "textures/faint.tga", 0, 't');
    for (int32_t slot : {0, 1}) {
      t->load_shader_program(slot, "shaders/plain.fs", MOX23_FRAGMENT_PROGRAM);
      t->load_shader_program(slot, "shaders/plain.vs", MOX23_VERTEX_PROGRAM);
      t->bind_shader_params(slot);
    }
    uint32_t quad_texture[1];
    t->alloc_textures(quad_texture, 1);
    t->load_texture(quad_texture, "textures/quads.tga", 0, 't');
    mox23_text* text = e->text;
    if (text->load_font(0, "fonts/compare.dat") == 1) {
      text->load_font_texture(0, text->fonts[0]->texture_src, 't');
      text->build_font(0);
    }

    mox23_mesh* mesh = r->create_mesh();
    mesh->init(6, MOX23_TRIANGLE_LIST);
    const float v[6][4] = {{-1, -1, 0, 0}, {1, -1, 1, 0}, {-1, 1, 0, 1},
                           {1, -1, 1, 0}, {1, 1, 1, 1},   {-1, 1, 0, 1}};  // x, y, u, v
    for (int i = 0; i < 6; ++i) mesh->set_vertex(i, v[i][2], v[i][3], 0, 0, 1, v[i][0], v[i][1], 0);
    r->upload_mesh(mesh);
    mox23_quad* quad = e->sprite->create_quad();
    quad->set(700, 40, 200, 150, float(e->window->height), e->sprite->scale_x, e->sprite->scale_y,
              0, 1, 0, 1);
    e->sprite->upload_quad(quad);

    r->clear_color();
    r->clear_depth();
    r->begin_scene();
    r->set_lighting(0);  // the Direct3D default is lit; the game turns it off
    r->set_camera(0, 0, 5, 0, 0, 0, 0, 1, 0);
    // Objects draw between a push and a pop, moving first and then turning,
    // which places them alike whether a back-end keeps the transforms itself
    // or on OpenGL's modelview stack (where the camera also is).
    r->push_state();
    r->translate(-1.2f, 0, 0);
    r->rotate(20, 0, 1, 0);
    t->set_texturing(1);
    t->begin_shader(0);
    r->draw_mesh(mesh);
    t->end_shader(0);
    r->pop_state();
    r->push_state();
    r->translate(1.3f, -0.5f, 0);
    r->set_alpha_test(1);
    t->begin_shader(1);  // alpha 0.5 fails both alpha references
    r->draw_mesh(mesh);
    t->end_shader(1);
    r->set_alpha_test(0);
    r->pop_state();
    r->push_state();
    r->translate(1.3f, 0.9f, -1.0f);
    t->begin_shader(0);
    r->draw_mesh(mesh);
    t->end_shader(0);
    r->pop_state();
    t->set_texturing(1);
    e->sprite->draw_quad(quad, quad_texture, 0);
    t->set_texturing(0);
    // Text in the free band at the top left (virtual units; the 640 x 480
    // window scales them by 0.625).
    text->draw_text(0, 40, 20, "^1AB^2BA^7A", MOX23_ALIGN_LEFT);
    text->draw_text(0, 200, 60, "^3AAA\xA4^5B", MOX23_ALIGN_CENTER);
    text->draw_text(0, 400, 20, "^6BA\xA4" "AAA", MOX23_ALIGN_RIGHT);
    r->end_scene();

    std::vector<uint8_t> pixels(size_t(e->window->width) * e->window->height * 4);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, GLsizei(e->window->width), GLsizei(e->window->height), GL_RGBA,
                 GL_UNSIGNED_BYTE, pixels.data());
    r->present();
    mesh->destroy();
    delete mesh;
    quad->destroy();
    delete quad;
    return pixels;
  }

  // The colour at window pixel (x, y) from the top left of a picture.
  static uint32_t at(const std::vector<uint8_t>& picture, int x, int y) {
    const size_t i = (size_t(kHeight - 1 - y) * kWidth + size_t(x)) * 4;
    return uint32_t(picture[i]) << 16 | uint32_t(picture[i + 1]) << 8 | picture[i + 2];
  }

  // The text landed where its alignment puts it, in its colours, with the
  // glyphs' opaque rows at the top of each line.
  static void expect_text(const std::vector<uint8_t>& p) {
    // Left at 25 px: red "A" (10 px), red "B" (5), green "B", green "A",
    // white "A"; glyph rows are 10 px from 12.5 px down, the top 6 opaque
    // (rows 13 to 18 with either API's pixel centres).
    const int top = 13;
    for (int y = top; y < top + 6; ++y) EXPECT_EQ(at(p, 30, y), 0xFF0000u) << y;
    EXPECT_EQ(at(p, 30, top - 1), 0u);
    EXPECT_EQ(at(p, 30, top + 6), 0u);
    EXPECT_EQ(at(p, 30, 15), 0xFF0000u);
    EXPECT_EQ(at(p, 37, 15), 0xFF0000u);
    EXPECT_EQ(at(p, 42, 15), 0x00FF00u);
    EXPECT_EQ(at(p, 50, 15), 0x00FF00u);
    EXPECT_EQ(at(p, 60, 15), 0xFFFFFFu);
    EXPECT_EQ(at(p, 30, 19), 0u);  // the glyph's clear lower rows
    EXPECT_EQ(at(p, 66, 15), 0u);  // past the end of the line
    // Centred on 125 px: "AAA" spans 110 to 140, the "B" below 122.5 to 127.5.
    EXPECT_EQ(at(p, 112, 40), 0xFFFF00u);
    EXPECT_EQ(at(p, 138, 40), 0xFFFF00u);
    EXPECT_EQ(at(p, 107, 40), 0u);
    EXPECT_EQ(at(p, 143, 40), 0u);
    EXPECT_EQ(at(p, 125, 50), 0x00FFFFu);
    EXPECT_EQ(at(p, 119, 50), 0u);
    // Right-aligned lines both end at 250 px; the colour carries over the
    // line break.
    EXPECT_EQ(at(p, 237, 15), 0xFF00FFu);
    EXPECT_EQ(at(p, 248, 15), 0xFF00FFu);
    EXPECT_EQ(at(p, 233, 15), 0u);
    EXPECT_EQ(at(p, 222, 25), 0xFF00FFu);
    EXPECT_EQ(at(p, 248, 25), 0xFF00FFu);
    EXPECT_EQ(at(p, 218, 25), 0u);
    EXPECT_EQ(at(p, 252, 25), 0u);
  }

  static bool near(uint32_t a, uint32_t b) {
    for (int shift : {0, 8, 16})
      if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > 8) return false;
    return true;
  }

  // Direct3D pixels that differ from OpenGL's and are not explained by the
  // half pixel: neither the OpenGL pixel to the left, above, nor above left
  // shows their colour. Also counts the pixels that differ at all.
  static size_t unexplained(const std::vector<uint8_t>& gl, const std::vector<uint8_t>& dx,
                            size_t* differing) {
    size_t n = 0;
    *differing = 0;
    for (int y = 0; y < int(kHeight); ++y)
      for (int x = 0; x < int(kWidth); ++x) {
        const uint32_t d = at(dx, x, y);
        if (near(d, at(gl, x, y))) continue;
        ++*differing;
        const bool left = x > 0 && near(d, at(gl, x - 1, y));
        const bool up = y > 0 && near(d, at(gl, x, y - 1));
        const bool up_left = x > 0 && y > 0 && near(d, at(gl, x - 1, y - 1));
        if (!left && !up && !up_left) ++n;
      }
    return n;
  }

  // The screen quad's columns and rows: [437.5, 562.5) by [25, 118.75)
  // window pixels, its top 0.005 lower under Direct3D.
  static void expect_quad_extent(const std::vector<uint8_t>& p, bool d3d) {
    const int first_col = d3d ? 438 : 437, last_col = d3d ? 562 : 561;
    const int first_row = d3d ? 26 : 25, last_row = 118;
    // Looked at where nothing else is drawn next to it.
    EXPECT_NE(at(p, first_col, 30), 0u);
    EXPECT_EQ(at(p, first_col - 1, 30), 0u);
    EXPECT_NE(at(p, last_col, 30), 0u);
    EXPECT_EQ(at(p, last_col + 1, 30), 0u);
    EXPECT_NE(at(p, 555, first_row), 0u);
    EXPECT_EQ(at(p, 555, first_row - 1), 0u);
    EXPECT_NE(at(p, 555, last_row), 0u);
    EXPECT_EQ(at(p, 555, last_row + 1), 0u);
  }

  // Both pictures agree up to the half pixel, which shows.
  static void expect_same_but_for_pixel_centres(const std::vector<uint8_t>& gl,
                                                const std::vector<uint8_t>& dx) {
    ASSERT_EQ(gl.size(), dx.size());
    EXPECT_GT(lit(gl), gl.size() / 4 / 10);
    size_t differing = 0;
    // A sample point that falls on a wrapped face's very edge may read the
    // texel across the wrap: at most a corner pixel of a mesh.
    EXPECT_LE(unexplained(gl, dx, &differing), 4u);
    EXPECT_GT(differing, 0u);
    EXPECT_LT(differing, gl.size() / 4 / 100);  // seams along edges only
    expect_quad_extent(gl, false);
    expect_quad_extent(dx, true);
    expect_text(gl);
    expect_text(dx);
  }

  static size_t lit(const std::vector<uint8_t>& a) {
    size_t n = 0;
    for (size_t i = 0; i + 3 < a.size(); i += 4) n += (a[i] | a[i + 1] | a[i + 2]) != 0;
    return n;
  }

  std::filesystem::path dir_, old_;
};

TEST_F(BackendCompare, FixedFunctionBackEndsDrawTheSamePicture) {
  mox23_engine* gl = start(getEngine23API("OpenGL_noshader"));
  ASSERT_NE(gl, nullptr);
  std::vector<uint8_t> gl_picture = draw_scene(gl);
  mox23_engine* dx = start(getEngine23API("DirectX9_noshader"));
  ASSERT_NE(dx, nullptr);
  std::vector<uint8_t> dx_picture = draw_scene(dx);
  expect_same_but_for_pixel_centres(gl_picture, dx_picture);
  // Neither has programs, and each says so in its own words.
  EXPECT_STREQ(gl->shader->get_error(), "NoShader mode is active (OpenGL)");
  EXPECT_STREQ(dx->shader->get_error(), "NoShader mode is active (DirectX9)");
  EXPECT_EQ(dx->texture->load_shader_program(0, "shaders/plain.vs", MOX23_VERTEX_PROGRAM), 0);
}

TEST_F(BackendCompare, CgBackEndsDrawTheSamePicture) {
  mox23_engine* gl = start(getEngine23API("OpenGL"));
  ASSERT_NE(gl, nullptr);
  std::vector<uint8_t> gl_picture = draw_scene(gl);
  mox23_engine* dx = start(getEngine23API("DirectX9"));
  ASSERT_NE(dx, nullptr);
  std::vector<uint8_t> dx_picture = draw_scene(dx);
  EXPECT_STREQ(dx->shader->get_error(), "No error has occurred.");
  expect_same_but_for_pixel_centres(gl_picture, dx_picture);
}

TEST_F(BackendCompare, Direct3DInitFailsForAModeTheAdapterLacks) {
  for (const char* name : {"DirectX9", "DirectX9_noshader"}) {
    mox23_engine* e = getEngine23API(name);
    ASSERT_NE(e, nullptr);
    testing::internal::CaptureStderr();
    EXPECT_EQ(start(e, 1000, 700), nullptr);
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("D3D9\nHandle lack of support for desired adapter mode..."),
              std::string::npos)
        << said;
    EXPECT_EQ(e->api_type, API_DIRECT3D9);
  }
}

}  // namespace
