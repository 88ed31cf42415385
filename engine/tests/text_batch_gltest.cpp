// Direct3D text goes out a line and a colour run at a time; the frame must
// show what drawing each glyph on its own showed: every glyph from its own
// place in the font's vertex buffer, moved there by its own world matrix.
// Compared pixel for pixel over the whole window, at a window the virtual
// screen maps to whole pixels and at one it maps to fractions of pixels.
#include <d3dx9.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "backend_fixture.h"
#include "engine/dx9/dx9_text.h"
#include "engine/dx9/dx9_texture.h"
#include "engine/dx9/dx9_util.h"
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
    ASSERT_NE(e->text->fonts[0]->vertex_buffer, nullptr);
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

  // Draws the cases both ways over a grey background and compares.
  void expect_same_pixels_as_glyph_by_glyph() {
    background(0.25f, 0.25f, 0.25f);
    for (const text_case& c : text_cases())
      e->text->draw_text(0, c.x, c.y, c.text.c_str(), c.alignment);
    const std::vector<unsigned char> batched = frame();

    background(0.25f, 0.25f, 0.25f);
    for (const text_case& c : text_cases()) draw_glyph_by_glyph(c);
    const std::vector<unsigned char> reference = frame();

    // The text shows at all: a good share of the window changed.
    size_t drawn = 0, differing = 0, first = 0;
    for (size_t i = 0; i < batched.size(); i += 4) {
      if (reference[i] != 64 || reference[i + 1] != 64 || reference[i + 2] != 64) ++drawn;
      if (std::equal(&batched[i], &batched[i] + 3, &reference[i])) continue;
      if (differing++ == 0) first = i / 4;
    }
    EXPECT_GT(drawn, 5000u);
    EXPECT_EQ(differing, 0u) << "first at x " << first % e->window->width << ", y from the bottom "
                             << first / e->window->width;
  }
};

TEST_P(TextBatchTest, SamePixelsAsGlyphByGlyph) {
  for (auto [width, height] : {std::pair{1024u, 768u}, std::pair{800u, 600u}}) {
    SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
    start(width, height);
    load_font();
    expect_same_pixels_as_glyph_by_glyph();
    stop();
  }
}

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

}  // namespace
