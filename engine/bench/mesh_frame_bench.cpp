// One frame of 1 000 meshes of 200 triangles each through the engine record,
// each Direct3D back-end against its OpenGL twin ("DirectX9_noshader" and
// "OpenGL_noshader", "DirectX9" and "OpenGL"), in two scenes:
// - plain: the engine benchmark's frame (untextured meshes of tiny triangles,
//   a push, a move, the draw and a pop per mesh), so that the time is the
//   engine's and the layer's work rather than filling pixels;
// - textured: the way the game draws models: bumpy patches over the window,
//   per mesh a push, a move and a turn, its material slot (a texture, and in
//   the Cg back-ends a program pair that transforms and samples it), the
//   draw and a pop.
// Each frame ends with present, as the game's does. On a busy machine,
// compare with repetitions interleaved:
//   --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true
#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "common/bench/bench_setup.h"
#include "engine/mox23.h"
#include "engine/tests/support/backends.h"
#include "engine/tests/support/engine_start.h"

extern "C" mox23_engine* getEngine23API(const char* name);

namespace {

constexpr int kMeshes = 1000;
constexpr int kGrid = 10;  // 10 x 10 cells of two triangles: 200 triangles
constexpr int kSlots = 4;

int quiet(const char*, ...) { return 0; }

// A 64 x 64 checker image as a 32-bit TGA file.
std::string checker_tga(uint8_t shade) {
  std::string f(18, '\0');
  f[2] = 2, f[12] = 64, f[14] = 64, f[16] = 32, f[17] = 8;
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      uint8_t c = ((x / 8 + y / 8) & 1) ? shade : 255;
      f += char(c), f += char(c / 2), f += char(255 - c), f += char(255);
    }
  return f;
}

// A bumpy square patch of kGrid x kGrid cells as a triangle list.
mox23_mesh* make_patch(mox23_render* r, int seed) {
  mox23_mesh* m = r->create_mesh();
  m->init(kGrid * kGrid * 6, MOX23_TRIANGLE_LIST);
  auto height = [seed](int i, int j) { return 0.1f * std::sin(float(i * 3 + j * 5 + seed)); };
  int n = 0;
  for (int j = 0; j < kGrid; ++j)
    for (int i = 0; i < kGrid; ++i) {
      const int corners[6][2] = {{i, j}, {i + 1, j}, {i, j + 1}, {i + 1, j}, {i + 1, j + 1}, {i, j + 1}};
      for (const auto& c : corners) {
        const float u = float(c[0]) / kGrid, v = float(c[1]) / kGrid;
        m->set_vertex(n++, u, v, 0, 0, 1, u - 0.5f, v - 0.5f, height(c[0], c[1]));
      }
    }
  r->upload_mesh(m);
  return m;
}

// The engine benchmark's mesh: 200 tiny triangles out in front.
mox23_mesh* make_plain(mox23_render* r) {
  mox23_mesh* m = r->create_mesh();
  m->init(kGrid * kGrid * 6, MOX23_TRIANGLE_LIST);
  for (int v = 0; v < kGrid * kGrid * 6; ++v)
    m->set_vertex(v, 0, 0, 0, 0, 1, float(v % 7) * 0.01f, float(v % 5) * 0.01f, -5.0f);
  r->upload_mesh(m);
  return m;
}

struct scene {
  mox23_engine* engine = nullptr;
  std::vector<mox23_mesh*> patches, plain;
  HDC dc = nullptr;  // the window's device context and the engine's OpenGL context
  HGLRC context = nullptr;
};

// Starts an engine the way the game does and loads the scene's meshes and
// slots; null engine when it cannot start.
scene start(const char* renderer) {
  scene s;
  mox23_engine* e = getEngine23API(renderer);
  if (!e) return s;
  e->log = quiet;
  e->texture->min_filter_mode = 1, e->texture->mag_filter_mode = 1;
  if (!start_like_game(e, 1024, 768, "mesh frame")) return s;
  e->render->set_culling(1);
  e->render->set_lighting(0);
  for (int slot = 0; slot < kSlots; ++slot) {
    const std::string file = "textures/checker" + std::to_string(slot) + ".tga";
    e->texture->alloc_shader(slot, ("checker" + std::to_string(slot)).c_str());
    e->texture->load_shader_texture(slot, file.c_str(), 0, 't');
    e->texture->load_shader_program(slot, "shaders/plain.fs", MOX23_FRAGMENT_PROGRAM);
    e->texture->load_shader_program(slot, "shaders/plain.vs", MOX23_VERTEX_PROGRAM);
    e->texture->bind_shader_params(slot);
  }
  for (int i = 0; i < kMeshes; ++i) {
    s.patches.push_back(make_patch(e->render, i));
    s.plain.push_back(make_plain(e->render));
  }
  s.dc = GetDC(e->window->hwnd);
  s.context = wglGetCurrentContext();
  s.engine = e;
  return s;
}

// While set, the share of the window a frame covers is read back into it
// before the frame is shown: a scene that drew nothing would measure nothing.
double* g_covered = nullptr;

void finish_frame(mox23_engine* e) {
  e->render->end_scene();
  if (g_covered) {
    const int w = int(e->window->width), h = int(e->window->height);
    std::vector<unsigned char> pixels(size_t(w) * h * 4);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    size_t lit = 0;
    for (size_t i = 0; i < pixels.size(); i += 4) lit += (pixels[i] | pixels[i + 1] | pixels[i + 2]) != 0;
    *g_covered = double(lit) / double(size_t(w) * h);
  }
  e->render->present();
}

void draw_plain_frame(const scene& s) {
  mox23_render* r = s.engine->render;
  r->clear_color();
  r->clear_depth();
  r->begin_scene();
  // Untextured, with the identity view, whatever ran before.
  s.engine->texture->set_texturing(0);
  r->set_camera(0, 0, 0, 0, 0, -1, 0, 1, 0);
  for (mox23_mesh* mesh : s.plain) {
    r->push_state();
    r->translate(0.001f, 0, 0);
    r->draw_mesh(mesh);
    r->pop_state();
  }
  finish_frame(s.engine);
}

void draw_textured_frame(const scene& s) {
  mox23_render* r = s.engine->render;
  mox23_texture* t = s.engine->texture;
  r->clear_color();
  r->clear_depth();
  r->begin_scene();
  r->set_camera(0, 0, 30, 0, 0, 0, 0, 1, 0);
  t->set_texturing(1);
  for (int i = 0; i < kMeshes; ++i) {  // a 40 x 25 block of patches
    r->push_state();
    r->translate(float(i % 40) - 19.5f, float(i / 40) - 12.0f, 0);
    r->rotate(float(i % 7) * 10.0f, 0, 1, 0);
    t->begin_shader(i % kSlots);
    r->draw_mesh(s.patches[size_t(i)]);
    t->end_shader(i % kSlots);
    r->pop_state();
  }
  t->set_texturing(0);
  finish_frame(s.engine);
}

// Each renderer draws in a window of its own; its context is made current
// before its frames, so the benchmarks may run interleaved.
void mesh_frame(benchmark::State& state, const char* renderer, void (*draw)(const scene&)) {
  static std::map<std::string, scene> scenes;
  scene& s = scenes[renderer];
  if (!s.engine) s = start(renderer);
  if (!s.engine || !wglMakeCurrent(s.dc, s.context)) {
    state.SkipWithError("the back-end did not start");
    return;
  }
  for (auto _ : state) draw(s);
  double covered = 0;
  g_covered = &covered;
  draw(s);
  g_covered = nullptr;
  state.counters["covered"] = covered;
  state.counters["triangles"] = double(s.engine->render->get_polygon_count());
  state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

// Each renderer in both scenes, named after it (mesh_frame/DirectX9/plain, ...).
void register_backends() {
  const struct {
    const char* name;
    void (*draw)(const scene&);
  } scenes[] = {{"plain", draw_plain_frame}, {"textured", draw_textured_frame}};
  for (const backend& b : kBackends)
    for (const auto& sc : scenes)
      benchmark::RegisterBenchmark((std::string("mesh_frame/") + b.name + "/" + sc.name).c_str(), mesh_frame,
                                   b.name, sc.draw)
          ->Unit(benchmark::kMillisecond);
}

bool write_file(const std::string& path, const std::string& bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && written;
}

// The scene's texture images and Cg programs, in the working folder.
bool write_scene_files() {
  std::filesystem::create_directories("textures");
  std::filesystem::create_directories("shaders");
  const struct {
    const char* path;
    const char* text;
  } programs[] = {
      {"shaders/plain.vs",
       "void main(float4 pos : POSITION, float2 uv : TEXCOORD0, uniform float4x4 MVPM,\n"
       "          out float4 opos : POSITION, out float2 ouv : TEXCOORD0) {\n"
       "  opos = mul(MVPM, pos);\n  ouv = uv;\n}\n"},
      {"shaders/plain.fs",
       "float4 main(float2 uv : TEXCOORD0, uniform sampler2D Texture1) : COLOR {\n"
       "  return tex2D(Texture1, uv);\n}\n"}};
  for (const auto& program : programs)
    if (!write_file(program.path, program.text)) return false;
  for (int slot = 0; slot < kSlots; ++slot)
    if (!write_file("textures/checker" + std::to_string(slot) + ".tga", checker_tga(uint8_t(slot * 60)))) return false;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  setenv("MOX_NONINTERACTIVE", "1", 1);
  bench_arguments args(argc, argv);
  if (!args) return 1;
  scratch_folder scratch("mox_mesh_frame");
  if (!scratch || !write_scene_files()) return 1;
  register_backends();
  return run_benchmarks(args);
}
