#pragma once
// The screen quad of both OpenGL back-ends: four vertices in window pixels,
// sent at draw time.
#include "engine/mox23.h"

struct gl_quad_vertex {
  float x, y, z, u, v;
};

class gl_quad : public mox23_quad {
 public:
  void set(float x, float y, float w, float h, float screen_height, float sx, float sy, float umin,
           float umax, float vmin, float vmax) override;
  void destroy() override;
  ~gl_quad() override { delete[] vertices; }

  int32_t vertex_count = 0;
  gl_quad_vertex* vertices = nullptr;
};
