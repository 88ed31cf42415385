// The OpenGL back-ends drawn through the real engine record on a virtual
// screen; results are read back from the frame buffer.
#include <cmath>

#include "engine/engine_factory.h"
#include "engine/input_impl.h"
#include "gl_engine_fixture.h"

namespace {

// Every spelling below gives an engine whose log is the silent no_log, which returns 0, and whose
// interfaces point back at their engine; api_type reads 0 before start.
TEST(EngineApiTest, NamesVersionAndSilentLog) {
  EXPECT_EQ(getEngineVersion(), 0xBEFD2310u);
  EXPECT_GE(getEngineVersion(), 0xBEFD2310u);
  for (const char* name : {"opengl", "OPENGL", "OpenGl", "opengl_NOSHADER"}) {
    mox23_engine* e = new_engine(name);
    ASSERT_NE(e, nullptr) << name;
    EXPECT_EQ(e->log, no_log);
    EXPECT_EQ(e->log("%s", "nothing"), 0);
    EXPECT_EQ(e->window->engine, e);
    EXPECT_EQ(e->text->engine, e);
    EXPECT_EQ(e->api_type, 0);
  }
  // Each call makes a new record with its own interfaces, even for a name already used.
  mox23_engine* a = new_engine("OpenGL");
  mox23_engine* b = new_engine("OpenGL");
  EXPECT_NE(a, b);
  EXPECT_NE(a->render, b->render);
  // The fixed-function name also gets an input of type input_impl.
  EXPECT_EQ(dynamic_cast<input_impl*>(new_engine("OpenGL_noshader")->input) != nullptr, true);

  // Unknown names give null and write a message to stderr with the name inserted as given; a name
  // holding format directives is printed as written, so the second message keeps "%s%n".
  testing::internal::CaptureStderr();
  EXPECT_EQ(getEngine23API(""), nullptr);
  EXPECT_EQ(getEngine23API("Vulkan %s%n"), nullptr);
  const std::string boxes = testing::internal::GetCapturedStderr();
  EXPECT_NE(boxes.find("There is no engine API called !"), std::string::npos);
  EXPECT_NE(boxes.find("There is no engine API called Vulkan %s%n!"), std::string::npos);
}

// Pixels are divided by the scale and truncated: 400 / 0.78125 = 512, 3 / 0.78125 = 3.84 gives 3,
// 1 / 0.5 = 2; a zero scale returns the pixel count unchanged.
TEST(InputTest, PixelsToVirtualScreen) {
  EXPECT_EQ(pixels_to_virtual(400, 0.78125f), 512);
  EXPECT_EQ(pixels_to_virtual(300, 0.78125f), 384);
  EXPECT_EQ(pixels_to_virtual(3, 0.78125f), 3);
  EXPECT_EQ(pixels_to_virtual(1, 0.5f), 2);
  EXPECT_EQ(pixels_to_virtual(7, 0.0f), 7);
}

// Runs each test on both OpenGL back-ends named in the instantiation below.
class GlBothTest : public GlEngineTest, public testing::WithParamInterface<const char*> {};

TEST_P(GlBothTest, QuadsLandAtVirtualScreenPositions) {
  struct {
    uint32_t width, height;
  } sizes[] = {{800, 600}, {1024, 768}};
  for (auto size : sizes) {
    start(GetParam(), size.width, size.height);
    // The scales map the 1024 x 768 virtual screen onto the window: 800 / 1024 = 0.78125 at 800 x
    // 600.
    const float sx = e->sprite->scale_x, sy = e->sprite->scale_y;
    EXPECT_FLOAT_EQ(sx, size.width / 1024.0f);
    EXPECT_FLOAT_EQ(sy, size.height / 768.0f);
    EXPECT_EQ(e->api_type, API_OPENGL);
    const uint32_t white = solid_texture(kWhite);
    // Top-left corner at the screen centre, 100 x 50 virtual units.
    draw_virtual_quad(512, 384, 100, 50, white);
    // At 800 x 600 the quad spans 400..478 across and 300..339 down, since 612 * 0.78125 = 478.1
    // and 434 * 0.78125 = 339.06 are truncated.
    const int left = int(512 * sx), top = int(384 * sy);
    const int right = int((512 + 100) * sx), bottom = int((384 + 50) * sy);
    // Probes sit one or two pixels inside and outside each edge, so rounding at the edges does not
    // decide the result.
    expect_pixel(left + 1, top + 1, 255, 255, 255);
    expect_pixel(right - 2, bottom - 2, 255, 255, 255);
    expect_pixel(left - 2, top + 5, 0, 0, 0);
    expect_pixel(left + 5, top - 2, 0, 0, 0);
    expect_pixel(right + 1, top + 5, 0, 0, 0);
    expect_pixel(left + 5, bottom + 1, 0, 0, 0);
    // The full virtual screen covers the whole window.
    e->render->clear_color();
    draw_virtual_quad(0, 0, 1024, 768, white);
    expect_pixel(0, 0, 255, 255, 255);
    expect_pixel(int(size.width) - 1, int(size.height) - 1, 255, 255, 255);
    // TearDown then SetUp gives the next size a fresh window and fixture inside one test.
    TearDown();
    SetUp();
  }
}

TEST_P(GlBothTest, AlphaTestReferenceIsPointNine) {
  start(GetParam(), 1024, 768);
  // The alpha test discards texels of alpha 216/255 and keeps 244/255, so the reference lies
  // between them; a discarded quad leaves the black clear.
  const uint32_t below = solid_texture(0xFFFFFFD8);  // alpha 0.847
  uint32_t above = solid_texture(0xFFFFFFF4);        // alpha 0.957
  e->render->set_alpha_test(1);
  draw_virtual_quad(0, 0, 100, 100, below);
  draw_virtual_quad(200, 0, 100, 100, above);
  expect_pixel(50, 50, 0, 0, 0);
  expect_pixel(250, 50, 255, 255, 255);
  e->render->set_alpha_test(2);  // ignored: the test stays on
  draw_virtual_quad(400, 0, 100, 100, below);
  expect_pixel(450, 50, 0, 0, 0);
  // With the test off, the same texture that was discarded draws white.
  e->render->set_alpha_test(0);
  draw_virtual_quad(600, 0, 100, 100, below);
  expect_pixel(650, 50, 255, 255, 255);
}

INSTANTIATE_TEST_SUITE_P(Renderers, GlBothTest, testing::Values("OpenGL", "OpenGL_noshader"));

TEST_F(GlEngineTest, CentredImageBlendsOnlyWithoutShaders) {
  // Half-transparent red over blue: blended in the fixed-function back-end,
  // only alpha-tested in the one with Cg.
  struct {
    const char* renderer;
    int red, blue;
  } cases[] = {{"OpenGL_noshader", 128, 127}, {"OpenGL", 255, 0}};
  for (auto c : cases) {
    start(c.renderer, 1024, 768);
    glClearColor(0, 0, 1, 1);
    e->render->clear_color();
    const uint32_t red = solid_texture(kHalfRed);
    e->texture->set_texturing(1);
    e->sprite->draw_centered(&red, 0, 64);
    e->texture->set_texturing(0);
    // Laid out at (480, 352).
    expect_pixel(481, 353, c.red, 0, c.blue, 4);
    // A 64-pixel image spans 480..543 and 352..415, that is (1024 − 64) / 2 and (768 − 64) / 2;
    // probes lie just inside and just outside its two corners.
    expect_pixel(478, 353, 0, 0, 255);
    expect_pixel(543, 415, c.red, 0, c.blue, 4);
    expect_pixel(545, 417, 0, 0, 255);
    // Drawing the centred image leaves depth testing on and blending off afterwards.
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    TearDown();
    SetUp();
  }
}

// A window's pixel format is set once: a window that already has another
// one cannot take the engine's, and init fails without making a context.
TEST_F(GlEngineTest, InitFailsWhenThePixelFormatCannotBeSet) {
  for (const char* renderer : {"OpenGL", "OpenGL_noshader"}) {
    e = new_engine(renderer);
    ASSERT_NE(e, nullptr);
    e->log = fake::record_log;
    mox23_window* w = e->window;
    // Window fields are set by hand here, not through start_like_game, so the window exists and
    // can be given a 16-bit format before init runs.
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
    // SetPixelFormat succeeds only once per window, so this must come before w->init().
    ASSERT_TRUE(SetPixelFormat(dc, ChoosePixelFormat(dc, &other), &other));
    EXPECT_EQ(w->init(), 0) << renderer;
    EXPECT_EQ(w->hglrc, nullptr) << renderer;
    TearDown();
    SetUp();
  }
}

TEST_F(GlEngineTest, ProjectionFigures) {
  start("OpenGL", 1024, 768);
  float p[16];
  e->window->get_projection(p);
  // With a 45° field of view p[5] = 1 / tan(22.5°) ≈ 2.4142.
  EXPECT_NEAR(p[5], 2.4142, 1e-4);
  EXPECT_NEAR(p[10], -1.00001, 1e-6);
  EXPECT_FLOAT_EQ(e->window->aspect, 4.0f / 3.0f);
  // Zoom narrows the field of view and rebuilds the projection.
  e->render->set_zoom(2.0f);
  // Zoom 2 halves the field of view to 22.5°, so p[5] becomes 1 / tan(11.25°).
  EXPECT_FLOAT_EQ(e->render->get_fov(), 22.5f);
  e->window->get_projection(p);
  EXPECT_NEAR(p[5], 1.0f / std::tan(11.25f * 3.14159265f / 180.0f), 1e-4);

  TearDown();
  SetUp();
  start("OpenGL_noshader", 1024, 768);
  e->window->get_projection(p);
  EXPECT_NEAR(p[5], 2.4142, 1e-4);
  // The fixed-function model matrix is OpenGL's modelview, camera included.
  e->render->set_camera(0, 0, 5, 0, 0, 0, 0, 1, 0);
  e->render->translate(1, 0, 0);
  e->render->get_model_matrix(p);
  // Because this matrix includes the view, the translation shows as x = 1 and the camera's
  // distance as z = −5.
  EXPECT_NEAR(p[12], 1, 1e-5);
  EXPECT_NEAR(p[14], -5, 1e-5);
  float v[16];
  e->render->get_view_matrix(v);
  EXPECT_NEAR(v[14], -5, 1e-5);
}

TEST_F(GlEngineTest, StatisticsCountTrianglesOfThePresentedFrame) {
  start("OpenGL_noshader", 640, 480);
  e->render->reset_stats();
  EXPECT_EQ(e->render->get_average_fps(), 0.0f);
  // The elapsed time is small, at most 50, right after the reset.
  EXPECT_LE(e->input->get_elapsed(), 50);
  mox23_mesh* mesh = e->render->create_mesh();
  mesh->init(10, MOX23_TRIANGLE_LIST);
  // A list of 10 vertices holds 10 / 3 = 3 whole triangles; the tenth vertex is left over.
  EXPECT_EQ(mesh->primitive_count, 3);
  e->render->draw_mesh(mesh);
  e->render->draw_mesh(mesh);
  mox23_mesh* tiny = e->render->create_mesh();
  tiny->init(2, MOX23_TRIANGLE_LIST);
  // Two vertices make no triangle, so the frame's count is 3 + 3 + 0 = 6.
  e->render->draw_mesh(tiny);
  tiny->init(1, MOX23_TRIANGLE_STRIP);
  EXPECT_EQ(tiny->primitive_count, 0);
  // present latches the frame's triangle count and advances the frame counter to 1.
  e->render->present();
  EXPECT_EQ(e->render->get_polygon_count(), 6);
  EXPECT_EQ(e->render->get_frame_count(), 1u);
  mesh->init(10, MOX23_TRIANGLE_STRIP);
  // A strip of n vertices holds n − 2 triangles: 10 gives 8, and 1 gives none.
  EXPECT_EQ(mesh->primitive_count, 8);
  mesh->destroy();
  EXPECT_EQ(mesh->vertex_count, 0);
  delete mesh;
  delete tiny;
}

}  // namespace
