// One frame of 1 000 meshes x 200 triangles and one of 10 000 glyphs, drawn
// through each of the four back-ends and by a minimal program that hands the
// same vertex data to OpenGL with the same state (the floor): the meshes'
// vertices from the buffer objects their upload made, the glyphs from the
// fixed-function back-end's display lists. The Direct3D back-ends draw
// through the layer over OpenGL, so all five share one rasteriser; the
// glyphs sample the same glyph image in all five.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
#include <windows.h>

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "common/bench/bench_setup.h"
#include "common/tests/tga_fixture.h"
#include "engine/gl/gl_2d.h"
#include "engine/gl/gl_mesh.h"
#include "engine/mox23.h"
#include "engine/tests/support/backends.h"
#include "engine/tests/support/engine_start.h"

extern "C" mox23_engine* getEngine23API(const char* name);

namespace {

constexpr int kMeshes = 1000, kTriangles = 200, kLines = 100, kLineLength = 100;
constexpr const char* kFloor = "OpenGL_noshader";  // the floor draws with its meshes and font

constexpr const char* kGlyphImage = "glyphs.tga";

int quiet(const char*, ...) { return 0; }

// A 256 x 256 glyph image: white ink on a clear ground, in strokes a texel
// or two wide, so that the glyphs blend, pass and fail the alpha test as
// letters do.
tga_fixture::Bytes glyph_image() {
  tga_fixture::Bytes image = tga_fixture::header(2, 256, 256, 32);
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x) {
      const bool ink = x % 8 == 1 || x % 8 == 6 || y % 16 == 3 || y % 16 == 8;
      const uint8_t alpha = ink ? 255 : 0;
      image.insert(image.end(), {255, 255, 255, alpha});
    }
  return image;
}

struct bench_engine {
  mox23_engine* e = nullptr;
  std::vector<mox23_mesh*> meshes;
  HDC dc = nullptr;  // the window's device context and the engine's OpenGL context
  HGLRC context = nullptr;
};

std::vector<mox23_mesh*> make_meshes(mox23_render* r) {
  std::vector<mox23_mesh*> meshes;
  for (int m = 0; m < kMeshes; ++m) {
    mox23_mesh* mesh = r->create_mesh();
    mesh->init(3 * kTriangles, MOX23_TRIANGLE_LIST);
    for (int v = 0; v < 3 * kTriangles; ++v)
      mesh->set_vertex(v, 0, 0, 0, 0, 1, float(v % 7) * 0.01f, float(v % 5) * 0.01f, -5.0f);
    r->upload_mesh(mesh);
    meshes.push_back(mesh);
  }
  return meshes;
}

// Starts the renderer's engine the way the game does, with a font of
// 8 x 16-pixel glyphs on the glyph image and the meshes, and makes its
// context the current one (benchmarks may run interleaved, each engine in
// its own window): null when the renderer did not start.
bench_engine* engine(const char* renderer) {
  static std::map<std::string, bench_engine> engines;
  bench_engine& b = engines[renderer];
  if (b.e) {
    if (!wglMakeCurrent(b.dc, b.context)) return nullptr;
  } else {
    mox23_engine* e = getEngine23API(renderer);
    if (!e) return nullptr;
    e->log = quiet;
    if (!start_like_game(e, 1024, 768, "engine bench")) return nullptr;
    // One state for all: Direct3D culls from the start, OpenGL does not.
    e->render->set_lighting(0);
    e->render->set_culling(1);
    font_record* f = e->text->fonts[0];
    f->texture_size = f->width_size = 256;
    f->height = 16;
    for (int c = 0; c < 256; ++c) f->glyphs[c][1] = 8;
    e->texture->alloc_textures(&f->texture_id, 1);
    e->text->load_font_texture(0, kGlyphImage, 't');
    e->text->build_font(0);
    b.meshes = make_meshes(e->render);
    b.dc = GetDC(e->window->hwnd);
    b.context = wglGetCurrentContext();
    b.e = e;
  }
  return &b;
}

bench_engine* engine_or_skip(benchmark::State& state, const char* renderer) {
  bench_engine* b = engine(renderer);
  if (!b) state.SkipWithError("the back-end did not start");
  return b;
}

void finish_frame(mox23_engine* e) {
  glFinish();
  e->render->clear_color();
}

void mesh_frame(benchmark::State& state, const char* renderer) {
  bench_engine* b = engine_or_skip(state, renderer);
  if (!b) return;
  mox23_render* r = b->e->render;
  for (auto _ : state) {
    r->begin_scene();
    for (mox23_mesh* mesh : b->meshes) {
      r->push_state();
      r->translate(0.001f, 0, 0);
      r->draw_mesh(mesh);
      r->pop_state();
    }
    r->end_scene();
    finish_frame(b->e);
  }
}

void mesh_frame_floor(benchmark::State& state) {
  bench_engine* b = engine_or_skip(state, kFloor);
  if (!b) return;
  for (auto _ : state) {
    for (mox23_mesh* mesh : b->meshes) {
      glPushMatrix();
      glTranslatef(0.001f, 0, 0);
      glBindBuffer(GL_ARRAY_BUFFER, static_cast<gl_mesh_base*>(mesh)->buffer);
      glInterleavedArrays(GL_T2F_V3F, 0, nullptr);
      glBindBuffer(GL_ARRAY_BUFFER, 0);
      glDrawArrays(GL_TRIANGLES, 0, mesh->vertex_count);
      glPopMatrix();
    }
    finish_frame(b->e);
  }
}

const std::string& line_text() {
  static const std::string text(kLineLength, 'A');
  return text;
}

// The share of the window's pixels the frame inked, read back before it is
// cleared: five pictures that differ would not compare.
double inked_share(const mox23_window* w) {
  std::vector<unsigned char> pixels(size_t(w->width) * w->height * 4);
  glReadPixels(0, 0, GLsizei(w->width), GLsizei(w->height), GL_RGBA, GL_UNSIGNED_BYTE,
               pixels.data());
  size_t inked = 0;
  for (size_t i = 0; i < pixels.size(); i += 4)
    inked += (pixels[i] | pixels[i + 1] | pixels[i + 2]) != 0;
  return double(inked) / double(pixels.size() / 4);
}

// Times frames of draw(), then draws one more to count what it inks.
template <class Draw>
void glyph_frames(benchmark::State& state, bench_engine* b, Draw draw) {
  for (auto _ : state) {
    draw();
    finish_frame(b->e);
  }
  draw();
  state.counters["inked"] = inked_share(b->e->window);
  finish_frame(b->e);
}

void glyph_frame(benchmark::State& state, const char* renderer) {
  bench_engine* b = engine_or_skip(state, renderer);
  if (!b) return;
  mox23_text* t = b->e->text;
  glyph_frames(state, b, [&] {
    b->e->render->begin_scene();
    for (int line = 0; line < kLines; ++line) t->draw_text(0, 0, float(line * 7), line_text().c_str(), 0);
    b->e->render->end_scene();
  });
}

// The same per-text state and one draw per line, from a line of glyph quads
// laid out before the frames (the engine lays each text out as it draws it).
void glyph_frame_floor(benchmark::State& state) {
  bench_engine* b = engine_or_skip(state, kFloor);
  if (!b) return;
  const font_record* f = b->e->text->fonts[0];
  const mox23_window* w = b->e->window;
  struct vertex {
    float x, y, u, v;
  };
  std::vector<vertex> line;
  const float size = float(f->texture_size), sx = b->e->sprite->scale_x, sy = b->e->sprite->scale_y;
  float pen = 0;
  for (unsigned char c : line_text()) {
    const int row = c / 16;
    const float left = f->scale * f->glyphs[c][0], right = f->scale * f->glyphs[c][1];
    const float umin = left / size, umax = right / size, width = (right - left) * sx, height = f->height * sy;
    const float ttop = 1.0f - float(row) * float(f->height) / size;
    const float tbottom = 1.0f - float(row + 1) * float(f->height) / size;
    line.push_back({pen, 0, umin, tbottom});
    line.push_back({pen + width, 0, umax, tbottom});
    line.push_back({pen + width, height, umax, ttop});
    line.push_back({pen, height, umin, ttop});
    pen += width;
  }
  glyph_frames(state, b, [&] {
    for (int l = 0; l < kLines; ++l) {
      glEnable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      glAlphaFunc(GL_GREATER, 0);
      glEnable(GL_ALPHA_TEST);
      glDisable(GL_DEPTH_TEST);
      push_pixel_projection(w->width, w->height);
      glEnable(GL_TEXTURE_2D);
      glBindTexture(GL_TEXTURE_2D, f->texture_id);
      glTranslatef(0, float(w->height) - l * 7 - 16, 0);
      glEnableClientState(GL_VERTEX_ARRAY);
      glEnableClientState(GL_TEXTURE_COORD_ARRAY);
      glVertexPointer(2, GL_FLOAT, sizeof(vertex), &line[0].x);
      glTexCoordPointer(2, GL_FLOAT, sizeof(vertex), &line[0].u);
      glDrawArrays(GL_QUADS, 0, GLsizei(line.size()));
      glDisableClientState(GL_VERTEX_ARRAY);
      glDisableClientState(GL_TEXTURE_COORD_ARRAY);
      glDisable(GL_TEXTURE_2D);
      glEnable(GL_DEPTH_TEST);
      pop_pixel_projection();
      glDisable(GL_BLEND);
      glDisable(GL_ALPHA_TEST);
    }
  });
}

// What one mesh of 100 000 triangles holds per triangle once uploaded and
// drawn: the heap it took, in the back-end's arrays and the driver's buffer,
// from the allocator's own count (Mesa keeps a buffer's data on the heap).
size_t heap_in_use() {
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
}

void mesh_bytes(benchmark::State& state, const char* renderer) {
  bench_engine* b = engine_or_skip(state, renderer);
  if (!b) return;
  constexpr int kBigTriangles = 100000;
  mox23_render* r = b->e->render;
  double per_triangle = 0;
  for (auto _ : state) {
    malloc_trim(0);
    const size_t before = heap_in_use();
    mox23_mesh* mesh = r->create_mesh();
    mesh->init(3 * kBigTriangles, MOX23_TRIANGLE_LIST);
    for (int v = 0; v < 3 * kBigTriangles; ++v)
      mesh->set_vertex(v, 0, 0, 0, 0, 1, float(v % 7) * 0.01f, float(v % 5) * 0.01f, -5.0f);
    r->upload_mesh(mesh);
    r->begin_scene();
    r->draw_mesh(mesh);
    r->end_scene();
    finish_frame(b->e);
    per_triangle = double(heap_in_use() - before) / kBigTriangles;
    mesh->destroy();
    delete mesh;
  }
  state.counters["bytes_per_triangle"] = per_triangle;
}
BENCHMARK_CAPTURE(mesh_bytes, gl_ns, "OpenGL_noshader")->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(mesh_bytes, gl, "OpenGL")->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(mesh_bytes, dx9_ns, "DirectX9_noshader")->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(mesh_bytes, dx9, "DirectX9")->Unit(benchmark::kMillisecond)->Iterations(1);

// Compare with repetitions interleaved, so that a busy machine weighs on all
// alike: --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true
BENCHMARK(mesh_frame_floor)->Unit(benchmark::kMillisecond);
BENCHMARK(glyph_frame_floor)->Unit(benchmark::kMillisecond);

// Each renderer's frames, named after it (mesh_frame/OpenGL, ...).
void register_backends() {
  for (const backend& b : kBackends) {
    benchmark::RegisterBenchmark((std::string("mesh_frame/") + b.name).c_str(), mesh_frame, b.name)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark((std::string("glyph_frame/") + b.name).c_str(), glyph_frame, b.name)
        ->Unit(benchmark::kMillisecond);
  }
}

}  // namespace

int main(int argc, char** argv) {
  setenv("MOX_NONINTERACTIVE", "1", 1);
  bench_arguments args(argc, argv);
  if (!args) return 1;
  scratch_folder scratch("mox_engine_bench");
  if (!scratch || !tga_fixture::write_file(kGlyphImage, glyph_image())) return 1;
  register_backends();
  return run_benchmarks(args);
}
