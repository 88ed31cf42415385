// The 2-D layer on all four back-ends: screen quads, the cursor and the
// centred image, blending and the alpha reference, filters, text, and the
// state each call leaves behind; read back from the frame buffer.
#include <algorithm>
#include <cmath>

#include "engine/engine_factory.h"
#include "engine/input_impl.h"
#include "backend_fixture.h"

namespace {

TEST(EngineApiTest, NamesVersionAndSilentLog) {
  EXPECT_EQ(getEngineVersion(), 0xBEFD2310u);
  for (const char* name : {"opengl", "OPENGL", "OpenGl", "opengl_NOSHADER", "directx9",
                           "DIRECTX9_NoShader"}) {
    mox23_engine* e = new_engine(name);
    ASSERT_NE(e, nullptr) << name;
    EXPECT_EQ(e->log, no_log);
    EXPECT_EQ(e->log("%s", "nothing"), 0);
    EXPECT_EQ(e->window->engine, e);
    EXPECT_EQ(e->text->engine, e);
    EXPECT_EQ(e->api_type, 0);
    EXPECT_NE(dynamic_cast<input_impl*>(e->input), nullptr);
  }
  mox23_engine* a = new_engine("DirectX9");
  mox23_engine* b = new_engine("DirectX9");
  EXPECT_NE(a, b);
  EXPECT_NE(a->render, b->render);

  testing::internal::CaptureStderr();
  EXPECT_EQ(getEngine23API(""), nullptr);
  EXPECT_EQ(getEngine23API("Vulkan %s%n"), nullptr);
  const std::string boxes = testing::internal::GetCapturedStderr();
  EXPECT_NE(boxes.find("There is no engine API called !"), std::string::npos);
  EXPECT_NE(boxes.find("There is no engine API called Vulkan %s%n!"), std::string::npos);
}

// Whether the named back-end's window starts at that size (at 60 Hz, as the
// game starts it); the window is taken down again.
bool window_starts(const char* name, uint32_t width, uint32_t height) {
  mox23_engine* e = new_engine(name);
  testing::internal::CaptureStderr();  // the message box of a refusal
  const bool started = start_like_game(e, width, height, "window modes");
  testing::internal::GetCapturedStderr();
  if (e->window->hwnd) {
    if (started) e->window->release();
    wglMakeCurrent(nullptr, nullptr);
    DestroyWindow(e->window->hwnd);
  }
  return started;
}

// The engine says which windows each renderer opens, and says it as the
// renderer's own start decides: Direct3D a listed mode and nothing else,
// OpenGL any size.
TEST(EngineApiTest, EachRendererSaysTheWindowsItOpens) {
  for (const char* name : {"DirectX9", "directx9_NOSHADER"}) {
    const int32_t count = getEngineWindowModes(name, nullptr, 0);
    ASSERT_GT(count, 0) << name;
    std::vector<mox23_window_mode> modes(size_t(count) + 1, mox23_window_mode{-7, -7, -7});
    EXPECT_EQ(getEngineWindowModes(name, modes.data(), 2), count) << name;  // only two written
    EXPECT_EQ(modes[2].width, -7);
    EXPECT_EQ(getEngineWindowModes(name, modes.data(), count + 1), count);
    EXPECT_EQ(modes[size_t(count)].width, -7);
    const auto at_60 = std::find_if(modes.begin(), modes.end() - 1, [](const mox23_window_mode& m) { return m.refresh == 60; });
    ASSERT_NE(at_60, modes.end() - 1) << name;
    EXPECT_TRUE(window_starts(name, uint32_t(at_60->width), uint32_t(at_60->height))) << name;
    const bool odd_listed = std::any_of(modes.begin(), modes.end(), [&](const mox23_window_mode& m) {
      return m.width == at_60->width + 1 && m.height == at_60->height && m.refresh == 60;
    });
    ASSERT_FALSE(odd_listed);
    EXPECT_FALSE(window_starts(name, uint32_t(at_60->width + 1), uint32_t(at_60->height))) << name;
  }
  for (const char* name : {"OpenGL", "OpenGL_noshader"}) {
    EXPECT_EQ(getEngineWindowModes(name, nullptr, 0), MOX23_ANY_WINDOW) << name;
    EXPECT_TRUE(window_starts(name, 1001, 701)) << name;
  }
  mox23_window_mode m{};
  EXPECT_EQ(getEngineWindowModes("Vulkan", &m, 1), MOX23_NO_RENDERER);
  EXPECT_EQ(getEngineWindowModes(nullptr, &m, 1), MOX23_NO_RENDERER);
  EXPECT_EQ(getEngineWindowModes("DirectX9", &m, -5), getEngineWindowModes("DirectX9", nullptr, 0));
}

TEST(InputTest, PixelsToVirtualScreen) {
  EXPECT_EQ(pixels_to_virtual(400, 0.78125f), 512);
  EXPECT_EQ(pixels_to_virtual(300, 0.78125f), 384);
  EXPECT_EQ(pixels_to_virtual(3, 0.78125f), 3);
  EXPECT_EQ(pixels_to_virtual(1, 0.5f), 2);
  EXPECT_EQ(pixels_to_virtual(7, 0.0f), 7);
}

// First and last pixel whose sample point lies in [from, to): Direct3D 9
// samples pixel i at i, OpenGL at i + 0.5.
struct span {
  int first, last;
};
span covered(double from, double to, bool d3d) {
  const double centre = d3d ? 0.0 : 0.5;
  return {int(std::ceil(from - centre)), int(std::ceil(to - centre)) - 1};
}

class ScreenTest : public EngineTest {
 protected:
  // Expects exactly the pixels of [left, right) x [top, bottom) (window
  // pixels from the top left) to show `inside` along the middle lines of the
  // rectangle, and their neighbours outside to show `outside`.
  void expect_rectangle(double left, double right, double top, double bottom, uint32_t inside,
                        uint32_t outside) {
    const span cols = covered(left, right, d3d()), rows = covered(top, bottom, d3d());
    const int mid_x = (cols.first + cols.last) / 2, mid_y = (rows.first + rows.last) / 2;
    expect_pixel(cols.first, mid_y, inside);
    expect_pixel(cols.last, mid_y, inside);
    expect_pixel(mid_x, rows.first, inside);
    expect_pixel(mid_x, rows.last, inside);
    if (cols.first > 0) expect_pixel(cols.first - 1, mid_y, outside);
    if (cols.last + 1 < int(e->window->width)) expect_pixel(cols.last + 1, mid_y, outside);
    if (rows.first > 0) expect_pixel(mid_x, rows.first - 1, outside);
    if (rows.last + 1 < int(e->window->height)) expect_pixel(mid_x, rows.last + 1, outside);
  }
};

// Direct3D lays a quad's top 0.005 pixel lower and samples pixel centres
// half a pixel up and left of OpenGL's: each API covers exactly its own
// pixels, edges included.
TEST_P(ScreenTest, QuadsCoverTheirVirtualRectangleByTheAPIsPixelCentres) {
  const struct {
    uint32_t width, height;
    float x, y, w, h;
  } cases[] = {{800, 600, 100.3f, 50.3f, 100, 50},
               {1024, 768, 512, 384, 100.4f, 50.2f},
               {640, 480, 700, 40, 200, 150}};
  for (const auto& c : cases) {
    start(c.width, c.height);
    const float sx = e->sprite->scale_x, sy = e->sprite->scale_y;
    EXPECT_FLOAT_EQ(sx, c.width / 1024.0f);
    EXPECT_FLOAT_EQ(sy, c.height / 768.0f);
    EXPECT_EQ(e->api_type, d3d() ? API_DIRECT3D9 : API_OPENGL);
    draw_virtual_quad(c.x, c.y, c.w, c.h, solid_texture(kWhite));
    const double top = double(c.y * sy) + (d3d() ? 0.005 : 0.0);
    expect_rectangle(c.x * sx, (c.x + c.w) * sx, top, top + double(c.h * sy), kWhite, 0x000000FF);
    stop();
  }
  // The whole virtual screen covers the whole window, but for Direct3D's top
  // row, which lies above the quad's top by the 0.005.
  start(1024, 768);
  draw_virtual_quad(0, 0, 1024, 768, solid_texture(kWhite));
  expect_pixel(0, d3d() ? 1 : 0, kWhite);
  expect_pixel(1023, 767, kWhite);
  expect_pixel(512, 0, d3d() ? 0x000000FF : kWhite);
}

// A point-sampled quad shows each texel of a 2 x 2 image in its own corner,
// up to the last row and column: no texel wraps round to the other side.
TEST_P(ScreenTest, PointSampledQuadShowsEachTexelToItsEdges) {
  start(1024, 768);
  // Quadrants, rows from the image's top: red, green / blue, white.
  const uint32_t quadrants = texture_from(
      "quadrants.tga", make_tga(2, 2, {kBlue, kWhite, kRed, kGreen}));  // file rows bottom-up
  draw_virtual_quad(0, 0, 200, 100, quadrants);
  const double top = d3d() ? 0.005 : 0;
  const span cols = covered(0, 200, d3d()), rows = covered(top, top + 100, d3d());
  expect_pixel(cols.first, rows.first, kRed);
  expect_pixel(cols.last, rows.first, kGreen);
  expect_pixel(cols.first, rows.last, kBlue);
  expect_pixel(cols.last, rows.last, kWhite);
}

TEST_P(ScreenTest, AlphaTestReferenceOfTheAPI) {
  start(1024, 768);
  // Direct3D passes alpha above 191 of 255, OpenGL above 0.9.
  const uint32_t faint = solid_texture(0xFFFFFFB2);  // 0.70: fails both
  const uint32_t middle = solid_texture(0xFFFFFFCC);  // 0.80: passes only Direct3D's
  const uint32_t strong = solid_texture(0xFFFFFFF4);  // 0.96: passes both
  e->render->set_alpha_test(1);
  draw_virtual_quad(0, 0, 100, 100, faint);
  draw_virtual_quad(200, 0, 100, 100, middle);
  draw_virtual_quad(400, 0, 100, 100, strong);
  expect_pixel(50, 50, 0x000000FF);
  expect_pixel(250, 50, d3d() ? kWhite : 0x000000FF);
  expect_pixel(450, 50, kWhite);
  e->render->set_alpha_test(2);  // ignored: the test stays on
  draw_virtual_quad(600, 0, 100, 100, faint);
  expect_pixel(650, 50, 0x000000FF);
  e->render->set_alpha_test(0);
  draw_virtual_quad(800, 0, 100, 100, faint);
  expect_pixel(850, 50, kWhite);
}

// Half-transparent red over blue: blended, or only alpha-tested, as each
// back-end specifies for the cursor and the centred image. The cursor may be
// the first thing drawn in a frame.
TEST_P(ScreenTest, CursorAndCentredImageBlendAsSpecified) {
  const bool blend_cursor = std::string(GetParam().name) != "OpenGL_noshader";
  const bool blend_centred = std::string(GetParam().name) != "OpenGL";
  start(1024, 768);
  background(0, 0, 1);
  ASSERT_TRUE(SetCursorPos(300, 200));
  const uint32_t white = solid_texture(kWhite);
  e->texture->set_texturing(1);
  e->sprite->draw_cursor(&white, 0, 16);  // nothing drawn before it in this frame
  expect_pixel(301, 201, kWhite);
  expect_pixel(314, 214, kWhite);
  expect_pixel(298, 205, 0x0000FFFF);
  expect_pixel(305, 217, 0x0000FFFF);

  const uint32_t red = solid_texture(kHalfRed);
  e->texture->set_texturing(1);
  e->sprite->draw_cursor(&red, 0, 32);
  e->sprite->draw_centered(&red, 0, 64);  // laid out at (480, 352)
  e->texture->set_texturing(0);
  const rgba blended = {128, 0, 127, 255}, tested = {255, 0, 0, 255};
  const rgba cursor = blend_cursor ? blended : tested, centred = blend_centred ? blended : tested;
  expect_pixel(310, 220, cursor.r, cursor.g, cursor.b, 4);
  expect_pixel(500, 370, centred.r, centred.g, centred.b, 4);
  expect_pixel(478, 370, 0, 0, 255);
  // Blending is off and depth testing on again after both.
  EXPECT_FALSE(glIsEnabled(GL_BLEND));
  EXPECT_FALSE(glIsEnabled(GL_ALPHA_TEST));
  EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
}

TEST_P(ScreenTest, FiltersMapToTheAPIAndSampleAsSet) {
  const bool gl = !d3d();
  const struct {
    int32_t setting, min, mag;
  } mapping[] = {{1, gl ? 0x2600 : 1, gl ? 0x2600 : 1},
                 {2, gl ? 0x2703 : 2, gl ? 0x2601 : 2},
                 {3, gl ? 0x2703 : 3, gl ? 0x2601 : 3},
                 {7, gl ? 0x2600 : 1, gl ? 0x2600 : 1}};
  for (int aniso = 0; aniso <= 1; ++aniso) {
    start(1024, 768);
    e->texture->aniso_on = aniso;
    for (auto m : mapping) {
      // Anisotropy takes over every Direct3D filter; OpenGL keeps its mapping.
      EXPECT_EQ(e->texture->min_filter(m.setting), aniso && !gl ? 3 : m.min) << m.setting;
      EXPECT_EQ(e->texture->mag_filter(m.setting), aniso && !gl ? 3 : m.mag) << m.setting;
    }
    stop();
  }
  // The device's anisotropy, with the request held to it.
  mox23_engine* asked = new_engine(GetParam().name);
  asked->texture->aniso_level = 64;
  e = asked;
  ASSERT_TRUE(start_like_game(e, 1024, 768, "anisotropy"));
  EXPECT_EQ(e->texture->aniso_limit, 16);
  EXPECT_EQ(e->texture->aniso_level, 16);
  stop();

  // Red and green texels stretched over 200 pixels: sharp when point
  // sampled, mixed half way when linear.
  for (int filter : {1, 2}) {
    start(1024, 768, 0, filter);
    const uint32_t pair = texture_from("pair.tga", make_tga(2, 1, {kRed, kGreen}));
    draw_virtual_quad(100, 100, 200, 20, pair);
    expect_pixel(150, 110, kRed, 3);
    expect_pixel(250, 110, kGreen, 3);
    if (filter == 1)
      expect_pixel(198, 110, kRed);
    else
      expect_pixel(200, 110, 128, 128, 0, 8);
    stop();
  }
}

// A 10 000-pixel-wide image loads on every back-end: both sides read TGA
// with the same limits.
TEST_P(ScreenTest, WideImageLoadsEverywhere) {
  start(1024, 768);
  fake::log_lines().clear();  // without a swap interval under the virtual screen
  std::vector<uint32_t> pixels(20000, kRed);
  for (int row = 0; row < 2; ++row)
    for (int x = 5000; x < 10000; ++x) pixels[size_t(row) * 10000 + x] = kGreen;
  const uint32_t wide = texture_from("wide.tga", make_tga(10000, 2, pixels));
  draw_virtual_quad(100, 100, 400, 20, wide);
  expect_pixel(150, 110, kRed);
  expect_pixel(450, 110, kGreen);
  for (const std::string& line : fake::log_lines()) ADD_FAILURE() << line;
}

// A 256 x 256 glyph image whose grid rows 4 and 5 (codes 64 to 95, counted
// from the top of the image) are opaque white and everything else clear.
std::string glyph_image() {
  std::vector<uint32_t> pixels(256 * 256, 0x00000000);
  for (int file_row = 0; file_row < 256; ++file_row) {
    const int row_from_top = 255 - file_row;  // TGA rows run bottom-up
    if (row_from_top >= 64 && row_from_top < 96)
      for (int x = 0; x < 256; ++x) pixels[file_row * 256 + x] = kWhite;
  }
  return make_tga(256, 256, pixels);
}

// "A" is 16 units wide, "B" 8, at scale 1 and height 16.
std::string font_file() {
  return font_description("fonts\\glyphs.tga", [](int c, int* left, int* right) {
    *left = 0;
    *right = c == 'A' ? 16 : c == 'B' ? 8 : 4;
  });
}

class TextTest : public EngineTest {
 protected:
  void load_test_font() {
    write_file("fonts/glyphs.tga", glyph_image());
    write_file("fonts/test.dat", font_file());
    load_font_like_game("FONTS\\test.dat");
  }
  // The colour the next text starts in is white again.
  void expect_white_again() {
    if (d3d()) {
      DWORD factor = 0;
      e->window->device->GetRenderState(D3DRS_TEXTUREFACTOR, &factor);
      EXPECT_EQ(factor, 0xFFFFFFFFu);
    } else {
      GLfloat color[4];
      glGetFloatv(GL_CURRENT_COLOR, color);
      EXPECT_FLOAT_EQ(color[0] + color[1] + color[2], 3);
    }
  }
};

TEST_P(TextTest, AlignedAndColouredText) {
  start(1024, 768);
  load_test_font();
  EXPECT_FLOAT_EQ(e->text->text_width(0, "AA\xA4" "B"), 32);
  EXPECT_FLOAT_EQ(e->text->text_height(0, "AA\xA4" "B"), 32);

  // Centred: 32 pixels wide around x = 512, rows 100 to 115.
  e->text->draw_text(0, 512, 100, "AA", MOX23_ALIGN_CENTER);
  expect_pixel(497, 101, kWhite);
  expect_pixel(526, 114, kWhite);
  expect_pixel(494, 105, 0x000000FF);
  expect_pixel(529, 105, 0x000000FF);
  expect_pixel(505, 117, 0x000000FF);
  expect_white_again();

  // Colour codes: red, then green; white again afterwards.
  e->text->draw_text(0, 100, 200, "^1A^2A", MOX23_ALIGN_LEFT);
  expect_pixel(101, 205, kRed);
  expect_pixel(117, 205, kGreen);
  expect_white_again();

  // Right-aligned lines both end at x = 800.
  e->text->draw_text(0, 800, 300, "AA\xA4" "B", MOX23_ALIGN_RIGHT);
  expect_pixel(769, 305, kWhite);
  expect_pixel(766, 305, 0x000000FF);
  expect_pixel(798, 320, kWhite);
  expect_pixel(790, 320, 0x000000FF);
  expect_pixel(801, 320, 0x000000FF);

  // A text ending in "^" draws the glyph "^" (4 units) last.
  e->text->draw_text(0, 100, 400, "A^", MOX23_ALIGN_LEFT);
  expect_pixel(118, 405, kWhite);
  expect_pixel(121, 405, 0x000000FF);
}

TEST_P(TextTest, UnloadedOrMissingFontsDrawNothing) {
  start(800, 600);
  load_test_font();
  EXPECT_EQ(e->text->load_font(1, "fonts/none.dat"), -1);
  EXPECT_EQ(e->text->load_font(16, "fonts/test.dat"), -1);
  EXPECT_EQ(e->text->load_font(-1, "fonts/test.dat"), -1);
  // Font 1 was never loaded, 2 never built, 16 and -1 do not exist.
  ASSERT_EQ(e->text->load_font(2, "fonts/test.dat"), 1);
  for (int font : {1, 2, 16, -1}) e->text->draw_text(font, 0, 0, "AAAAAAAA", 0);
  e->text->build_font(1);  // no sizes: refused with a message, no division by zero
  EXPECT_TRUE(fake::logged(
      "^1Error:^7 font 1 has no texture_size, width_size or height: no font file was read into it"));
  // A file that gives a size below 1 (a negative span of the glyph units) is
  // named with what it gives.
  write_file("fonts/negative.dat", "mox23_font negative\ntexture_size 256\nwidth_size -256\nheight 16\n");
  ASSERT_EQ(e->text->load_font(3, "fonts/negative.dat"), 1);
  e->text->build_font(3);
  EXPECT_TRUE(fake::logged(
      "^1Error:^7 font 3 has no texture_size, width_size or height: fonts/negative.dat gives 256, -256 and 16"));
  e->text->draw_text(1, 0, 0, "AAAAAAAA", 0);
  e->text->draw_text(0, 0, 0, "AAAA", 3);  // unknown alignment
  e->text->draw_text(0, 0, 0, nullptr, 0);
  for (int x = 0; x < 60; x += 5) expect_pixel(x, 5, 0x000000FF);
  EXPECT_EQ(e->text->text_width(16, "A"), 0);
  EXPECT_EQ(e->text->text_height(-1, "A"), 0);
  // Scaled to the 800 x 600 window: "A" is 16 x 0.78125 = 12.5 pixels.
  EXPECT_FLOAT_EQ(e->text->text_width(0, "A"), 12.5f);
  e->text->draw_text(0, 0, 0, "A", 0);
  expect_pixel(1, 2, kWhite);
  expect_pixel(14, 2, 0x000000FF);
}

// Each call leaves what the next one relies on: the OpenGL texture binding,
// list base and unpacking as they were, whatever the back-end.
TEST_P(TextTest, CallsPutBackTheStateTheyChange) {
  start(1024, 768);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 8);
  load_test_font();
  GLint value = 0;
  glGetIntegerv(GL_UNPACK_ALIGNMENT, &value);
  EXPECT_EQ(value, 8);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);

  e->text->draw_text(0, 0, 0, "AB", MOX23_ALIGN_LEFT);
  glGetIntegerv(GL_LIST_BASE, &value);
  EXPECT_EQ(value, 0);
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &value);
  EXPECT_EQ(value, 0);
  draw_virtual_quad(300, 300, 10, 10, solid_texture(kWhite));
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &value);
  EXPECT_EQ(value, 0);
  EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
  EXPECT_FALSE(glIsEnabled(GL_BLEND));
}

// Messages are lines without line endings of their own; each API names the
// loader that failed.
TEST_P(TextTest, LogLinesCarryNoLineEnding) {
  start(1024, 768, 1);
  uint32_t id = 0;
  e->texture->alloc_textures(&id, 1);
  e->texture->load_texture(&id, "textures/none.tga", 0, 't');
  e->texture->load_texture(&id, "textures/none.dds", 0, 'd');
  e->text->build_font(3);
  ASSERT_FALSE(fake::log_lines().empty());
  for (const std::string& line : fake::log_lines()) {
    EXPECT_EQ(line.find('\n'), std::string::npos) << line;
    EXPECT_EQ(line.find('\r'), std::string::npos) << line;
  }
  if (d3d()) {
    EXPECT_TRUE(fake::logged("^1Error:^7 Texture file is missing or bad: textures/none.tga: cannot open the file"));
    EXPECT_TRUE(fake::logged("^1Error:^7 Texture file is missing or bad: textures/none.dds: cannot open the file"));
  } else {
    EXPECT_TRUE(fake::logged("^1Error:^7 TGA file is missing or bad: textures/none.tga: cannot open the file"));
    EXPECT_TRUE(fake::logged("^1Error:^7 DDS file is missing or bad: textures/none.dds: cannot open the file"));
  }
}

// A window of no height keeps a finite projection with the width as its
// aspect, whatever the back-end.
TEST_P(ScreenTest, ZeroHeightKeepsTheProjectionFinite) {
  start(1024, 768);
  e->window->height = 0;
  e->window->resize();
  EXPECT_FLOAT_EQ(e->window->aspect, 1024.0f);
  float p[16];
  e->window->get_projection(p);
  for (float v : p) EXPECT_TRUE(std::isfinite(v));
  EXPECT_NEAR(p[5], 2.4142, 1e-4);
  EXPECT_NEAR(p[0], 2.4142 / 1024, 1e-6);
  e->window->width = 0;
  e->window->height = 768;
  e->window->resize();
  EXPECT_FLOAT_EQ(e->window->aspect, 1.0f / 768);
  e->window->get_projection(p);
  for (float v : p) EXPECT_TRUE(std::isfinite(v));
  e->window->width = 1024;
}

// A window's pixel format is set once: a window that already has another
// one cannot take the engine's, and the OpenGL init fails without a context.
TEST(OpenGLInitTest, FailsWhenThePixelFormatCannotBeSet) {
  for (const char* renderer : {"OpenGL", "OpenGL_noshader"}) {
    mox23_engine* e = new_engine(renderer);
    ASSERT_NE(e, nullptr);
    mox23_window* w = e->window;
    w->width = 320, w->height = 240, w->bpp = 32, w->refresh = 60;
    w->title = "taken format";
    w->wndproc = DefWindowProcA;
    w->znear = 0.1f, w->zfar = 10000.0f;
    e->render->base_fov = e->render->fov = 45.0f;
    w->hwnd = w->create_window();
    ASSERT_NE(w->hwnd, nullptr);
    PIXELFORMATDESCRIPTOR other = {};
    other.nSize = sizeof other;
    other.nVersion = 1;
    other.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    other.iPixelType = PFD_TYPE_RGBA;
    other.cColorBits = 16;
    HDC dc = GetDC(w->hwnd);
    ASSERT_TRUE(SetPixelFormat(dc, ChoosePixelFormat(dc, &other), &other));
    EXPECT_EQ(w->init(), 0) << renderer;
    EXPECT_EQ(w->hglrc, nullptr) << renderer;
    DestroyWindow(w->hwnd);
  }
}

MOX_ON_EVERY_BACKEND(ScreenTest);
MOX_ON_EVERY_BACKEND(TextTest);

}  // namespace
