/*
 * Device helpers shared by sprites and text: uploading vertex arrays into managed write-only
 * buffers, switching to and from the 2-D projection, and overlay blending. enter_2d and leave_2d
 * must be paired with the same saved matrices.
 */
#include "engine/dx9/dx9_util.h"

void upload_vertices(IDirect3DDevice9* d, com_ptr<IDirect3DVertexBuffer9>& buffer, void*& locked_data,
                     const void* vertices, UINT bytes, DWORD fvf) {
  // Any earlier buffer is released first, so every failure below leaves the buffer null.
  buffer.reset();
  locked_data = nullptr;
  if (!d || !vertices || bytes == 0) return;
  if (FAILED(d->CreateVertexBuffer(bytes, D3DUSAGE_WRITEONLY, fvf, D3DPOOL_MANAGED, buffer.put(), nullptr))) {
    buffer.detach();  // a failed call leaves nothing to own
    return;
  }
  // Offset 0 and size 0 lock the whole buffer. If the lock fails, the buffer exists but holds no
  // vertices.
  if (SUCCEEDED(buffer->Lock(0, 0, &locked_data, 0)) && locked_data) {
    std::memcpy(locked_data, vertices, bytes);
    buffer->Unlock();
  }
  // The pointer is never kept past the unlock.
  locked_data = nullptr;
}

void enter_2d(IDirect3DDevice9* d, const mox23_matrix& ortho, const mox23_matrix& view,
              mox23_matrix& saved_projection, mox23_matrix& saved_view) {
  D3DMATRIX saved;
  d->GetTransform(D3DTS_PROJECTION, &saved);
  saved_projection = from_d3dx(saved);
  D3DXMATRIX o = to_d3dx(ortho), v = to_d3dx(view);
  d->SetTransform(D3DTS_PROJECTION, &o);
  d->GetTransform(D3DTS_VIEW, &saved);
  saved_view = from_d3dx(saved);
  d->SetTransform(D3DTS_VIEW, &v);
  // 2-D drawing skips both the depth test and depth writes. leave_2d turns both on whatever they
  // were before.
  d->SetRenderState(D3DRS_ZENABLE, FALSE);
  d->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
}

void leave_2d(IDirect3DDevice9* d, const mox23_matrix& saved_projection,
              const mox23_matrix& saved_view) {
  d->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
  d->SetRenderState(D3DRS_ZENABLE, TRUE);
  D3DXMATRIX sv = to_d3dx(saved_view), sp = to_d3dx(saved_projection);
  d->SetTransform(D3DTS_VIEW, &sv);
  d->SetTransform(D3DTS_PROJECTION, &sp);
}

void overlay_blend_on(IDirect3DDevice9* d) {
  // Only texels with alpha above 0 are drawn, blended by their alpha over what lies beneath.
  d->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATER);
  d->SetRenderState(D3DRS_ALPHAREF, 0);
  d->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
  d->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
  d->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  d->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
}

void overlay_blend_off(IDirect3DDevice9* d) {
  // Blending goes back to plain replacement, and the alpha test and blending are both turned off.
  d->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ONE);
  d->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ZERO);
  d->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
  d->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
}
