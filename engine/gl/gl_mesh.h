#pragma once
// Meshes of the OpenGL back-ends, drawn from interleaved client arrays:
// gl_mesh (texture, colour, normal, position; the colour carries the tangent
// frame for the Cg programs) and gl_ns_mesh (texture and position).
#include <new>

#include "engine/mox23.h"

struct gl_vertex {
  float u, v;
  float r, g, b, a;  // tangent x, y, z and handedness mapped to 0..1
  float nx, ny, nz;
  float x, y, z;
};
static_assert(sizeof(gl_vertex) == 48, "GL_T2F_C4F_N3F_V3F vertex");

struct gl_ns_vertex {
  float u, v;
  float x, y, z;
};
static_assert(sizeof(gl_ns_vertex) == 20, "GL_T2F_V3F vertex");

// Triangles of `count` vertices of the type: count / 3 for a list,
// count - 2 for a strip, never below 0.
int32_t mesh_primitive_count(int32_t count, int32_t type);

template <class Vertex, int32_t Format>
class gl_mesh_of : public mox23_mesh {
 public:
  ~gl_mesh_of() override { destroy(); }

  void init(int32_t count, int32_t type) override {
    destroy();
    if (count < 0) count = 0;
    mesh_type = type;
    vertex_format = Format;
    vertices = new (std::nothrow) Vertex[count > 0 ? count : 1]();
    vertex_count = vertices ? count : 0;
    primitive_count = mesh_primitive_count(count, type);
  }

  void destroy() override {
    delete[] static_cast<Vertex*>(vertices);
    vertices = nullptr;
    vertex_count = 0;
    primitive_count = 0;
  }

  void set_vertex(int32_t index, float u, float v, float nx, float ny, float nz, float x, float y,
                  float z) override;

  Vertex* vertex_array() { return static_cast<Vertex*>(vertices); }
};

using gl_mesh = gl_mesh_of<gl_vertex, 0x2A2C>;     // GL_T2F_C4F_N3F_V3F
using gl_ns_mesh = gl_mesh_of<gl_ns_vertex, 0x2A27>;  // GL_T2F_V3F

// Replaces v by 1 - v in every vertex (textures that come as DDS files).
template <class Vertex>
void flip_texture_v(Vertex* vertices, int32_t count) {
  for (int32_t i = 0; i < count; ++i) vertices[i].v = 1.0f - vertices[i].v;
}
