// Text goes out in batches: under Direct3D a line and a colour run at a
// time, under OpenGL a whole text in one draw. The frame must show what
// drawing each glyph on its own showed: under Direct3D every glyph from its
// own place in the font's vertex buffer, moved there by its own world matrix;
// under OpenGL every glyph from its own display list, each moving the origin
// on by its advance. Compared pixel for pixel over the whole window, at a
// window the virtual screen maps to whole pixels and at one it maps to
// fractions of pixels.
#include <d3dx9.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "backend_fixture.h"
#include "engine/dx9/dx9_text.h"
#include "engine/dx9/dx9_texture.h"
#include "engine/dx9/dx9_util.h"
#include "engine/gl/gl_2d.h"
#include "engine/gl/gl_text.h"
#include "engine/text_layout.h"

namespace {

// A glyph image whose texels differ from their neighbours in colour and in
// alpha (clear, three partial levels, opaque), so a glyph sampled one texel
// off, or blended differently, changes pixels.
std::string patterned_glyph_image() {
  std::vector<uint32_t> pixels(256 * 256);
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x) {
      const uint32_t r = uint32_t(x * 37 + y * 11) & 0xFF, g = uint32_t(x * 5 + y * 91) & 0xFF,
                     b = uint32_t(x * 59 + y * 3) & 0xFF, a = uint32_t((x * 7 + y * 3) % 4) * 85;
      pixels[size_t(y) * 256 + size_t(x)] = r << 24 | g << 16 | b << 8 | a;
    }
  return make_tga(256, 256, pixels);
}

// Glyph spans of many widths and places; "." and "," are narrow, so that a
// line of hundreds of them stays on the screen.
std::string patterned_font_file() {
  return font_description("fonts\\pattern.tga", [](int c, int* left, int* right) {
    *left = (c * 5) % 11;
    *right = c == '.' ? *left + 2 : c == ',' ? *left + 3 : *left + 2 + (c * 3) % 13;
  });
}

struct text_case {
  float x, y;
  std::string text;
  int32_t alignment;
};

// Coloured words and lines of each alignment, and a line of 300 glyphs of one
// colour: more than one batch holds.
std::vector<text_case> text_cases() {
  std::string dots = "^2..";
  for (int i = 0; i < 150; ++i) dots += ".,";
  return {
      {512, 40, "^3Gold ^7and^5 cyan\xA4" "Second line, ^1red^" , MOX23_ALIGN_CENTER},
      {20, 120, "Left {[|]} ~ 0123456789 ^^9\xA4\xA4" "after an empty line", MOX23_ALIGN_LEFT},
      {1000, 220, "Right-aligned\xA4^6two", MOX23_ALIGN_RIGHT},
      {3, 320, dots, MOX23_ALIGN_LEFT},
  };
}

class TextBatchTest : public EngineTest {
 protected:
  void load_font() {
    write_file("fonts/pattern.tga", patterned_glyph_image());
    write_file("fonts/pattern.dat", patterned_font_file());
    load_font_like_game("fonts/pattern.dat");
    if (d3d()) {
      ASSERT_NE(e->text->fonts[0]->vertex_buffer, nullptr);
    }
  }

  // The whole window, read back.
  std::vector<unsigned char> frame() {
    std::vector<unsigned char> pixels(size_t(e->window->width) * e->window->height * 4);
    glReadPixels(0, 0, GLsizei(e->window->width), GLsizei(e->window->height), GL_RGBA,
                 GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
  }

  // Each glyph drawn on its own, with the states draw_text sets.
  void draw_glyph_by_glyph(const text_case& c) {
    if (d3d()) draw_glyph_by_glyph_d3d(c);
    else draw_glyph_by_glyph_gl(c);
  }

  // OpenGL: 256 display lists, each one glyph's quad followed by a move of
  // the origin by its advance, made at the sprite scale of the font's build.
  GLuint glyph_lists() {
    if (lists_ != 0) return lists_;
    const font_record& f = *e->text->fonts[0];
    const float sx = e->sprite->scale_x, sy = e->sprite->scale_y;
    const float size = float(f.texture_size);
    lists_ = glGenLists(256);
    for (int c = 0; c < 256; ++c) {
      const int row = c / 16;
      const float left = f.scale * f.glyphs[c][0], right = f.scale * f.glyphs[c][1];
      const float umin = left / size, umax = right / size;
      const float ttop = 1.0f - float(row) * float(f.height) / size;
      const float tbottom = 1.0f - float(row + 1) * float(f.height) / size;
      const float w = (right - left) * sx, h = f.height * sy;
      glNewList(lists_ + GLuint(c), GL_COMPILE);
      glBegin(GL_QUADS);
      glTexCoord2f(umin, tbottom);
      glVertex2f(0, 0);
      glTexCoord2f(umax, tbottom);
      glVertex2f(w, 0);
      glTexCoord2f(umax, ttop);
      glVertex2f(w, h);
      glTexCoord2f(umin, ttop);
      glVertex2f(0, h);
      glEnd();
      glTranslatef(w, 0, 0);
      glEndList();
    }
    return lists_;
  }

  void draw_glyph_by_glyph_gl(const text_case& c) {
    mox23_text* t = e->text;
    const font_record& f = *t->fonts[0];
    const float sx = e->sprite->scale_x, sy = e->sprite->scale_y;
    const float px = c.x * sx, py = c.y * sy, window_height = float(e->window->height);
    float factor = 0;
    ASSERT_TRUE(alignment_factor(c.alignment, &factor));
    const GLuint lists = glyph_lists();

    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glAlphaFunc(GL_GREATER, 0);
    glEnable(GL_ALPHA_TEST);
    glDisable(GL_DEPTH_TEST);
    push_pixel_projection(e->window->width, e->window->height);
    e->texture->set_texturing(1);
    glBindTexture(GL_TEXTURE_2D, f.texture_id);
    t->use_color(7);
    int line = 0;
    auto start_line = [&](int start) {
      glLoadIdentity();
      glTranslatef(px + factor * line_width(f, c.text.c_str(), start, sx),
                   window_height - py - float(line + 1) * f.height * sy, 0);
    };
    start_line(0);
    walk_text(c.text.c_str(), [&](const text_event& ev) {
      switch (ev.kind) {
        case text_event::kGlyph: glCallList(lists + ev.glyph); break;
        case text_event::kColor: t->use_color(ev.palette_index); break;
        case text_event::kLineBreak:
          ++line;
          start_line(ev.next_line);
          break;
      }
    });
    e->texture->set_texturing(0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glEnable(GL_DEPTH_TEST);
    pop_pixel_projection();
    glDisable(GL_BLEND);
    glDisable(GL_ALPHA_TEST);
    t->use_color(7);
  }

  void draw_glyph_by_glyph_d3d(const text_case& c) {
    IDirect3DDevice9* d = e->window->device;
    mox23_text* t = e->text;
    const font_record& f = *t->fonts[0];
    const float sx = e->sprite->scale_x, sy = e->sprite->scale_y;
    const float px = c.x * sx, py = c.y * sy, window_height = float(e->window->height);
    float factor = 0;
    ASSERT_TRUE(alignment_factor(c.alignment, &factor));

    for (D3DSAMPLERSTATETYPE s : {D3DSAMP_MINFILTER, D3DSAMP_MIPFILTER, D3DSAMP_MAGFILTER})
      d->SetSamplerState(0, s, D3DTEXF_POINT);
    mox23_matrix saved_projection, saved_view;
    enter_2d(d, t->ortho, t->view, saved_projection, saved_view);
    overlay_blend_on(d);
    e->render->set_culling(0);
    static_cast<dx9_texture_base*>(e->texture)->bind_texture(f.texture_id);
    d->SetFVF(DWORD(f.vertex_format));
    d->SetStreamSource(0, f.vertex_buffer, 0, UINT(f.vertex_stride));
    t->use_color(7);

    float xo = factor * line_width(f, c.text.c_str(), 0, sx), yo = 0;
    walk_text(c.text.c_str(), [&](const text_event& ev) {
      switch (ev.kind) {
        case text_event::kGlyph: {
          D3DXMATRIX world;
          D3DXMatrixTranslation(&world, px + xo, window_height - (py + yo), 0);
          d->SetTransform(D3DTS_WORLD, &world);
          d->DrawPrimitive(D3DPT_TRIANGLESTRIP, UINT(ev.glyph) * 4, 2);
          xo += glyph_advance(f, ev.glyph, sx);
          break;
        }
        case text_event::kColor: t->use_color(ev.palette_index); break;
        case text_event::kLineBreak:
          yo += f.height * sy;
          xo = factor * line_width(f, c.text.c_str(), ev.next_line, sx);
          break;
      }
    });

    overlay_blend_off(d);
    static_cast<dx9_texture_base*>(e->texture)->unbind_texture();
    e->render->set_culling(1);
    leave_2d(d, saved_projection, saved_view);
    t->use_color(7);
  }

  // Draws the cases both ways over a grey background and compares. Under
  // OpenGL the driver rounds a glyph's place by other steps than the display
  // lists' moves, so a glyph edge that falls exactly on a pixel's centre may
  // land on either side of it: where the window maps the virtual screen to
  // fractions of pixels only the pixels along such edges may differ (a row
  // along a long line at most), and where it maps to whole pixels the cases
  // keep every edge off the pixels' centres (no centred line, whose half
  // width may end in half a pixel).
  void expect_same_pixels_as_glyph_by_glyph() {
    const bool whole_pixels = e->window->width == 1024;
    std::vector<text_case> cases = text_cases();
    if (!d3d() && whole_pixels)
      for (text_case& c : cases)
        if (c.alignment == MOX23_ALIGN_CENTER) c.alignment = MOX23_ALIGN_LEFT;

    background(0.25f, 0.25f, 0.25f);
    for (const text_case& c : cases) e->text->draw_text(0, c.x, c.y, c.text.c_str(), c.alignment);
    const std::vector<unsigned char> batched = frame();

    background(0.25f, 0.25f, 0.25f);
    for (const text_case& c : cases) draw_glyph_by_glyph(c);
    const std::vector<unsigned char> reference = frame();

    // The text shows at all: a good share of the window changed.
    size_t drawn = 0, differing = 0, first = 0;
    for (size_t i = 0; i < batched.size(); i += 4) {
      if (reference[i] != 64 || reference[i + 1] != 64 || reference[i + 2] != 64) ++drawn;
      if (std::equal(&batched[i], &batched[i] + 3, &reference[i])) continue;
      if (differing++ == 0) first = i / 4;
    }
    EXPECT_GT(drawn, 5000u);
    if (d3d() || whole_pixels) {
      EXPECT_EQ(differing, 0u) << "first at x " << first % e->window->width << ", y from the bottom "
                               << first / e->window->width;
    } else {
      EXPECT_LT(differing, drawn / 10);
    }
  }

  void same_pixels_at_two_window_sizes() {
    for (auto [width, height] : {std::pair{1024u, 768u}, std::pair{800u, 600u}}) {
      SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
      start(width, height);
      load_font();
      expect_same_pixels_as_glyph_by_glyph();
      stop();
      lists_ = 0;
    }
  }

  GLuint lists_ = 0;
};

TEST_P(TextBatchTest, SamePixelsAsGlyphByGlyph) { same_pixels_at_two_window_sizes(); }

// The batch's vertex buffer lives in the device's own memory: the window
// gives it back before the device, so nothing of it outlives the device, and
// text drawn on a device made again draws as before.
TEST_P(TextBatchTest, TheBatchBufferGoesBeforeTheDevice) {
  start();
  load_font();
  e->text->draw_text(0, 10, 10, "ABC", MOX23_ALIGN_LEFT);
  IDirect3DVertexBuffer9* buffer = static_cast<dx9_text*>(e->text)->glyphs.buffer();
  ASSERT_NE(buffer, nullptr);
  buffer->AddRef();
  e->window->release();
  EXPECT_EQ(static_cast<dx9_text*>(e->text)->glyphs.buffer(), nullptr);
  EXPECT_EQ(buffer->Release(), 0u);  // the test held the last reference
  EXPECT_EQ(e->window->device.get(), nullptr);
  ASSERT_EQ(e->window->init(), 1);
  load_font();
  expect_same_pixels_as_glyph_by_glyph();
}

const backend kDirect3DBackends[] = {kBackends[2], kBackends[3]};
INSTANTIATE_TEST_SUITE_P(Direct3D, TextBatchTest, testing::ValuesIn(kDirect3DBackends),
                         backend_test_name);

// OpenGL: one draw a text, whatever its colours and lines; a text longer than
// a batch takes one more draw per batch it fills.
using GlTextBatchTest = TextBatchTest;

TEST_P(GlTextBatchTest, SamePixelsAsGlyphByGlyph) { same_pixels_at_two_window_sizes(); }

TEST_P(GlTextBatchTest, ATextIsOneDraw) {
  start();
  load_font();
  const gl_text* text = static_cast<gl_text*>(e->text);
  const struct {
    std::string text;
    uint64_t draws;
  } cases[] = {
      {"^3Gold ^7and^5 cyan\xA4" "Second line, ^1red^", 1},
      {"", 0},
      {"^1^2^3", 0},
      {std::string(512, '.'), 1},
      {std::string(513, ','), 2},
      {std::string(1200, '.') + "^2" + std::string(400, ','), 4},
  };
  for (const auto& c : cases) {
    const uint64_t before = text->text_draws();
    e->text->draw_text(0, 3, 100, c.text.c_str(), MOX23_ALIGN_LEFT);
    EXPECT_EQ(text->text_draws() - before, c.draws) << c.text.substr(0, 40);
  }
}

const backend kOpenGLBackends[] = {kBackends[0], kBackends[1]};
INSTANTIATE_TEST_SUITE_P(OpenGL, GlTextBatchTest, testing::ValuesIn(kOpenGLBackends),
                         backend_test_name);

}  // namespace
