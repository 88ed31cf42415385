#include "engine/gl/gl_text.h"

#include <cstring>
#include <new>

#include "engine/gl/gl_2d.h"
#include "engine/text_layout.h"

void gl_text::init() {
  make_font_table();
  std::memcpy(palette, kDefaultPalette, sizeof palette);
}

void gl_text::set_palette(float r, float g, float b, int32_t index) {
  if (index < 0 || index >= MOX23_PALETTE_SIZE) return;
  palette[index][0] = r, palette[index][1] = g, palette[index][2] = b;
}

void gl_text::use_color(int32_t index) {
  if (index < 0 || index >= MOX23_PALETTE_SIZE) return;
  glColor3f(palette[index][0], palette[index][1], palette[index][2]);
}

void gl_text::build_font(int32_t font) {
  font_record* f = font_at(font);
  if (!f || !prepare_font(font)) return;
  if (f->list_base == 0) f->list_base = glGenLists(256);
  if (f->list_base == 0) return;
  engine->texture->set_texturing(1);
  for (int32_t c = 0; c < 256; ++c) {
    const glyph_cell g = cell_of(*f, c);
    // OpenGL's t is 1 at the image's top.
    const float ttop = 1.0f - g.row_top, tbottom = 1.0f - g.row_bottom;
    glNewList(f->list_base + c, GL_COMPILE);
    glBegin(GL_QUADS);
    glTexCoord2f(g.umin, tbottom);
    glVertex2f(0, 0);
    glTexCoord2f(g.umax, tbottom);
    glVertex2f(g.width, 0);
    glTexCoord2f(g.umax, ttop);
    glVertex2f(g.width, g.height);
    glTexCoord2f(g.umin, ttop);
    glVertex2f(0, g.height);
    glEnd();
    glTranslatef(g.width, 0, 0);
    glEndList();
  }
  engine->texture->set_texturing(0);
}

void gl_text::draw_text(int32_t font, float x, float y, const char* text, int32_t alignment) {
  const font_record* f = font_at(font);
  float factor = 0;
  if (!f || f->list_base == 0 || !text || !alignment_factor(alignment, &factor)) return;
  const mox23_window* w = engine->window;
  const float sx = engine->sprite->scale_x, sy = engine->sprite->scale_y;
  const float px = x * sx, py = y * sy, line_height = f->height * sy;

  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glAlphaFunc(GL_GREATER, 0);
  glEnable(GL_ALPHA_TEST);
  glDisable(GL_DEPTH_TEST);
  push_pixel_projection(w->width, w->height);
  engine->texture->set_texturing(1);
  glBindTexture(GL_TEXTURE_2D, gl_texture_name(f->texture_id));
  glListBase(f->list_base);
  use_color(7);

  // Each line starts at px plus its alignment offset, one line lower.
  int32_t line = 0;
  auto start_line = [&](int32_t start) {
    glLoadIdentity();
    glTranslatef(px + factor * line_width(*f, text, start, sx),
                 float(w->height) - py - (line + 1) * line_height, 0);
  };
  start_line(0);
  // Runs of glyphs go out in one call; each list moves the origin on.
  unsigned char run[256];
  int32_t run_length = 0;
  auto flush = [&] {
    if (run_length > 0) glCallLists(run_length, GL_UNSIGNED_BYTE, run);
    run_length = 0;
  };
  walk_text(text, [&](const text_event& e) {
    switch (e.kind) {
      case text_event::kGlyph:
        if (run_length == int32_t(sizeof run)) flush();
        run[run_length++] = e.glyph;
        break;
      case text_event::kColor:
        flush();
        use_color(e.palette_index);
        break;
      case text_event::kLineBreak:
        flush();
        ++line;
        start_line(e.next_line);
        break;
    }
  });
  flush();

  engine->texture->set_texturing(0);
  glBindTexture(GL_TEXTURE_2D, 0);
  glListBase(0);
  glEnable(GL_DEPTH_TEST);
  pop_pixel_projection();
  glDisable(GL_BLEND);
  glDisable(GL_ALPHA_TEST);
  use_color(7);
}
