// Meshes on all four back-ends: textures from TGA and DXT1/3/5 DDS files the
// way up each back-end specifies, meshes outside a shader slot, lighting at
// start, the transform stack, reset_state, the projection and the
// statistics; read back from the frame buffer.
#include <cmath>

#include "backend_fixture.h"

namespace {

// One 4 x 4 block of a single colour (RGB565): DXT1, or DXT3/DXT5 with an
// opaque alpha block in front.
std::string dxt_block(const char* fourcc, uint16_t color) {
  std::string b;
  if (std::string(fourcc) == "DXT3") b.append(8, '\xFF');
  if (std::string(fourcc) == "DXT5") b += std::string("\xFF\xFF", 2) + std::string(6, '\0');
  for (int i = 0; i < 2; ++i) b += char(color & 0xFF), b += char(color >> 8);
  b.append(4, '\0');
  return b;
}

constexpr uint16_t k565Red = 0xF800, k565Green = 0x07E0, k565Blue = 0x001F, k565White = 0xFFFF;

// An 8 x 8 image of four one-block quadrants, stored from the top as DDS
// files are: red, green / blue, white; `mip_count` as the header says, and
// the data of the top level only.
std::string quadrant_dds(const char* fourcc, uint32_t mip_count) {
  return make_dds(8, 8, mip_count, fourcc, 0) + dxt_block(fourcc, k565Red) +
         dxt_block(fourcc, k565Green) + dxt_block(fourcc, k565Blue) + dxt_block(fourcc, k565White);
}

// The same quadrants as a TGA file, rows bottom-up unless stored from the
// top (image descriptor bit 5).
std::string quadrant_tga(bool top_first) {
  std::string file = top_first ? make_tga(2, 2, {kRed, kGreen, kBlue, kWhite})
                               : make_tga(2, 2, {kBlue, kWhite, kRed, kGreen});
  if (top_first) file[17] = char(file[17] | 0x20);
  return file;
}

class MeshTest : public EngineTest {
 protected:
  // The square of half side 1 at the origin seen from z = 5 spans about
  // (327, 199) to (697, 569); its quadrants' centres lie 90 pixels from the
  // window's centre.
  void expect_quadrants(uint32_t top_left, uint32_t top_right, uint32_t bottom_left,
                        uint32_t bottom_right) {
    expect_pixel(422, 294, top_left, 6);
    expect_pixel(602, 294, top_right, 6);
    expect_pixel(422, 474, bottom_left, 6);
    expect_pixel(602, 474, bottom_right, 6);
  }

  // A fresh frame of one colour, depth cleared.
  void new_frame(float r, float g, float b) {
    background(r, g, b);
    e->render->clear_depth();
  }

  // A pixel showing something other than the colour.
  void expect_not(int x, int y, uint32_t color) {
    const rgba p = pixel(x, y);
    EXPECT_FALSE(p.r == int(color >> 24) && p.g == int((color >> 16) & 0xFF) &&
                 p.b == int((color >> 8) & 0xFF))
        << GetParam().name << " at " << x << "," << y;
  }

  // Starts unlit, as the game draws: Direct3D lights at start.
  void start_unlit(int use_compressed = 0, int filter = 1) {
    start(1024, 768, use_compressed, filter);
    e->render->set_lighting(0);
  }

  void draw_square_through(int32_t slot) {
    look_down_z();
    mox23_mesh* mesh = square_mesh();
    draw_through(slot, mesh);
    drop(mesh);
  }
};

// v = 1 at the top of the mesh shows the image's top on every back-end; an
// image stored from the top is read as stored by the OpenGL loader, which
// does not look at the origin bit, and turned right by Direct3D's.
TEST_P(MeshTest, TgaTexturesTheWayUpEachBackEndSpecifies) {
  start_unlit();
  write_file("textures/up.tga", quadrant_tga(false));
  write_file("textures/top_first.tga", quadrant_tga(true));
  make_slot(0, "up", "textures/up.tga");
  make_slot(1, "top_first", "textures/top_first.tga");
  draw_square_through(0);
  expect_quadrants(kRed, kGreen, kBlue, kWhite);
  expect_pixel(5, 5, 0x000000FF);
  new_frame(0, 0, 0);
  draw_square_through(1);
  if (d3d())
    expect_quadrants(kRed, kGreen, kBlue, kWhite);
  else
    expect_quadrants(kBlue, kWhite, kRed, kGreen);
}

// DDS images keep their rows from the top: the OpenGL back-ends turn v when
// textures come as DDS files, the Direct3D ones always, and all four show
// the image the right way up. An image without mipmaps (a count of 0, as
// texture tools write it) has its one level, mipmapped filters or not.
TEST_P(MeshTest, DdsTexturesTheWayUpAndWithoutMipmaps) {
  for (const char* fourcc : {"DXT1", "DXT3", "DXT5"}) {
    for (uint32_t mip_count : {1u, 0u}) {
      SCOPED_TRACE(std::string(fourcc) + " with mipmap count " + std::to_string(mip_count));
      start_unlit(/*use_compressed=*/1, /*filter=*/2);
      write_file("textures/quadrants.dds", quadrant_dds(fourcc, mip_count));
      make_slot(2, "quadrants", "textures/quadrants.dds", 'd');
      draw_square_through(2);
      expect_quadrants(kRed, kGreen, kBlue, kWhite);
      stop();
    }
  }
}

// A mesh drawn outside any shader slot (a model's mesh without a material)
// lands where the object is, not where the last slot's transform left it.
// It is drawn untextured: Direct3D lights it at start (black without
// lights), and the Cg Direct3D back-end cannot switch lighting off; slots
// draw their texture in the Cg back-ends whatever the lighting.
TEST_P(MeshTest, MeshOutsideASlotLandsWhereTheObjectIs) {
  const bool lit_at_start = d3d();
  const bool lit_after_switch = std::string(GetParam().name) == "DirectX9";
  start();
  write_file("textures/red.tga", make_tga(4, 4, std::vector<uint32_t>(16, kRed)));
  make_slot(0, "red", "textures/red.tga");
  mox23_mesh* small = square_mesh(0.3f);
  for (int pass = 0; pass < 2; ++pass) {
    new_frame(0, 0, 1);
    look_down_z();
    e->render->push_state();
    e->render->translate(-1.2f, 0, 0);
    draw_through(0, small);
    e->render->pop_state();
    e->render->push_state();
    e->render->translate(1.2f, 0, 0);
    e->render->draw_mesh(small);
    e->render->pop_state();
    const bool lit = pass == 0 ? lit_at_start : lit_after_switch;
    // The slot's mesh, left of centre: lit too without programs.
    expect_pixel(512 - 222, 384, lit && !programs() ? 0x000000FF : kRed, 6);
    if (lit)
      expect_pixel(512 + 222, 384, 0x000000FF);
    else
      expect_not(512 + 222, 384, 0x000000FF);
    expect_not(512 + 222, 384, kBlue);
    expect_pixel(512, 384, kBlue);  // nothing at the origin
    e->render->set_lighting(0);
  }
  drop(small);
}

// Translating and then turning places a mesh alike on every back-end: a
// square moved right and up, turned a quarter about z so that its red
// quadrant comes to the bottom left.
TEST_P(MeshTest, TransformsPlaceTheMeshAlike) {
  start_unlit();
  write_file("textures/up.tga", quadrant_tga(false));
  make_slot(0, "up", "textures/up.tga");
  look_down_z();
  mox23_mesh* mesh = square_mesh(0.5f);
  e->render->push_state();
  e->render->translate(1, 0.5f, 0);
  e->render->rotate(90, 0, 0, 1);
  draw_through(0, mesh);
  e->render->pop_state();
  // Centre at (512 + 185, 384 - 93); quadrant centres 46 pixels off it.
  expect_pixel(697 - 46, 291 + 46, kRed, 6);
  expect_pixel(697 - 46, 291 - 46, kGreen, 6);
  expect_pixel(697 + 46, 291 + 46, kBlue, 6);
  expect_pixel(697 + 46, 291 - 46, kWhite, 6);
  expect_pixel(512, 384, 0x000000FF);
  drop(mesh);
}

// Sixteen states are kept. The back-ends that keep their own transforms
// ignore a seventeenth push and restore the sixteenth state at the first pop;
// the fixed-function OpenGL one hands each push to OpenGL, which keeps it.
// reset_state empties the stack, except in the fixed-function Direct3D
// back-end, and there and on OpenGL's own stack the pops after it still
// restore what was pushed.
TEST_P(MeshTest, StateStackAndResetPerBackEnd) {
  const bool opengl_stack = std::string(GetParam().name) == "OpenGL_noshader";
  const bool keeps_depth = opengl_stack || std::string(GetParam().name) == "DirectX9_noshader";
  start();
  float world[16];
  for (int i = 1; i <= 17; ++i) {
    e->render->translate(0.125f, 0, 0);  // x = i / 8 is saved by push i
    e->render->push_state();
  }
  e->render->pop_state();
  EXPECT_FLOAT_EQ(e->render->get_world_matrix(world)[12], opengl_stack ? 17 / 8.0f : 2.0f);
  for (int i = 0; i < 16; ++i) e->render->pop_state();
  e->render->get_world_matrix(world);
  EXPECT_FLOAT_EQ(world[12], 0.125f);

  e->render->reset_state();
  e->render->translate(1, 0, 0);
  for (int i = 0; i < 3; ++i) e->render->push_state();
  e->render->reset_state();
  e->render->get_world_matrix(world);
  EXPECT_FLOAT_EQ(world[12], 0);
  for (int i = 0; i < 3; ++i) e->render->pop_state();
  e->render->get_world_matrix(world);
  EXPECT_FLOAT_EQ(world[12], keeps_depth ? 1.0f : 0.0f);
}

TEST_P(MeshTest, ProjectionAndZoom) {
  start();
  float p[16];
  e->window->get_projection(p);
  EXPECT_NEAR(p[5], 2.4142, 1e-4);
  EXPECT_NEAR(p[0], 2.4142 * 0.75, 1e-4);
  EXPECT_FLOAT_EQ(e->window->aspect, 4.0f / 3.0f);
  // Zoom narrows the field of view and rebuilds the projection.
  e->render->set_zoom(2.0f);
  EXPECT_FLOAT_EQ(e->render->get_fov(), 22.5f);
  e->window->get_projection(p);
  EXPECT_NEAR(p[5], 1.0f / std::tan(11.25f * 3.14159265f / 180.0f), 1e-4);
  // The view matrix of the last camera.
  look_down_z();
  e->render->get_view_matrix(p);
  EXPECT_NEAR(p[14], -5, 1e-5);
}

TEST_P(MeshTest, StatisticsCountTrianglesOfThePresentedFrame) {
  start(640, 480);
  const DWORD before_reset = GetTickCount();
  e->render->reset_stats();
  EXPECT_EQ(e->render->get_average_fps(), 0.0f);
  // Counted from the reset, on the engine's own clock.
  const int32_t elapsed = e->input->get_elapsed();
  EXPECT_LE(elapsed, static_cast<int32_t>(GetTickCount() - before_reset));
  mox23_mesh* mesh = e->render->create_mesh();
  mesh->init(10, MOX23_TRIANGLE_LIST);
  EXPECT_EQ(mesh->primitive_count, 3);
  e->render->upload_mesh(mesh);
  e->render->draw_mesh(mesh);
  e->render->draw_mesh(mesh);
  mox23_mesh* tiny = e->render->create_mesh();
  tiny->init(2, MOX23_TRIANGLE_LIST);
  e->render->upload_mesh(tiny);
  e->render->draw_mesh(tiny);
  tiny->init(1, MOX23_TRIANGLE_STRIP);
  EXPECT_EQ(tiny->primitive_count, 0);
  e->render->present();
  EXPECT_EQ(e->render->get_polygon_count(), 6);
  EXPECT_EQ(e->render->get_frame_count(), 1u);
  mesh->init(10, MOX23_TRIANGLE_STRIP);
  EXPECT_EQ(mesh->primitive_count, 8);
  drop(mesh);
  drop(tiny);
}

MOX_ON_EVERY_BACKEND(MeshTest);

}  // namespace
