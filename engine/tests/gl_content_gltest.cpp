// Text, textured meshes and shader slots drawn through the OpenGL back-ends
// and read back from the frame buffer.
#include <string>

#include "common/text_utils.h"
#include "gl_engine_fixture.h"

namespace {

// A 256 x 256 glyph image whose grid rows 4 and 5 (codes 64 to 95, counted from the
// top of the image) is opaque white and everything else transparent.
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
  std::string text =
      "mox23_font Test\ntexture_src fonts\\glyphs.tga\ntexture_size 256\nwidth_size 256\n"
      "height 16\nwidths\n";
  for (int c = 0; c < 256; ++c) {
    const int right = c == 'A' ? 16 : c == 'B' ? 8 : 4;
    text += " 0 " + std::to_string(right) + "\n";
  }
  return text + "}\n";
}

class GlTextTest : public GlEngineTest {
 protected:
  void load_test_font() {
    write_file("fonts/glyphs.tga", glyph_image());
    write_file("fonts/test.dat", font_file());
    ASSERT_EQ(e->text->load_font(0, "FONTS\\test.dat"), 1);
    font_record* f = e->text->fonts[0];
    e->text->load_font_texture(0, f->texture_src, extension_letter(f->texture_src));
    e->text->build_font(0);
  }
};

TEST_F(GlTextTest, AlignedAndColouredText) {
  start("OpenGL", 1024, 768);
  load_test_font();
  EXPECT_FLOAT_EQ(e->text->text_width(0, "AA\xA4"
                                         "B"),
                  32);
  EXPECT_FLOAT_EQ(e->text->text_height(0, "AA\xA4"
                                          "B"),
                  32);

  // Centred: 32 pixels wide around x = 512, rows 100 to 115.
  e->text->draw_text(0, 512, 100, "AA", MOX23_ALIGN_CENTER);
  expect_pixel(497, 105, 255, 255, 255);
  expect_pixel(526, 114, 255, 255, 255);
  expect_pixel(494, 105, 0, 0, 0);
  expect_pixel(529, 105, 0, 0, 0);
  expect_pixel(505, 117, 0, 0, 0);

  // Colour codes: red, then green; the colour is white again afterwards.
  e->text->draw_text(0, 100, 200, "^1A^2A", MOX23_ALIGN_LEFT);
  expect_pixel(101, 205, 255, 0, 0);
  expect_pixel(117, 205, 0, 255, 0);
  GLfloat color[4];
  glGetFloatv(GL_CURRENT_COLOR, color);
  EXPECT_FLOAT_EQ(color[0], 1);
  EXPECT_FLOAT_EQ(color[1], 1);
  EXPECT_FLOAT_EQ(color[2], 1);

  // Right-aligned lines both end at x = 800.
  e->text->draw_text(0, 800, 300, "AA\xA4"
                                  "B",
                     MOX23_ALIGN_RIGHT);
  expect_pixel(769, 305, 255, 255, 255);
  expect_pixel(766, 305, 0, 0, 0);
  expect_pixel(799, 320, 255, 255, 255);
  expect_pixel(790, 320, 0, 0, 0);
  expect_pixel(801, 320, 0, 0, 0);

  // A text ending in "^" draws the glyph "^" (4 units) last.
  e->text->draw_text(0, 100, 400, "A^", MOX23_ALIGN_LEFT);
  expect_pixel(118, 405, 255, 255, 255);
  expect_pixel(121, 405, 0, 0, 0);
}

TEST_F(GlTextTest, UnloadedOrMissingFontsDrawNothing) {
  start("OpenGL_noshader", 800, 600);
  load_test_font();
  EXPECT_EQ(e->text->load_font(1, "fonts/none.dat"), -1);
  EXPECT_EQ(e->text->load_font(16, "fonts/test.dat"), -1);
  EXPECT_EQ(e->text->load_font(-1, "fonts/test.dat"), -1);
  // Font 1 was never loaded, 2 never built, 16 and -1 do not exist.
  ASSERT_EQ(e->text->load_font(2, "fonts/test.dat"), 1);
  for (int font : {1, 2, 16, -1}) e->text->draw_text(font, 0, 0, "AAAAAAAA", 0);
  e->text->build_font(1);  // no sizes: refused with a message, no division by zero
  EXPECT_TRUE(fake::log_contains("font 1"));
  e->text->draw_text(1, 0, 0, "AAAAAAAA", 0);
  e->text->draw_text(0, 0, 0, "AAAA", 3);  // unknown alignment
  e->text->draw_text(0, 0, 0, nullptr, 0);
  for (int x = 0; x < 60; x += 5) expect_pixel(x, 5, 0, 0, 0);
  EXPECT_EQ(e->text->text_width(16, "A"), 0);
  EXPECT_EQ(e->text->text_height(-1, "A"), 0);
  // Scaled to the 800 x 600 window: "A" is 16 x 0.78125 = 12.5 pixels.
  EXPECT_FLOAT_EQ(e->text->text_width(0, "A"), 12.5f);
  e->text->draw_text(0, 0, 0, "A", 0);
  expect_pixel(1, 2, 255, 255, 255);
  expect_pixel(14, 2, 0, 0, 0);
}

// A unit quad facing +z, two list triangles, u = x, v = y mapped to 0..1.
mox23_mesh* make_quad_mesh(mox23_render* render) {
  mox23_mesh* mesh = render->create_mesh();
  mesh->init(6, MOX23_TRIANGLE_LIST);
  const float corners[6][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, -1}, {1, 1}, {-1, 1}};
  for (int i = 0; i < 6; ++i) {
    const float x = corners[i][0], y = corners[i][1];
    mesh->set_vertex(i, (x + 1) / 2, (y + 1) / 2, 0, 0, 1, x, y, 0);
  }
  mesh->set_vertex(6, 0, 0, 0, 0, 0, 9, 9, 9);  // outside the mesh: ignored
  mesh->set_vertex(-1, 0, 0, 0, 0, 0, 9, 9, 9);
  render->upload_mesh(mesh);
  return mesh;
}

// One 4 x 4 DXT1 block of a single colour (RGB565).
std::string dxt1_block(uint16_t color) {
  std::string b;
  for (int i = 0; i < 2; ++i) b += char(color & 0xFF), b += char(color >> 8);
  b.append(4, '\0');
  return b;
}

class GlMeshTest : public GlEngineTest {
 protected:
  void draw_slot_mesh(int slot) {
    e->render->set_camera(0, 0, 5, 0, 0, 0, 0, 1, 0);
    mox23_mesh* mesh = make_quad_mesh(e->render);
    e->texture->begin_shader(slot);
    e->render->draw_mesh(mesh);
    e->texture->end_shader(slot);
    mesh->destroy();
    delete mesh;
  }
};

TEST_F(GlMeshTest, TexturedMeshFromTga) {
  start("OpenGL_noshader", 1024, 768);
  write_file("textures/red.tga", make_tga(4, 4, std::vector<uint32_t>(16, kRed), 24));
  const int slot = e->texture->find_free_shader();
  ASSERT_EQ(slot, 0);
  e->texture->alloc_shader(slot, "red");
  e->texture->load_shader_texture(slot, "textures\\RED.tga", 0, 't');
  e->texture->load_shader_texture(slot, "textures/missing.tga", 1, 't');  // normal maps: never
  EXPECT_FALSE(fake::log_contains("missing"));
  draw_slot_mesh(slot);
  expect_pixel(512, 384, 255, 0, 0);
  expect_pixel(5, 5, 0, 0, 0);
  EXPECT_EQ(e->texture->find_shader("RED"), slot);
  EXPECT_STREQ(e->texture->get_shader_name(slot), "red");
  EXPECT_EQ(e->texture->load_shader_program(slot, "nothing.vs", 1), 0);
  EXPECT_STREQ(e->shader->get_error(), "NoShader mode is active (OpenGL)");
  e->texture->load_texture(&e->texture->shader_slots[slot].textures[0], "textures/none.tga", 0, 't');
  EXPECT_TRUE(fake::log_contains("^1Error:^7 TGA file is missing or bad: textures/none.tga"));
  e->texture->free_shader(slot);
  EXPECT_EQ(e->texture->find_shader("red"), -1);
}

TEST_F(GlMeshTest, TexturedMeshFromDxt1) {
  start("OpenGL_noshader", 1024, 768, /*use_compressed=*/1);
  e->texture->min_filter_mode = 2;  // mipmapped: the missing second level must not matter
  std::string dds = make_dds(8, 8, 2, "DXT1", 0);
  for (int i = 0; i < 4; ++i) dds += dxt1_block(0x07E0);  // level 0 only: pure green
  write_file("textures/green.dds", dds);
  e->texture->alloc_shader(3, "green");
  e->texture->load_shader_texture(3, "textures/green.dds", 0, 'd');
  draw_slot_mesh(3);
  expect_pixel(512, 384, 0, 255, 0);

  write_file("textures/dxt2.dds", make_dds(8, 8, 1, "DXT2", 64));
  e->texture->load_texture(&e->texture->shader_slots[3].textures[0], "textures/dxt2.dds", 0, 'd');
  EXPECT_TRUE(fake::log_contains("^1Error:^7 DDS file is missing or bad: textures/dxt2.dds"));
  // Other type letters load nothing.
  fake::log_lines().clear();
  e->texture->load_texture(&e->texture->shader_slots[3].textures[0], "textures/green.dds", 0, 'x');
  EXPECT_TRUE(fake::log_lines().empty());
}

const char* kVertexProgram =
    "void main(float4 pos : POSITION, float2 uv : TEXCOORD0, uniform float4x4 MVPM,\n"
    "          out float4 opos : POSITION, out float2 ouv : TEXCOORD0) {\n"
    "  opos = mul(MVPM, pos);\n"
    "  ouv = uv;\n"
    "}\n";
const char* kFragmentProgram =
    "float4 main(float2 uv : TEXCOORD0, uniform sampler2D Texture1, uniform float4 options,\n"
    "            uniform float4x4 material) : COLOR {\n"
    "  return tex2D(Texture1, uv) * options * material[1];\n"
    "}\n";

TEST_F(GlMeshTest, CgShaderSlotColoursTheMesh) {
  start("OpenGL", 1024, 768);
  write_file("shaders/test.vs", kVertexProgram);
  write_file("shaders/test.fs", kFragmentProgram);
  write_file("shaders/broken.fs", "float4 main( : COLOR { return }\n");
  write_file("textures/white.tga", make_tga(4, 4, std::vector<uint32_t>(16, kWhite)));
  mox23_texture* t = e->texture;
  t->alloc_shader(5, "test");
  t->load_shader_texture(5, "textures/white.tga", 0, 't');
  EXPECT_EQ(t->load_shader_program(5, "shaders/test.fs", 2), -1);
  EXPECT_EQ(t->load_shader_program(5, "shaders/none.fs", 0), -4);
  EXPECT_EQ(t->load_shader_program(5, "shaders/broken.fs", 0), -3);
  EXPECT_STRNE(e->shader->get_error(), "");
  ASSERT_EQ(t->load_shader_program(5, "shaders/test.fs", 0), 0);
  ASSERT_EQ(t->load_shader_program(5, "SHADERS\\test.vs", 1), 0);
  EXPECT_EQ(t->bind_shader_params(5), 0);

  e->shader->options[0] = 0, e->shader->options[1] = 0, e->shader->options[2] = 1;
  e->shader->options[3] = 1;
  draw_slot_mesh(5);
  expect_pixel(512, 384, 0, 0, 255);
  expect_pixel(5, 5, 0, 0, 0);

  // The material's diffuse row is handed over; null brings the default back.
  const material_colors red_diffuse = {{0, 0, 0, 1}, {1, 0, 0, 1}, {0, 0, 0, 0}, 0, {0, 0, 0}};
  e->shader->options[0] = e->shader->options[1] = 1, e->shader->options[2] = 0;
  e->shader->set_material(&red_diffuse);
  e->render->clear_color();
  draw_slot_mesh(5);
  expect_pixel(512, 384, 255, 0, 0);
  e->shader->set_material(nullptr);
  e->render->clear_color();
  draw_slot_mesh(5);
  expect_pixel(512, 384, 255, 255, 0);

  // The object's transform moves the mesh: shifted right by one unit, the
  // centre column is uncovered on the left.
  e->render->clear_color();
  e->render->translate(1.5f, 0, 0);
  draw_slot_mesh(5);
  e->render->reset_state();
  expect_pixel(400, 384, 0, 0, 0);
  expect_pixel(700, 384, 255, 255, 0);

  // Slot indices outside 0 to 511 are ignored.
  t->alloc_shader(512, "x");
  t->begin_shader(-1);
  t->end_shader(600);
  t->free_shader(-5);
  EXPECT_EQ(t->load_shader_program(-1, "shaders/test.fs", 0), -1);
  EXPECT_STREQ(t->get_shader_name(1000), "");
  t->free_all_shaders();
  EXPECT_EQ(t->find_shader("test"), -1);
  EXPECT_EQ(t->find_free_shader(), 0);
}

}  // namespace
