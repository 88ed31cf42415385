#pragma once
// An engine started on a window of the virtual screen the way the game starts
// it, with read-back helpers.
#include <GL/gl.h>
#include <windows.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/mox23.h"
#include "engine/tests/support/engine_start.h"
#include "engine/tests/support/fake_engine.h"
#include "engine_test_util.h"

extern "C" mox23_engine* getEngine23API(const char* name);
extern "C" unsigned int getEngineVersion();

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

// Colours from 0xRRGGBBAA.
constexpr uint32_t kWhite = 0xFFFFFFFF, kRed = 0xFF0000FF, kHalfRed = 0xFF000080;

class GlEngineTest : public game_tree_test {
 protected:
  // Makes the engine the way the game does: fields, window, then each
  // interface's init in the game's order.
  void start(const char* renderer, uint32_t width, uint32_t height, int use_compressed = 0) {
    e = new_engine(renderer);
    ASSERT_NE(e, nullptr);
    e->log = fake::record_log;
    e->texture->use_compressed = use_compressed;
    ASSERT_TRUE(start_like_game(e, width, height, "engine test"));
    e->render->set_culling(1);
    glClearColor(0, 0, 0, 1);
    e->render->clear_color();
    e->render->clear_depth();
  }

  void TearDown() override {
    if (e && e->window->hwnd) {
      wglMakeCurrent(nullptr, nullptr);
      DestroyWindow(e->window->hwnd);
    }
    e = nullptr;
    game_tree_test::TearDown();
  }

  // A texture of one colour (0xRRGGBBAA) from a TGA file.
  uint32_t solid_texture(uint32_t color) {
    write_file("solid.tga", make_tga(4, 4, std::vector<uint32_t>(16, color)));
    uint32_t id = 0;
    e->texture->alloc_textures(&id, 1);
    e->texture->load_texture(&id, "solid.tga", 0, 't');
    return id;
  }

  // Pixel at window pixel (x, y) counted from the top left.
  rgba pixel(int x, int y) {
    unsigned char p[4] = {};
    glReadPixels(x, int(e->window->height) - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
    return {p[0], p[1], p[2], p[3]};
  }

  void expect_pixel(int x, int y, int r, int g, int b, int tol = 3) {
    rgba p = pixel(x, y);
    EXPECT_NEAR(p.r, r, tol) << "at " << x << "," << y;
    EXPECT_NEAR(p.g, g, tol) << "at " << x << "," << y;
    EXPECT_NEAR(p.b, b, tol) << "at " << x << "," << y;
  }

  // A quad in virtual-screen units, drawn with the texture.
  void draw_virtual_quad(float x, float y, float w, float h, uint32_t texture) {
    mox23_quad* quad = e->sprite->create_quad();
    quad->set(x, y, w, h, float(e->window->height), e->sprite->scale_x, e->sprite->scale_y, 0, 1,
              0, 1);
    e->sprite->upload_quad(quad);
    e->texture->set_texturing(1);
    e->sprite->draw_quad(quad, &texture, 0);
    e->texture->set_texturing(0);
    quad->destroy();
    delete quad;
  }

  mox23_engine* e = nullptr;
};
