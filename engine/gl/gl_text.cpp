#include "engine/gl/gl_text.h"

#include <cstring>
#include <new>

#include "engine/font_file.h"
#include "engine/gl/gl_headers.h"
#include "engine/text_layout.h"

font_record* gl_text::font_at(int32_t font) const {
  if (!fonts || font < 0 || font >= MOX23_FONT_COUNT) return nullptr;
  return fonts[font];
}

void gl_text::init() {
  if (!fonts) {
    fonts = new (std::nothrow) font_record*[MOX23_FONT_COUNT]();
    if (fonts)
      for (int32_t i = 0; i < MOX23_FONT_COUNT; ++i) fonts[i] = new (std::nothrow) font_record();
  }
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

int32_t gl_text::load_font(int32_t font, const char* path) {
  font_record* f = font_at(font);
  if (!f) return -1;
  return read_font_file(f, path, engine->texture);
}

void gl_text::load_font_texture(int32_t font, const char* path, char type_letter) {
  font_record* f = font_at(font);
  if (!f) return;
  engine->texture->load_texture(&f->texture_id, path, 0, type_letter);
}

void gl_text::build_font(int32_t font) {
  font_record* f = font_at(font);
  if (!f) return;
  if (f->texture_size <= 0 || f->width_size <= 0 || f->height <= 0) {
    engine->log("^1Error:^7 font %i has no texture_size, width_size or height\n", font);
    return;
  }
  f->scale = float(f->texture_size) / float(f->width_size);
  if (f->list_base == 0) f->list_base = glGenLists(256);
  if (f->list_base == 0) return;
  engine->texture->set_texturing(1);
  const float size = float(f->texture_size);
  const float sx = engine->sprite->scale_x, sy = engine->sprite->scale_y;
  const float h = f->height * sy;
  for (int32_t c = 0; c < 256; ++c) {
    const int32_t row = c / 16;
    const float left = f->scale * f->glyphs[c][0], right = f->scale * f->glyphs[c][1];
    const float umin = left / size, umax = right / size;
    const float w = (right - left) * sx;
    const float ttop = 1.0f - row * f->height / size;
    const float tbottom = 1.0f - (row + 1) * f->height / size;
    glNewList(f->list_base + c, GL_COMPILE);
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
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  glOrtho(0, w->width, 0, w->height, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  engine->texture->set_texturing(1);
  glBindTexture(GL_TEXTURE_2D, f->texture_id);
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
  glEnable(GL_DEPTH_TEST);
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();
  glDisable(GL_BLEND);
  glDisable(GL_ALPHA_TEST);
  use_color(7);
}

float gl_text::text_width(int32_t font, const char* text) {
  const font_record* f = font_at(font);
  if (!f || !text) return 0;
  return text_width_pixels(*f, text, engine->sprite->scale_x);
}

float gl_text::text_height(int32_t font, const char* text) {
  const font_record* f = font_at(font);
  if (!f || !text) return 0;
  return text_height_units(*f, text);
}
