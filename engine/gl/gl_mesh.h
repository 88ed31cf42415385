#pragma once
// Meshes of the OpenGL back-ends in interleaved arrays: gl_mesh (texture,
// colour, normal, position; the colour carries the tangent frame for the Cg
// programs) and gl_ns_mesh (texture and position). Uploading copies the
// array into a vertex buffer object once, and drawing reads it from there,
// as the Direct3D back-ends read their managed vertex buffers; a mesh drawn
// before its upload draws from the array itself.
#include <new>

#include "common/memory/work_ledger.h"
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

// What both vertex layouts share: the buffer object the upload made.
class gl_mesh_base : public mox23_mesh {
 public:
  // Copies `bytes` of the vertex array into the mesh's buffer object (made
  // on the first upload). Without buffer objects the mesh keeps drawing from
  // its array.
  void upload_buffer(size_t bytes);
  // Deletes the buffer object, if any.
  void release_buffer();
  // Points OpenGL's arrays at the vertices (in the buffer object when there
  // is one, else in `vertices`) and switches on those the draw reads: the
  // texture coordinates and positions always, the colour and normal of the
  // Cg layout only for the programs. Leaves no buffer bound.
  void set_arrays(bool program_inputs) const;

  uint32_t buffer = 0;  // OpenGL buffer object name, 0 before the upload
};

template <class Vertex, int32_t Format>
class gl_mesh_of : public gl_mesh_base {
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
    work_add(work_kind::mesh_vertices_made, static_cast<uint64_t>(vertex_count));
  }

  void destroy() override {
    release_buffer();
    delete[] static_cast<Vertex*>(vertices);
    vertices = nullptr;
    vertex_count = 0;
    primitive_count = 0;
  }

  void set_vertex(int32_t index, float u, float v, float nx, float ny, float nz, float x, float y,
                  float z) override;

  Vertex* vertex_array() { return static_cast<Vertex*>(vertices); }
  void upload() { upload_buffer(sizeof(Vertex) * size_t(vertex_count)); }

  static constexpr int32_t kFormat = Format;
};

using gl_mesh = gl_mesh_of<gl_vertex, 0x2A2C>;     // GL_T2F_C4F_N3F_V3F
using gl_ns_mesh = gl_mesh_of<gl_ns_vertex, 0x2A27>;  // GL_T2F_V3F

// Replaces v by 1 - v in every vertex (textures that come as DDS files).
template <class Vertex>
void flip_texture_v(Vertex* vertices, int32_t count) {
  for (int32_t i = 0; i < count; ++i) vertices[i].v = 1.0f - vertices[i].v;
}
