// One frame of 1 000 meshes x 200 triangles and one of 10 000 glyphs, drawn
// through the fixed-function OpenGL engine and by a minimal program that
// hands the same vertex data to OpenGL with the same state: the meshes'
// vertices from the buffer objects their upload made.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
#include <windows.h>

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/gl/gl_2d.h"
#include "engine/gl/gl_mesh.h"
#include "engine/mox23.h"
#include "engine/tests/support/engine_start.h"

extern "C" mox23_engine* getEngine23API(const char* name);

namespace {

constexpr int kMeshes = 1000, kTriangles = 200, kLines = 100, kLineLength = 100;

mox23_engine* engine() {
  static mox23_engine* e = [] {
    mox23_engine* e = getEngine23API("OpenGL_noshader");
    start_like_game(e, 1024, 768, "engine bench");
    // A font of 16-unit glyphs on an empty texture.
    font_record* f = e->text->fonts[0];
    f->texture_size = f->width_size = 256;
    f->height = 16;
    for (int c = 0; c < 256; ++c) f->glyphs[c][1] = 8;
    e->texture->alloc_textures(&f->texture_id, 1);
    e->text->build_font(0);
    return e;
  }();
  return e;
}

std::vector<mox23_mesh*> make_meshes() {
  std::vector<mox23_mesh*> meshes;
  for (int m = 0; m < kMeshes; ++m) {
    mox23_mesh* mesh = engine()->render->create_mesh();
    mesh->init(3 * kTriangles, MOX23_TRIANGLE_LIST);
    for (int v = 0; v < 3 * kTriangles; ++v)
      mesh->set_vertex(v, 0, 0, 0, 0, 1, float(v % 7) * 0.01f, float(v % 5) * 0.01f, -5.0f);
    engine()->render->upload_mesh(mesh);
    meshes.push_back(mesh);
  }
  return meshes;
}

void finish_frame() {
  glFinish();
  engine()->render->clear_color();
}

void BM_MeshFrameEngine(benchmark::State& state) {
  static std::vector<mox23_mesh*> meshes = make_meshes();
  mox23_render* r = engine()->render;
  for (auto _ : state) {
    for (mox23_mesh* mesh : meshes) {
      r->push_state();
      r->translate(0.001f, 0, 0);
      r->draw_mesh(mesh);
      r->pop_state();
    }
    finish_frame();
  }
}

void BM_MeshFrameFloor(benchmark::State& state) {
  static std::vector<mox23_mesh*> meshes = make_meshes();
  for (auto _ : state) {
    for (mox23_mesh* mesh : meshes) {
      glPushMatrix();
      glTranslatef(0.001f, 0, 0);
      glBindBuffer(GL_ARRAY_BUFFER, static_cast<gl_mesh_base*>(mesh)->buffer);
      glInterleavedArrays(GL_T2F_V3F, 0, nullptr);
      glBindBuffer(GL_ARRAY_BUFFER, 0);
      glDrawArrays(GL_TRIANGLES, 0, mesh->vertex_count);
      glPopMatrix();
    }
    finish_frame();
  }
}

const std::string& line_text() {
  static const std::string text(kLineLength, 'A');
  return text;
}

void BM_GlyphFrameEngine(benchmark::State& state) {
  mox23_text* t = engine()->text;
  for (auto _ : state) {
    for (int line = 0; line < kLines; ++line) t->draw_text(0, 0, float(line * 7), line_text().c_str(), 0);
    finish_frame();
  }
}

// The same display lists and per-text state, called in one batch per line.
void BM_GlyphFrameFloor(benchmark::State& state) {
  const font_record* f = engine()->text->fonts[0];
  const mox23_window* w = engine()->window;
  for (auto _ : state) {
    for (int line = 0; line < kLines; ++line) {
      glEnable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      glAlphaFunc(GL_GREATER, 0);
      glEnable(GL_ALPHA_TEST);
      glDisable(GL_DEPTH_TEST);
      push_pixel_projection(w->width, w->height);
      glEnable(GL_TEXTURE_2D);
      glBindTexture(GL_TEXTURE_2D, f->texture_id);
      glTranslatef(0, float(w->height) - line * 7 - 16, 0);
      glListBase(f->list_base);
      glCallLists(kLineLength, GL_UNSIGNED_BYTE, line_text().data());
      glDisable(GL_TEXTURE_2D);
      glEnable(GL_DEPTH_TEST);
      pop_pixel_projection();
      glDisable(GL_BLEND);
      glDisable(GL_ALPHA_TEST);
    }
    finish_frame();
  }
}

BENCHMARK(BM_MeshFrameEngine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MeshFrameFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GlyphFrameEngine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GlyphFrameFloor)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
