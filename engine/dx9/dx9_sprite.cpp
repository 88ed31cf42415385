#include "engine/dx9/dx9_sprite.h"

#include <cstring>
#include <initializer_list>
#include <new>

#include "engine/dx9/dx9_texture.h"
#include "engine/dx9/dx9_util.h"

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
  if (!vertices) return;
  vertex_count = 4;
  const float left = x * sx, right = left + w * sx;
  const float top = screen_height - y * sy - 0.005f, bottom = top - h * sy;
  const float v[20] = {left,  top,    1.0f, umin, vmin, left,  bottom, 1.0f, umin, vmax,
                       right, top,    1.0f, umax, vmin, right, bottom, 1.0f, umax, vmax};
  std::memcpy(vertices, v, sizeof v);
}

void dx9_quad::destroy() {
  if (vertex_buffer) vertex_buffer->Release();
  vertex_buffer = nullptr;
  locked_data = nullptr;
  delete[] vertices;
  vertices = nullptr;
  vertex_count = 0;
}

void dx9_sprite::init() {
  make_2d_matrices(*engine->window, ortho, view);
  cursor_size = centered_size = 1;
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
  IDirect3DDevice9* d = device_of(engine);
  if (!quad || !d) return;
  if (quad->vertex_buffer) quad->vertex_buffer->Release();
  quad->vertex_buffer = nullptr;
  quad->locked_data = nullptr;
  if (!quad->vertices || quad->vertex_count <= 0) return;
  const UINT bytes = UINT(quad->vertex_count * quad->vertex_stride);
  if (FAILED(d->CreateVertexBuffer(bytes, D3DUSAGE_WRITEONLY, DWORD(quad->vertex_format),
                                   D3DPOOL_MANAGED, &quad->vertex_buffer, nullptr)))
    return;
  if (SUCCEEDED(quad->vertex_buffer->Lock(0, 0, &quad->locked_data, 0)) && quad->locked_data) {
    std::memcpy(quad->locked_data, quad->vertices, bytes);
    quad->vertex_buffer->Unlock();
  }
  quad->locked_data = nullptr;
}

void dx9_sprite::draw_at(dx9_quad* quad, uint32_t texture_id, float dx, float dy) {
  IDirect3DDevice9* d = device_of(engine);
  auto* texture = static_cast<dx9_texture_base*>(engine->texture);
  if (!quad || !d || !quad->vertex_buffer) return;
  D3DMATRIX saved;
  d->GetTransform(D3DTS_PROJECTION, &saved);
  saved_projection = from_d3dx(saved);
  D3DXMATRIX o = to_d3dx(ortho), v = to_d3dx(view);
  d->SetTransform(D3DTS_PROJECTION, &o);
  d->SetRenderState(D3DRS_ZENABLE, FALSE);
  d->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
  d->GetTransform(D3DTS_VIEW, &saved);
  saved_view = from_d3dx(saved);
  d->SetTransform(D3DTS_VIEW, &v);
  engine->render->set_culling(0);
  texture->bind_texture(texture_id);

  D3DXMATRIX r, t, w;
  D3DXMatrixRotationYawPitchRoll(&r, 0, 0, 0);
  D3DXMatrixTranslation(&t, dx, dy, 0);
  D3DXMatrixMultiply(&w, &r, &t);
  rotation = from_d3dx(r), translation = from_d3dx(t), world = from_d3dx(w);
  d->SetTransform(D3DTS_WORLD, &w);
  d->SetFVF(DWORD(quad->vertex_format));
  d->SetStreamSource(0, quad->vertex_buffer, 0, UINT(quad->vertex_stride));
  d->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2);

  texture->unbind_texture();
  engine->render->set_culling(1);
  d->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
  d->SetRenderState(D3DRS_ZENABLE, TRUE);
  D3DXMATRIX sv = to_d3dx(saved_view), sp = to_d3dx(saved_projection);
  d->SetTransform(D3DTS_VIEW, &sv);
  d->SetTransform(D3DTS_PROJECTION, &sp);
}

void dx9_sprite::draw_quad(mox23_quad* q, const uint32_t* ids, int32_t index) {
  IDirect3DDevice9* d = device_of(engine);
  mox23_texture* t = engine->texture;
  if (!d || !ids || index < 0) return;
  d->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_WRAP);
  d->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_WRAP);
  d->SetSamplerState(0, D3DSAMP_MINFILTER, DWORD(t->min_filter(t->min_filter_mode)));
  d->SetSamplerState(0, D3DSAMP_MIPFILTER, DWORD(t->min_filter(t->min_filter_mode)));
  d->SetSamplerState(0, D3DSAMP_MAGFILTER, DWORD(t->mag_filter(t->mag_filter_mode)));
  d->SetSamplerState(0, D3DSAMP_MAXANISOTROPY, DWORD(t->aniso_on * t->aniso_level));
  d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
  draw_at(static_cast<dx9_quad*>(q), ids[index], 0, 0);
}

void dx9_sprite::rebuild(mox23_quad*& quad, int32_t& cached, int32_t size, float x, float y,
                         float h) {
  if (size == cached && quad) return;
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

void dx9_sprite::blend_on() {
  IDirect3DDevice9* d = device_of(engine);
  d->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATER);
  d->SetRenderState(D3DRS_ALPHAREF, 0);
  d->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
  d->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
  d->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  d->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
}

void dx9_sprite::blend_off() {
  IDirect3DDevice9* d = device_of(engine);
  d->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ONE);
  d->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ZERO);
  d->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
  d->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
}

void dx9_sprite::draw_cursor(const uint32_t* ids, int32_t index, int32_t size) {
  if (!device_of(engine) || !ids || index < 0) return;
  rebuild(cursor_quad, cursor_size, size, 0, 0, float(size));
  POINT p = {};
  GetCursorPos(&p);
  blend_on();
  draw_at(static_cast<dx9_quad*>(cursor_quad), ids[index], float(p.x), float(-p.y));
  blend_off();
}

void dx9_sprite::draw_centered(const uint32_t* ids, int32_t index, int32_t size) {
  if (!device_of(engine) || !ids || index < 0) return;
  const mox23_window* w = engine->window;
  rebuild(centered_quad, centered_size, size, float((w->width - uint32_t(size)) >> 1),
          float((w->height - uint32_t(size)) >> 1), float(size) + 0.1f);
  blend_on();
  draw_quad(centered_quad, ids, index);
  blend_off();
}
