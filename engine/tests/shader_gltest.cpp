// Shader slots on all four back-ends: bookkeeping, result codes, the
// parameters the Cg programs receive, and freeing, reallocating and
// reloading a slot; read back from the frame buffer.
#include <string>

#include "backend_fixture.h"
#include "engine/program_cache.h"

namespace {

class ShaderTest : public EngineTest {
 protected:
  // Programs alive in the Cg context.
  int programs_in_context() {
    int n = 0;
    for (CGprogram p = cgGetFirstProgram(e->shader->cg_context); p; p = cgGetNextProgram(p)) ++n;
    return n;
  }

  void SetUp() override {
    EngineTest::SetUp();
    write_file("textures/white.tga", make_tga(4, 4, std::vector<uint32_t>(16, kWhite)));
    write_file("textures/green.tga", make_tga(4, 4, std::vector<uint32_t>(16, kGreen)));
  }

  // Starts unlit, as the game draws: Direct3D lights at start.
  void start_unlit() {
    start();
    e->render->set_lighting(0);
  }

  // The square at the origin through the slot; returns the colour at the
  // window's centre.
  rgba draw_centre(int32_t slot) {
    background(0, 0, 0);
    e->render->clear_depth();
    look_down_z();
    mox23_mesh* mesh = square_mesh();
    draw_through(slot, mesh);
    drop(mesh);
    return pixel(512, 384);
  }

  void expect_centre(int32_t slot, uint32_t color, int tol = 3) {
    const rgba p = draw_centre(slot);
    EXPECT_NEAR(p.r, int(color >> 24), tol) << GetParam().name;
    EXPECT_NEAR(p.g, int((color >> 16) & 0xFF), tol) << GetParam().name;
    EXPECT_NEAR(p.b, int((color >> 8) & 0xFF), tol) << GetParam().name;
  }
};

// The Cg back-ends answer with the result codes; the fixed-function ones
// load nothing and answer 0 to every load.
TEST_P(ShaderTest, ProgramLoadResultCodes) {
  start_unlit();
  write_file("shaders/broken.fs", "float4 main( : COLOR { return }\n");
  mox23_texture* t = e->texture;
  t->alloc_shader(5, "codes");
  const int32_t ok = 0, bad = programs() ? -1 : 0, missing = programs() ? -4 : 0,
                broken = programs() ? -3 : 0;
  EXPECT_EQ(t->load_shader_program(5, "shaders/plain.fs", 2), bad);
  EXPECT_EQ(t->load_shader_program(5, "shaders/none.fs", MOX23_FRAGMENT_PROGRAM), missing);
  EXPECT_EQ(t->load_shader_program(5, "shaders/broken.fs", MOX23_FRAGMENT_PROGRAM), broken);
  if (programs()) {
    EXPECT_STRNE(e->shader->get_error(), "");
  }
  // A slot outside 0 to 511 is the same wrong argument on both APIs.
  EXPECT_EQ(t->load_shader_program(-1, "shaders/plain.fs", MOX23_FRAGMENT_PROGRAM), bad);
  EXPECT_EQ(t->load_shader_program(512, "shaders/plain.vs", MOX23_VERTEX_PROGRAM), bad);
  EXPECT_EQ(t->load_shader_program(5, "SHADERS\\plain.fs", MOX23_FRAGMENT_PROGRAM), ok);
  EXPECT_EQ(t->load_shader_program(5, "shaders/plain.vs", MOX23_VERTEX_PROGRAM), ok);
  EXPECT_EQ(t->bind_shader_params(5), 0);
  if (!programs()) {
    EXPECT_STREQ(e->shader->get_error(), d3d() ? "NoShader mode is active (DirectX9)"
                                               : "NoShader mode is active (OpenGL)");
  }
}

// Each program text is compiled once: every slot that loads the same text
// (from any file) shares its program, which lives until the last of them is
// freed, and each draws its own texture through it. A text that does not
// compile is not compiled again, and each failure reports the compiler's own
// listing after the runtime's error.
TEST_P(ShaderTest, ProgramsAreCompiledOncePerTextAndShared) {
  start_unlit();
  write_file("shaders/copy.fs", kPlainFragmentProgram);
  write_file("shaders/bad.fs", "float4 main() : COLOR {\n  return shade;\n}\n");
  write_file("shaders/bad_too.fs", "float4 main() : COLOR {\n  return shade;\n}\n");
  mox23_texture* t = e->texture;
  make_slot(1, "white", "textures/white.tga");
  make_slot(2, "green", "textures/green.tga", 't', "shaders/plain.vs", "shaders/copy.fs");
  if (programs()) {
    EXPECT_EQ(t->shader_slots[1].fragment_program, t->shader_slots[2].fragment_program);
    EXPECT_EQ(t->shader_slots[1].vertex_program, t->shader_slots[2].vertex_program);
    EXPECT_EQ(programs_in_context(), 2);
  }
  expect_centre(1, kWhite);
  expect_centre(2, kGreen);
  t->free_shader(1);
  expect_centre(2, kGreen);
  t->free_shader(2);
  if (programs()) {
    EXPECT_EQ(programs_in_context(), 0);
  }
  make_slot(1, "again", "textures/white.tga");
  expect_centre(1, kWhite);

  t->alloc_shader(3, "bad");
  t->alloc_shader(4, "bad too");
  for (int32_t slot : {3, 4}) {
    SCOPED_TRACE(slot);
    const std::string path = slot == 3 ? "shaders/bad.fs" : "shaders/bad_too.fs";
    EXPECT_EQ(t->load_shader_program(slot, path.c_str(), MOX23_FRAGMENT_PROGRAM), programs() ? -3 : 0);
    if (!programs()) continue;
    const std::string error = e->shader->get_error();
    EXPECT_EQ(error.rfind("The compile returned an error.\nShader: " + path + "\n", 0), 0u) << error;
    EXPECT_NE(error.find("(2) : error C1008: undefined variable \"shade\""), std::string::npos) << error;
    EXPECT_STREQ(e->shader->get_error(), "No error has occurred.");  // told once
  }
}

// The cache hands a text to the compiler once, whether it compiles or not,
// unless it was left uncompiled for a reason not its own; a text is the same
// only with the same included files.
TEST(ProgramCacheTest, EachTextAndKindIsCompiledOnce) {
  program_cache cache;
  int compiles = 0;
  bool busy = false;  // the compiler gives up on every text, and says it is not the text's fault
  const auto compiler_of = [&](const std::string& text) {
    return [&, text](std::string& failure, bool& remember) -> CGprogram {
      ++compiles;
      remember = !busy;
      if (busy || text == "bad") {
        failure = busy ? "not compiled" : "The compile returned an error.\n(1) : error";
        return nullptr;
      }
      return reinterpret_cast<CGprogram>(uintptr_t(0x1000 + compiles));
    };
  };
  const auto key = [](int32_t kind, const std::string& path, const std::string& text, const std::string& header) {
    std::vector<cg_source> sources(1);
    sources[0].path = path;
    sources[0].text = text;
    if (!header.empty()) {
      sources[0].targets = {"shaders/common.h"};
      sources.push_back(cg_source{"shaders/common.h", header, "", {}});
    }
    return program_key(kind, sources);
  };
  std::string failure;
  const std::string good = key(MOX23_FRAGMENT_PROGRAM, "shaders/a.fs", "good", "");
  const CGprogram a = cache.acquire(good, compiler_of("good"), failure);
  EXPECT_EQ(cache.acquire(key(MOX23_FRAGMENT_PROGRAM, "shaders/b.fs", "good", ""), compiler_of("good"), failure), a);
  EXPECT_NE(cache.acquire(key(MOX23_VERTEX_PROGRAM, "shaders/a.fs", "good", ""), compiler_of("good"), failure), a);
  const CGprogram with_header =
      cache.acquire(key(MOX23_FRAGMENT_PROGRAM, "shaders/a.fs", "good", "float4 x;"), compiler_of("good"), failure);
  EXPECT_NE(with_header, a);
  EXPECT_NE(cache.acquire(key(MOX23_FRAGMENT_PROGRAM, "shaders/a.fs", "good", "float4 y;"), compiler_of("good"), failure),
            with_header);
  EXPECT_EQ(cache.live_programs(), 4u);
  EXPECT_EQ(compiles, 4);
  for (int i = 0; i < 3; ++i) {
    failure.clear();
    EXPECT_EQ(cache.acquire(key(MOX23_FRAGMENT_PROGRAM, "shaders/a.fs", "bad", ""), compiler_of("bad"), failure),
              nullptr);
    EXPECT_EQ(failure, "The compile returned an error.\n(1) : error");
  }
  EXPECT_EQ(compiles, 5);
  busy = true;
  for (int i = 0; i < 2; ++i)
    EXPECT_EQ(cache.acquire(key(MOX23_FRAGMENT_PROGRAM, "shaders/a.fs", "later", ""), compiler_of("later"), failure),
              nullptr);
  busy = false;
  EXPECT_NE(cache.acquire(key(MOX23_FRAGMENT_PROGRAM, "shaders/a.fs", "later", ""), compiler_of("later"), failure),
            nullptr);
  EXPECT_EQ(compiles, 8);
}

TEST_P(ShaderTest, SlotsByNameAndIndex) {
  start_unlit();
  mox23_texture* t = e->texture;
  EXPECT_EQ(t->max_shaders(), 512);
  EXPECT_EQ(t->find_free_shader(), 0);
  EXPECT_EQ(t->find_shader("???"), 0);
  t->alloc_shader(0, "Car_Body");
  EXPECT_EQ(t->find_free_shader(), 1);
  EXPECT_EQ(t->find_shader("CAR_BODY"), 0);
  EXPECT_STREQ(t->get_shader_name(0), "Car_Body");
  // The colour map loads; the normal map too, except in the fixed-function
  // OpenGL back-end, which never loads one.
  t->load_shader_texture(0, "textures/green.tga", 0, 't');
  t->load_shader_texture(0, "textures/missing.tga", 1, 't');
  EXPECT_EQ(fake::log_contains("missing.tga"), std::string(GetParam().name) != "OpenGL_noshader");
  // Indices outside 0 to 511 are ignored.
  t->alloc_shader(512, "x");
  t->begin_shader(-1);
  t->end_shader(600);
  t->free_shader(-5);
  t->set_shader_radii(700, 1, 2, 3, 4);
  EXPECT_STREQ(t->get_shader_name(1000), "");
  EXPECT_EQ(t->find_shader("x"), -1);
  t->free_shader(0);
  EXPECT_EQ(t->find_shader("car_body"), -1);
  EXPECT_STREQ(t->get_shader_name(0), "???");
  t->alloc_shader(7, "seven");
  t->free_all_shaders();
  EXPECT_EQ(t->find_shader("seven"), -1);
  EXPECT_EQ(t->find_free_shader(), 0);
  // The interface's init makes every slot free again, on either API.
  t->alloc_shader(0, "zero");
  EXPECT_EQ(t->init(), 1);
  EXPECT_EQ(t->find_shader("zero"), -1);
  EXPECT_EQ(t->find_free_shader(), 0);
}

// A slot freed twice, allocated again and given a new texture and programs
// draws its new texture: nothing of the freed slot is used again.
TEST_P(ShaderTest, FreeReallocateReloadAndFreeTwice) {
  start_unlit();
  make_slot(3, "first", "textures/white.tga");
  expect_centre(3, kWhite);
  e->texture->free_shader(3);
  e->texture->free_shader(3);
  EXPECT_EQ(e->texture->find_free_shader(), 0);
  for (int round = 0; round < 2; ++round) {
    make_slot(3, "again", "textures/green.tga");
    expect_centre(3, kGreen);
    // Reloading the programs of a slot in use replaces them.
    EXPECT_EQ(e->texture->load_shader_program(3, "shaders/plain.vs", MOX23_VERTEX_PROGRAM), 0);
    EXPECT_EQ(e->texture->bind_shader_params(3), 0);
    expect_centre(3, kGreen);
    e->texture->free_shader(3);
  }
  e->texture->free_all_shaders();
  e->texture->free_all_shaders();
  // A freed slot binds no texture; beginning it draws nothing of the old one.
  e->texture->begin_shader(3);
  e->texture->end_shader(3);
}

// What the Cg programs receive: the material's colours (the default when
// none is set), the options, the light, the radii and the eye, whose
// parameter is "in_eyedir" under Direct3D and "in_eye" under OpenGL. The
// fixed-function back-ends draw the slot's texture whatever is set.
TEST_P(ShaderTest, ProgramsReceiveMaterialOptionsLightRadiiAndEye) {
  write_file("shaders/light.vs",
             "void main(float4 pos : POSITION, uniform float4x4 MVPM, uniform float4 in_light,\n"
             "          out float4 opos : POSITION, out float4 ocolor : TEXCOORD1) {\n"
             "  opos = mul(MVPM, pos);\n  ocolor = in_light;\n}\n");
  write_file("shaders/radii.vs",
             "void main(float4 pos : POSITION, uniform float4x4 MVPM, uniform float4 rad_array,\n"
             "          out float4 opos : POSITION, out float4 ocolor : TEXCOORD1) {\n"
             "  opos = mul(MVPM, pos);\n  ocolor = rad_array;\n}\n");
  write_file("shaders/eye.vs",
             "void main(float4 pos : POSITION, uniform float4x4 MVPM, uniform float4 in_eye,\n"
             "          out float4 opos : POSITION, out float4 ocolor : TEXCOORD1) {\n"
             "  opos = mul(MVPM, pos);\n  ocolor = in_eye / 10;\n}\n");
  write_file("shaders/eyedir.vs",
             "void main(float4 pos : POSITION, uniform float4x4 MVPM, uniform float4 in_eyedir,\n"
             "          out float4 opos : POSITION, out float4 ocolor : TEXCOORD1) {\n"
             "  opos = mul(MVPM, pos);\n  ocolor = in_eyedir / 10;\n}\n");
  write_file("shaders/passed.fs",
             "float4 main(float4 color : TEXCOORD1) : COLOR { return float4(color.xyz, 1); }\n");
  write_file("shaders/material.fs",
             "float4 main(float2 uv : TEXCOORD0, uniform sampler2D Texture1, uniform float4 options,\n"
             "            uniform float4x4 material) : COLOR {\n"
             "  return tex2D(Texture1, uv) * options * material[1];\n"
             "}\n");
  start_unlit();
  make_slot(1, "material", "textures/white.tga", 't', "shaders/plain.vs", "shaders/material.fs");
  make_slot(2, "light", "textures/green.tga", 't', "shaders/light.vs", "shaders/passed.fs");
  make_slot(3, "radii", "textures/green.tga", 't', "shaders/radii.vs", "shaders/passed.fs");
  make_slot(4, "eye", "textures/green.tga", 't', "shaders/eye.vs", "shaders/passed.fs");
  make_slot(5, "eyedir", "textures/green.tga", 't', "shaders/eyedir.vs", "shaders/passed.fs");
  const auto expected = [&](uint32_t with_programs, uint32_t without) {
    return programs() ? with_programs : without;
  };

  // Options (0, 0, 1, 1) keep only blue; the material's diffuse row red
  // keeps only red; null brings the default (white) back.
  mox23_shader* sh = e->shader;
  sh->options[0] = 0, sh->options[1] = 0, sh->options[2] = 1, sh->options[3] = 1;
  expect_centre(1, expected(kBlue, kWhite));
  const material_colors red_diffuse = {{0, 0, 0, 1}, {1, 0, 0, 1}, {0, 0, 0, 0}, 0, {0, 0, 0}};
  sh->options[0] = sh->options[1] = 1, sh->options[2] = 0;
  sh->set_material(&red_diffuse);
  expect_centre(1, expected(kRed, kWhite));
  sh->set_material(nullptr);
  expect_centre(1, expected(0xFFFF00FF, kWhite));

  // The light and the radii as the vertex programs receive them.
  sh->light[0] = 1, sh->light[1] = 0.5f, sh->light[2] = 0, sh->light[3] = 1;
  expect_centre(2, expected(0xFF8000FF, kGreen), 4);
  e->texture->set_shader_radii(3, 0, 0.25f, 1, 1);
  expect_centre(3, expected(0x0040FFFF, kGreen), 4);

  // The camera's eye (0, 0, 5) under the API's name, and nothing under the
  // other one.
  const uint32_t eye = 0x000080FF, none = 0x000000FF;
  expect_centre(4, expected(d3d() ? none : eye, kGreen), 4);
  expect_centre(5, expected(d3d() ? eye : none, kGreen), 4);
}

MOX_ON_EVERY_BACKEND(ShaderTest);

}  // namespace
