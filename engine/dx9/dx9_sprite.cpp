/*
 * Builds, uploads and draws textured screen quads in window pixels. init makes the 2-D matrices
 * and two cached quads, one for the cursor and one for a centred image. set fills a quad's four
 * vertices in memory, upload_quad copies them into a vertex buffer, and draw_at switches the
 * device to the 2-D projection, draws the strip and then restores the earlier transforms. The
 * cached quads are rebuilt only when the requested side changes.
 */
#include "engine/dx9/dx9_sprite.h"

#include <cstring>
#include <initializer_list>
#include <new>

#include "engine/dx9/dx9_texture.h"
#include "engine/dx9/dx9_util.h"

// The eye sits at z 100 over the window's centre, and the orthographic volume is as wide and high
// as the window, so x runs from 0 to width and y from 0 to height with y up. For example, an
// 800x600 window is looked at from (400, 300).
void make_2d_matrices(const mox23_window& window, mox23_matrix& ortho, mox23_matrix& view) {
  const float w = float(window.width), h = float(window.height);
  D3DXMATRIX o, v;
  D3DXMatrixOrthoRH(&o, w, h, 0.1f, 100.0f);
  D3DXVECTOR3 eye(w / 2, h / 2, 100.0f), at(w / 2, h / 2, 0.1f), up(0, 1, 0);
  D3DXMatrixLookAtRH(&v, &eye, &at, &up);
  ortho = from_d3dx(o);
  view = from_d3dx(v);
}

void dx9_quad::set(float x, float y, float w, float h, float screen_height, float sx, float sy,
                   float umin, float umax, float vmin, float vmax) {
  destroy();
  vertices = new (std::nothrow) float[20];
  // Allocation failure leaves the quad empty, because destroy already ran. The count stays 0 and
  // vertices stays null, so upload_vertices makes no buffer.
  if (!vertices) return;
  vertex_count = 4;
  const float left = x * sx, right = left + w * sx;
  // Window y grows down from the top, so it is flipped against screen_height. For example, y 0, h
  // 32 and height 600 give top 599.995 and bottom 567.995.
  const float top = screen_height - y * sy - 0.005f, bottom = top - h * sy;
  // The order left-top, left-bottom, right-top, right-bottom gives the two triangles of the strip.
  // Each vertex is x, y, z, u, v.
  const float v[20] = {left,  top,    1.0f, umin, vmin, left,  bottom, 1.0f, umin, vmax,
                       right, top,    1.0f, umax, vmin, right, bottom, 1.0f, umax, vmax};
  std::memcpy(vertices, v, sizeof v);
}

void dx9_quad::destroy() {
  vertex_buffer.reset();
  locked_data = nullptr;
  delete[] vertices;
  vertices = nullptr;
  vertex_count = 0;
}

void dx9_sprite::init() {
  make_2d_matrices(*engine->window, ortho, view);
  cursor_size = centered_size = 1;
  // Each quad starts as a 1x1 quad with a cached side of 1, so the first draw of any other size
  // rebuilds it. A quad that fails to allocate stays null, and rebuild makes it later.
  for (mox23_quad** q : {&cursor_quad, &centered_quad}) {
    *q = create_quad();
    if (!*q) continue;
    (*q)->set(0, 0, 1, 1, float(engine->window->height), 1, 1, 0, 1, 0, 1);
    upload_quad(*q);
  }
}

mox23_quad* dx9_sprite::create_quad() { return new (std::nothrow) dx9_quad; }

void dx9_sprite::upload_quad(mox23_quad* q) {
  auto* quad = static_cast<dx9_quad*>(q);
  if (!quad) return;
  upload_vertices(device_of(engine), quad->vertex_buffer, quad->locked_data, quad->vertices,
                  UINT(quad->vertex_count * quad->vertex_stride), DWORD(quad->vertex_format));
}

void dx9_sprite::draw_at(dx9_quad* quad, uint32_t texture_id, float dx, float dy) {
  IDirect3DDevice9* d = device_of(engine);
  auto* texture = static_cast<dx9_texture_base*>(engine->texture);
  if (!quad || !d || !quad->vertex_buffer) return;
  // The device's projection and view are saved before being replaced. leave_2d puts them back at
  // the end, so the 3-D scene's transforms survive the overlay.
  enter_2d(d, ortho, view, saved_projection, saved_view);
  engine->render->set_culling(0);
  texture->bind_texture(texture_id);
  // The image's own colour, whatever the binding, the lighting or an earlier
  // draw left in the stage.
  d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
  d->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);

  D3DXMATRIX r, t, w;
  // The rotation is the identity, so the world matrix is the pixel offset alone. All three
  // matrices are also stored on the sprite.
  D3DXMatrixRotationYawPitchRoll(&r, 0, 0, 0);
  D3DXMatrixTranslation(&t, dx, dy, 0);
  D3DXMatrixMultiply(&w, &r, &t);
  rotation = from_d3dx(r), translation = from_d3dx(t), world = from_d3dx(w);
  d->SetTransform(D3DTS_WORLD, &w);
  d->SetFVF(DWORD(quad->vertex_format));
  d->SetStreamSource(0, quad->vertex_buffer, 0, UINT(quad->vertex_stride));
  d->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2);

  texture->unbind_texture();
  // Culling is turned on afterwards rather than restored to whatever it was before.
  engine->render->set_culling(1);
  leave_2d(d, saved_projection, saved_view);
}

void dx9_sprite::set_sampler() {
  IDirect3DDevice9* d = device_of(engine);
  mox23_texture* t = engine->texture;
  d->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_WRAP);
  d->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_WRAP);
  // The mip filter takes the min-filter value. Anisotropy is aniso_on times aniso_level, so it is
  // 0 while aniso_on is 0.
  d->SetSamplerState(0, D3DSAMP_MINFILTER, DWORD(t->min_filter(t->min_filter_mode)));
  d->SetSamplerState(0, D3DSAMP_MIPFILTER, DWORD(t->min_filter(t->min_filter_mode)));
  d->SetSamplerState(0, D3DSAMP_MAGFILTER, DWORD(t->mag_filter(t->mag_filter_mode)));
  d->SetSamplerState(0, D3DSAMP_MAXANISOTROPY, DWORD(t->aniso_on * t->aniso_level));
}

void dx9_sprite::draw_quad(mox23_quad* q, const uint32_t* ids, int32_t index) {
  if (!device_of(engine) || !ids || index < 0) return;
  set_sampler();
  draw_at(static_cast<dx9_quad*>(q), ids[index], 0, 0);
}

void dx9_sprite::rebuild(mox23_quad*& quad, int32_t& cached, int32_t size, float x, float y,
                         float h) {
  // With the same side and an existing quad, the cached buffer is kept. Otherwise the old quad is
  // destroyed and deleted, and a new one size wide and h high is uploaded at (x, y).
  if (size == cached && quad) return;
  // The side is recorded even if creation then fails. The next call with the same size still sees
  // a null quad and retries.
  cached = size;
  if (quad) {
    quad->destroy();
    delete quad;
  }
  quad = create_quad();
  if (!quad) return;
  quad->set(x, y, float(size), h, float(engine->window->height), 1, 1, 0, 1, 0, 1);
  upload_quad(quad);
}

void dx9_sprite::draw_cursor(const uint32_t* ids, int32_t index, int32_t size) {
  if (!device_of(engine) || !ids || index < 0) return;
  // The cursor quad is built at the window's top left; its position is applied per draw as an
  // offset.
  rebuild(cursor_quad, cursor_size, size, 0, 0, float(size));
  POINT p = {};
  GetCursorPos(&p);
  // The cursor may be the first image of a frame: it sets up its sampler
  // itself rather than living on what an earlier draw left.
  set_sampler();
  overlay_blend_on(device_of(engine));
  // y is negated because the quad hangs from the top and the 2-D y axis points up. For example, a
  // cursor at (100, 50) moves the quad 100 right and 50 down.
  draw_at(static_cast<dx9_quad*>(cursor_quad), ids[index], float(p.x), float(-p.y));
  overlay_blend_off(device_of(engine));
}

void dx9_sprite::draw_centered(const uint32_t* ids, int32_t index, int32_t size) {
  if (!device_of(engine) || !ids || index < 0) return;
  const mox23_window* w = engine->window;
  // The shift halves the free space. For example, 800x600 with size 256 places the quad at x 272,
  // y 172, 256.1 high.
  rebuild(centered_quad, centered_size, size, float((w->width - uint32_t(size)) >> 1),
          float((w->height - uint32_t(size)) >> 1), float(size) + 0.1f);
  overlay_blend_on(device_of(engine));
  // draw_quad sets the sampler itself, so this path needs no separate set_sampler.
  draw_quad(centered_quad, ids, index);
  overlay_blend_off(device_of(engine));
}
