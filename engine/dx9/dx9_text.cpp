/*
 * Draws bitmap-font strings in window pixels. build_font writes one quad per character code into
 * the font's memory and a vertex buffer. draw_text switches to the 2-D projection with blending
 * and point sampling, then walks the text and copies each glyph's quad into the batch at its pen
 * position. The batch is flushed whenever the colour or the line changes. Palette colours are
 * stored in 0–255 units and reach the device as the texture factor.
 */
#include "engine/dx9/dx9_text.h"

#include <cstring>
#include <new>

#include "engine/dx9/dx9_sprite.h"
#include "engine/dx9/dx9_texture.h"
#include "engine/dx9/dx9_util.h"
#include "engine/text_layout.h"

namespace {

// 256 character codes times 4 vertices per quad.
constexpr int32_t kGlyphVertices = 1024;
constexpr int32_t kGlyphStride = dx9_glyph_batch::kVertexFloats * sizeof(float);

}  // namespace

void dx9_text::init() {
  make_font_table();
  for (int32_t i = 0; i < MOX23_PALETTE_SIZE; ++i)
    for (int32_t c = 0; c < 3; ++c) palette[i][c] = kDefaultPalette[i][c] * 255.0f;
  make_2d_matrices(*engine->window, ortho, view);
}

void dx9_text::set_palette(float r, float g, float b, int32_t index) {
  if (index < 0 || index >= MOX23_PALETTE_SIZE) return;
  palette[index][0] = r * 255.0f, palette[index][1] = g * 255.0f, palette[index][2] = b * 255.0f;
}

void dx9_text::use_color(int32_t index) {
  IDirect3DDevice9* d = device_of(engine);
  if (!d || index < 0 || index >= MOX23_PALETTE_SIZE) return;
  // Truncation drops the fraction and the mask keeps the low eight bits. For example, 0.5 stored
  // as 127.5 becomes 0x7F.
  auto byte = [](float v) { return DWORD(int32_t(v)) & 0xFF; };
  d->SetRenderState(D3DRS_TEXTUREFACTOR, 0xFF000000 | byte(palette[index][0]) << 16 |
                                             byte(palette[index][1]) << 8 | byte(palette[index][2]));
  d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
  d->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
  d->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_TFACTOR);
}

void dx9_text::build_font(int32_t font) {
  font_record* f = font_at(font);
  IDirect3DDevice9* d = device_of(engine);
  // Each call frees and rewrites the font's vertices, so a rebuilt font replaces the old quads and
  // buffer.
  if (!f || !d || !prepare_font(font)) return;
  delete[] f->vertices;
  f->vertices = new (std::nothrow) float[kGlyphVertices * dx9_glyph_batch::kVertexFloats];
  if (!f->vertices) return;
  for (int32_t c = 0; c < 256; ++c) {
    const glyph_cell g = cell_of(*f, c);
    // Grid row 0 is the image's top, where Direct3D's v is 0; the small
    // inset keeps point sampling off the row above.
    const float vtop = g.row_top + 0.002f, vbottom = g.row_bottom + 0.002f;
    const float w = g.width, h = g.height;
    // Each quad has its top-left corner at the origin and reaches w right and h down, at z 10. Its
    // corners are in the same strip order as the sprite quads.
    const float quad[dx9_glyph_batch::kQuadFloats] = {
        0, 0, 10, g.umin, vtop, 0, -h, 10, g.umin, vbottom,
        w, 0, 10, g.umax, vtop, w, -h, 10, g.umax, vbottom};
    std::memcpy(f->vertices + c * dx9_glyph_batch::kQuadFloats, quad, sizeof quad);
  }
  f->vertex_stride = kGlyphStride;
  f->vertex_format = D3DFVF_XYZ | D3DFVF_TEX1;
  f->vertex_count = kGlyphVertices;
  upload_vertices(d, f->vertex_buffer, f->locked_data, f->vertices,
                  UINT(kGlyphVertices * kGlyphStride), DWORD(f->vertex_format));
}

void dx9_text::draw_text(int32_t font, float x, float y, const char* text, int32_t alignment) {
  const font_record* f = font_at(font);
  IDirect3DDevice9* d = device_of(engine);
  float factor = 0;
  // Nothing is drawn for an unknown font, a font never built, null text or an alignment with no
  // factor.
  if (!f || !d || !f->vertices || !text || !alignment_factor(alignment, &factor)) return;
  auto* texture = static_cast<dx9_texture_base*>(engine->texture);
  const float window_height = float(engine->window->height);
  const float sx = engine->sprite->scale_x, sy = engine->sprite->scale_y;
  // The pen position and line height are in screen pixels, scaled by the sprite's factors.
  const float px = x * sx, py = y * sy, line_height = f->height * sy;

  // Point filtering keeps the glyph texels sharp. These filters are still in place after the draw.
  d->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_POINT);
  d->SetSamplerState(0, D3DSAMP_MIPFILTER, D3DTEXF_POINT);
  d->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
  enter_2d(d, ortho, view, saved_projection, saved_view);
  overlay_blend_on(d);
  engine->render->set_culling(0);
  texture->bind_texture(f->texture_id);
  D3DXMATRIX r;
  D3DXMatrixRotationYawPitchRoll(&r, 0, 0, 0);
  rotation = from_d3dx(r);
  d->SetFVF(DWORD(f->vertex_format));
  // Palette entry 7 is the starting colour, and it is set again when the draw ends.
  use_color(7);

  // Each glyph's top-left corner stands at the pen. A line's glyphs are moved
  // along the line in their vertices and down to the line by the world
  // matrix, so that their corners come out where a matrix per glyph put
  // them; a run of one colour goes out in one draw.
  auto start_line = [&](float yo) {
    D3DXMATRIX t, w;
    // For example, with a window 600 high, py 20 and a second line at yo 16, the line's top lands
    // at y 564.
    D3DXMatrixTranslation(&t, 0, window_height - (py + yo), 0);
    D3DXMatrixMultiply(&w, &r, &t);
    d->SetTransform(D3DTS_WORLD, &w);
    translation = from_d3dx(t), world = from_d3dx(w);
  };
  // The start of each line is its width times the alignment factor. A factor of 0 starts the line
  // at the pen.
  float xo = factor * line_width(*f, text, 0, sx), yo = 0;
  start_line(yo);
  walk_text(text, [&](const text_event& e) {
    switch (e.kind) {
      case text_event::kGlyph:
        // Each glyph's quad is copied with its x shifted to the pen, so a line of one colour needs
        // only the one world matrix.
        glyphs.add(d, f->vertices + e.glyph * dx9_glyph_batch::kQuadFloats, px + xo);
        xo += glyph_advance(*f, e.glyph, sx);
        break;
      case text_event::kColor:
        glyphs.flush(d);
        use_color(e.palette_index);
        break;
      case text_event::kLineBreak:
        glyphs.flush(d);
        yo += line_height;
        start_line(yo);
        xo = factor * line_width(*f, text, e.next_line, sx);
        break;
    }
  });
  // This sends the last run, which no colour change or line break flushed.
  glyphs.flush(d);

  overlay_blend_off(d);
  texture->unbind_texture();
  engine->render->set_culling(1);
  leave_2d(d, saved_projection, saved_view);
  use_color(7);
}
