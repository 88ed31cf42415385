#include "engine/gl/gl_mesh.h"

int32_t mesh_primitive_count(int32_t count, int32_t type) {
  const int32_t n = type == MOX23_TRIANGLE_STRIP ? count - 2 : count / 3;
  return n > 0 ? n : 0;
}

// An index outside the mesh is ignored.
template <>
void gl_mesh::set_vertex(int32_t index, float u, float v, float nx, float ny, float nz, float x,
                         float y, float z) {
  if (index < 0 || index >= vertex_count) return;
  vertex_array()[index] = gl_vertex{u, v, 0, 0, 0, 0, nx, ny, nz, x, y, z};
}

template <>
void gl_ns_mesh::set_vertex(int32_t index, float u, float v, float, float, float, float x, float y,
                            float z) {
  if (index < 0 || index >= vertex_count) return;
  vertex_array()[index] = gl_ns_vertex{u, v, x, y, z};
}
