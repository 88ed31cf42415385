#pragma once
// Mesh of both Direct3D back-ends: 36-byte vertices (position, normal, a
// colour that carries the packed tangent, texture coordinates) uploaded into a
// managed vertex buffer.
#include <d3d9.h>

#include "engine/mox23.h"

struct dx9_vertex {
  float x, y, z;
  float nx, ny, nz;
  uint8_t color[4];  // tangent x, y, z and handedness as bytes
  float u, v;
};
static_assert(sizeof(dx9_vertex) == 36);

constexpr int32_t kDx9MeshFormat = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE | D3DFVF_TEX1;

class dx9_mesh : public mox23_mesh {
 public:
  void init(int32_t count, int32_t type) override;
  void set_vertex(int32_t index, float u, float v, float nx, float ny, float nz, float x, float y,
                  float z) override;
  void destroy() override;
  ~dx9_mesh() override { destroy(); }

  dx9_vertex* vertex_data() const { return static_cast<dx9_vertex*>(vertices); }

  com_ptr<IDirect3DVertexBuffer9> vertex_buffer;
  void* locked_data = nullptr;
};
