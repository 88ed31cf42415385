#pragma once
// Small helpers the Direct3D back-ends share: the device of an engine and the
// conversion between the engine's matrices and D3DX's.
#include <d3dx9.h>

#include <cstring>

#include "engine/mox23.h"

// The device of the engine's window, or null before the window's init.
inline IDirect3DDevice9* device_of(const mox23_engine* engine) {
  return engine && engine->window ? engine->window->device.get() : nullptr;
}

inline D3DXMATRIX to_d3dx(const mox23_matrix& m) {
  D3DXMATRIX r;
  std::memcpy(&r._11, m.m, sizeof m.m);
  return r;
}

inline mox23_matrix from_d3dx(const D3DMATRIX& m) {
  mox23_matrix r;
  std::memcpy(r.m, &m._11, sizeof r.m);
  return r;
}

// The fatal text of a Direct3D start-up failure: a box without owner.
int32_t d3d_init_failure(const char* text);

// Replaces `buffer` with a managed, write-only vertex buffer holding the
// bytes. Nothing is made when there are none or the device refuses.
void upload_vertices(IDirect3DDevice9* device, com_ptr<IDirect3DVertexBuffer9>& buffer, void*& locked_data,
                     const void* vertices, UINT bytes, DWORD fvf);

// The 2-D layer's projection and view in place of the device's, which are
// saved, with depth testing and writing off; leave_2d puts everything back.
void enter_2d(IDirect3DDevice9* device, const mox23_matrix& ortho, const mox23_matrix& view,
              mox23_matrix& saved_projection, mox23_matrix& saved_view);
void leave_2d(IDirect3DDevice9* device, const mox23_matrix& saved_projection,
              const mox23_matrix& saved_view);

// Blending of the 2-D layer's images: alpha test passing alpha above 0, and
// source alpha over one minus source alpha. Off again restores the opaque
// blend factors.
void overlay_blend_on(IDirect3DDevice9* device);
void overlay_blend_off(IDirect3DDevice9* device);
