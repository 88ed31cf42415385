#pragma once
// Screen quads of both Direct3D back-ends, drawn with an orthographic
// projection over the window's pixels (origin bottom left) built once.
#include <d3d9.h>

#include "engine/mox23.h"

class dx9_quad : public mox23_quad {
 public:
  void set(float x, float y, float w, float h, float screen_height, float sx, float sy, float umin,
           float umax, float vmin, float vmax) override;
  void destroy() override;
  ~dx9_quad() override { destroy(); }

  int32_t vertex_stride = 20;
  int32_t vertex_format = D3DFVF_XYZ | D3DFVF_TEX1;
  int32_t vertex_count = 4;
  float* vertices = nullptr;  // x, y, z, u, v per vertex
  com_ptr<IDirect3DVertexBuffer9> vertex_buffer;
  void* locked_data = nullptr;
};

class dx9_sprite : public mox23_sprite {
 public:
  void init() override;
  void draw_cursor(const uint32_t* ids, int32_t index, int32_t size) override;
  void draw_centered(const uint32_t* ids, int32_t index, int32_t size) override;
  mox23_quad* create_quad() override;
  void upload_quad(mox23_quad* quad) override;
  void draw_quad(mox23_quad* quad, const uint32_t* ids, int32_t index) override;
  int32_t reserved(int32_t, int32_t) override { return -1; }

 private:
  // Stage 0's addressing, filters and anisotropy for a screen image.
  void set_sampler();
  // The quad drawn with the 2-D projection at an offset in pixels, showing
  // its texture's own colour.
  void draw_at(dx9_quad* quad, uint32_t texture_id, float dx, float dy);
  // A cached pixel quad of the given side, rebuilt when the side changes.
  void rebuild(mox23_quad*& quad, int32_t& cached, int32_t size, float x, float y, float h);
};

// The 2-D layer's projection and view: pixels of the window, origin at the
// bottom left. Used by the sprite and text interfaces.
void make_2d_matrices(const mox23_window& window, mox23_matrix& ortho, mox23_matrix& view);
