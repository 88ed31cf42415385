#include "engine/dx9/dx9_text.h"

#include <cstring>
#include <new>

#include "engine/dx9/dx9_sprite.h"
#include "engine/dx9/dx9_texture.h"
#include "engine/dx9/dx9_util.h"
#include "engine/font_file.h"
#include "engine/text_layout.h"

namespace {

constexpr int32_t kGlyphVertices = 1024;
constexpr int32_t kGlyphStride = 20;

}  // namespace

font_record* dx9_text::font_at(int32_t font) const {
  if (!fonts || font < 0 || font >= MOX23_FONT_COUNT) return nullptr;
  return fonts[font];
}

void dx9_text::init() {
  if (!fonts) {
    fonts = new (std::nothrow) font_record*[MOX23_FONT_COUNT]();
    if (fonts)
      for (int32_t i = 0; i < MOX23_FONT_COUNT; ++i) fonts[i] = new (std::nothrow) font_record();
  }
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
  auto byte = [](float v) { return DWORD(int32_t(v)) & 0xFF; };
  d->SetRenderState(D3DRS_TEXTUREFACTOR, 0xFF000000 | byte(palette[index][0]) << 16 |
                                             byte(palette[index][1]) << 8 | byte(palette[index][2]));
  d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
  d->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
  d->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_TFACTOR);
}

int32_t dx9_text::load_font(int32_t font, const char* path) {
  font_record* f = font_at(font);
  if (!f) return -1;
  return read_font_file(f, path, engine->texture);
}

void dx9_text::load_font_texture(int32_t font, const char* path, char type_letter) {
  font_record* f = font_at(font);
  if (!f) return;
  engine->texture->load_texture(&f->texture_id, path, 0, type_letter);
}

void dx9_text::build_font(int32_t font) {
  font_record* f = font_at(font);
  IDirect3DDevice9* d = device_of(engine);
  if (!f || !d) return;
  if (f->texture_size <= 0 || f->width_size <= 0 || f->height <= 0) {
    engine->log("^1Error:^7 font %i has no texture_size, width_size or height\n", font);
    return;
  }
  f->scale = float(f->texture_size) / float(f->width_size);
  const float size = float(f->texture_size);
  const float sx = engine->sprite->scale_x, sy = engine->sprite->scale_y;
  const float h = f->height * sy;
  delete[] f->vertices;
  f->vertices = new (std::nothrow) float[kGlyphVertices * 5];
  if (!f->vertices) return;
  for (int32_t c = 0; c < 256; ++c) {
    const int32_t row = c / 16;
    const float left = f->scale * f->glyphs[c][0], right = f->scale * f->glyphs[c][1];
    const float umin = left / size, umax = right / size;
    const float w = (right - left) * sx;
    // Grid row 0 is the image's top, where Direct3D's v is 0; the small
    // inset keeps point sampling off the row above.
    const float vtop = row * f->height / size + 0.002f;
    const float vbottom = (row + 1) * f->height / size + 0.002f;
    const float quad[20] = {0, 0,  10, umin, vtop, 0, -h, 10, umin, vbottom,
                            w, 0,  10, umax, vtop, w, -h, 10, umax, vbottom};
    std::memcpy(f->vertices + c * 20, quad, sizeof quad);
  }
  f->vertex_stride = kGlyphStride;
  f->vertex_format = D3DFVF_XYZ | D3DFVF_TEX1;
  f->vertex_count = kGlyphVertices;
  if (f->vertex_buffer) f->vertex_buffer->Release();
  f->vertex_buffer = nullptr;
  f->locked_data = nullptr;
  const UINT bytes = UINT(kGlyphVertices * kGlyphStride);
  if (FAILED(d->CreateVertexBuffer(bytes, D3DUSAGE_WRITEONLY, DWORD(f->vertex_format),
                                   D3DPOOL_MANAGED, &f->vertex_buffer, nullptr)))
    return;
  if (SUCCEEDED(f->vertex_buffer->Lock(0, 0, &f->locked_data, 0)) && f->locked_data) {
    std::memcpy(f->locked_data, f->vertices, bytes);
    f->vertex_buffer->Unlock();
  }
  f->locked_data = nullptr;
}

void dx9_text::draw_text(int32_t font, float x, float y, const char* text, int32_t alignment) {
  const font_record* f = font_at(font);
  IDirect3DDevice9* d = device_of(engine);
  float factor = 0;
  if (!f || !d || !f->vertex_buffer || !text || !alignment_factor(alignment, &factor)) return;
  auto* texture = static_cast<dx9_texture_base*>(engine->texture);
  const float window_height = float(engine->window->height);
  const float sx = engine->sprite->scale_x, sy = engine->sprite->scale_y;
  const float px = x * sx, py = y * sy, line_height = f->height * sy;

  d->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_POINT);
  d->SetSamplerState(0, D3DSAMP_MIPFILTER, D3DTEXF_POINT);
  d->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
  D3DMATRIX saved;
  d->GetTransform(D3DTS_PROJECTION, &saved);
  saved_projection = from_d3dx(saved);
  D3DXMATRIX o = to_d3dx(ortho), v = to_d3dx(view);
  d->SetTransform(D3DTS_PROJECTION, &o);
  d->GetTransform(D3DTS_VIEW, &saved);
  saved_view = from_d3dx(saved);
  d->SetTransform(D3DTS_VIEW, &v);
  d->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATER);
  d->SetRenderState(D3DRS_ALPHAREF, 0);
  d->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
  d->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
  d->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  d->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
  d->SetRenderState(D3DRS_ZENABLE, FALSE);
  d->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
  engine->render->set_culling(0);
  texture->bind_texture(f->texture_id);
  D3DXMATRIX r;
  D3DXMatrixRotationYawPitchRoll(&r, 0, 0, 0);
  rotation = from_d3dx(r);
  d->SetFVF(DWORD(f->vertex_format));
  d->SetStreamSource(0, f->vertex_buffer, 0, UINT(f->vertex_stride));
  use_color(7);

  // Each glyph is placed absolutely: its top-left corner at the pen.
  float xo = factor * line_width(*f, text, 0, sx), yo = 0;
  walk_text(text, [&](const text_event& e) {
    switch (e.kind) {
      case text_event::kGlyph: {
        D3DXMATRIX t, w;
        D3DXMatrixTranslation(&t, px + xo, window_height - (py + yo), 0);
        D3DXMatrixMultiply(&w, &r, &t);
        d->SetTransform(D3DTS_WORLD, &w);
        d->DrawPrimitive(D3DPT_TRIANGLESTRIP, UINT(e.glyph) * 4, 2);
        translation = from_d3dx(t), world = from_d3dx(w);
        xo += glyph_advance(*f, e.glyph, sx);
        break;
      }
      case text_event::kColor: use_color(e.palette_index); break;
      case text_event::kLineBreak:
        yo += line_height;
        xo = factor * line_width(*f, text, e.next_line, sx);
        break;
    }
  });

  d->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ONE);
  d->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ZERO);
  d->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
  d->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
  texture->unbind_texture();
  engine->render->set_culling(1);
  d->SetRenderState(D3DRS_ZENABLE, TRUE);
  d->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
  D3DXMATRIX sv = to_d3dx(saved_view), sp = to_d3dx(saved_projection);
  d->SetTransform(D3DTS_VIEW, &sv);
  d->SetTransform(D3DTS_PROJECTION, &sp);
  use_color(7);
}

float dx9_text::text_width(int32_t font, const char* text) {
  const font_record* f = font_at(font);
  if (!f || !text) return 0;
  return text_width_pixels(*f, text, engine->sprite->scale_x);
}

float dx9_text::text_height(int32_t font, const char* text) {
  const font_record* f = font_at(font);
  if (!f || !text) return 0;
  return text_height_units(*f, text);
}
