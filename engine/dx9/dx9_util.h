#pragma once
// Small helpers the Direct3D back-ends share: the device of an engine and the
// conversion between the engine's matrices and D3DX's.
#include <d3dx9.h>

#include <cstring>

#include "engine/mox23.h"

// The device of the engine's window, or null before the window's init.
inline IDirect3DDevice9* device_of(const mox23_engine* engine) {
  return engine && engine->window ? engine->window->device : nullptr;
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
