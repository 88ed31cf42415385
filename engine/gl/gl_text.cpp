/*
 * Draws bitmap-font text for the OpenGL back-ends. build_font lays out a font's 256 glyph cells
 * once. draw_text then walks a text, turns each glyph into four vertices (position, texture
 * coordinate, current palette colour) in batch_, and hands them to flush, which draws them with
 * one glDrawArrays. init must run first so the font table, palette and batch_ capacity exist, and
 * draw_text skips any font build_font has not filled. use_color, set_palette and draw_text's
 * colour codes all share one palette.
 */
#include "engine/gl/gl_text.h"

#include <cstring>

#include "engine/gl/gl_2d.h"
#include "engine/text_layout.h"

void gl_text::init() {
  make_font_table();
  // Any colours given earlier through set_palette are overwritten here.
  std::memcpy(palette, kDefaultPalette, sizeof palette);
  // flush runs once kBatchGlyphs glyphs are held, so batch_ never outgrows this capacity and its
  // push_backs never reallocate.
  batch_.reserve(4 * kBatchGlyphs);
}

void gl_text::set_palette(float r, float g, float b, int32_t index) {
  // An index outside the palette is ignored without error.
  if (index < 0 || index >= MOX23_PALETTE_SIZE) return;
  palette[index][0] = r, palette[index][1] = g, palette[index][2] = b;
}

void gl_text::use_color(int32_t index) {
  if (index < 0 || index >= MOX23_PALETTE_SIZE) return;
  glColor3f(palette[index][0], palette[index][1], palette[index][2]);
}

void gl_text::build_font(int32_t font) {
  // If the font is missing or cannot be prepared, its cells stay as they were, so an unbuilt font
  // stays empty and draw_text skips it.
  if (!font_at(font) || !prepare_font(font)) return;
  std::vector<glyph_cell>& cells = cells_[size_t(font)];
  // One cell per byte value; a rebuild overwrites every cell.
  cells.resize(256);
  for (int32_t c = 0; c < 256; ++c) cells[size_t(c)] = cell_of(*font_at(font), c);
}

void gl_text::flush(size_t glyphs) {
  if (glyphs == 0) return;
  const vertex* v = batch_.data();
  // The three pointers interleave into batch_ with a stride of one vertex, so the draw must happen
  // before batch_ is cleared.
  glVertexPointer(2, GL_FLOAT, sizeof(vertex), &v->x);
  glTexCoordPointer(2, GL_FLOAT, sizeof(vertex), &v->u);
  glColorPointer(3, GL_FLOAT, sizeof(vertex), &v->r);
  // Four vertices per glyph: a full batch of 512 glyphs is 2048 vertices.
  glDrawArrays(GL_QUADS, 0, GLsizei(4 * glyphs));
  ++text_draws_;
  batch_.clear();
}

void gl_text::draw_text(int32_t font, float x, float y, const char* text, int32_t alignment) {
  const font_record* f = font_at(font);
  float factor = 0;
  // Returns without drawing for an unknown or unbuilt font, a null text, or an alignment that
  // alignment_factor rejects.
  if (!f || cells_[size_t(font)].empty() || !text || !alignment_factor(alignment, &factor)) return;
  const std::vector<glyph_cell>& cells = cells_[size_t(font)];
  const mox23_window* w = engine->window;
  const float sx = engine->sprite->scale_x, sy = engine->sprite->scale_y;
  // Positions arrive in virtual-screen units and are scaled to window pixels by the sprite scale.
  const float px = x * sx, py = y * sy, line_height = f->height * sy;

  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glAlphaFunc(GL_GREATER, 0);
  glEnable(GL_ALPHA_TEST);
  glDisable(GL_DEPTH_TEST);
  push_pixel_projection(w->width, w->height);
  engine->texture->set_texturing(1);
  glBindTexture(GL_TEXTURE_2D, gl_texture_name(f->texture_id));
  // The meshes' arrays stay as they were set for the next mesh.
  glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  glEnableClientState(GL_COLOR_ARRAY);
  glDisableClientState(GL_NORMAL_ARRAY);

  // Each line starts at px plus its alignment offset, one line lower; each
  // glyph stands where the last one's advance ended.
  int32_t line = 0;
  float pen_x = 0, base_y = 0;
  // The factor shifts a line by that fraction of its width: a factor of -0.5 on a 200-pixel line
  // starts it 100 pixels left of px.
  auto start_line = [&](int32_t start) {
    pen_x = px + factor * line_width(*f, text, start, sx);
    base_y = float(w->height) - py - float(line + 1) * line_height;
  };
  start_line(0);
  const float* color = palette[7];
  size_t glyphs = 0;
  walk_text(text, [&](const text_event& e) {
    switch (e.kind) {
      case text_event::kGlyph: {
        // Drawing the full batch before adding keeps each draw at most kBatchGlyphs glyphs.
        if (glyphs == kBatchGlyphs) flush(glyphs), glyphs = 0;
        const glyph_cell& g = cells[e.glyph];
        // OpenGL's t is 1 at the image's top.
        const float ttop = 1.0f - g.row_top, tbottom = 1.0f - g.row_bottom;
        const float left = pen_x, right = pen_x + g.width, top = base_y + g.height;
        const float r = color[0], gr = color[1], b = color[2];
        // Corners go bottom-left, bottom-right, top-right, top-left.
        batch_.push_back({left, base_y, g.umin, tbottom, r, gr, b});
        batch_.push_back({right, base_y, g.umax, tbottom, r, gr, b});
        batch_.push_back({right, top, g.umax, ttop, r, gr, b});
        batch_.push_back({left, top, g.umin, ttop, r, gr, b});
        pen_x += g.width;
        ++glyphs;
        break;
      }
      case text_event::kColor:
        // The colour lives in each vertex, so a colour code needs no flush.
        color = palette[e.palette_index];
        break;
      case text_event::kLineBreak:
        ++line;
        // The next line's width is measured from where it starts in the text.
        start_line(e.next_line);
        break;
    }
  });
  // Draws whatever the last partial batch holds.
  flush(glyphs);

  glPopClientAttrib();
  engine->texture->set_texturing(0);
  glBindTexture(GL_TEXTURE_2D, 0);
  glEnable(GL_DEPTH_TEST);
  pop_pixel_projection();
  glDisable(GL_BLEND);
  glDisable(GL_ALPHA_TEST);
  // Leaves the current OpenGL colour at palette entry 7, the colour each text starts in.
  use_color(7);
}
