/*
 * Holds a mesh's vertices in a heap array sized by init. Init destroys first, so a mesh can be
 * made again at another size.
 */
#include "engine/dx9/dx9_mesh.h"

#include <new>

#include "common/memory/work_ledger.h"

void dx9_mesh::init(int32_t count, int32_t type) {
  destroy();
  if (count < 0) count = 0;
  mesh_type = type;
  vertex_format = kDx9MeshFormat;
  // With nothrow a failed allocation gives null, and the count falls to 0.
  vertices = new (std::nothrow) dx9_vertex[size_t(count)]();
  vertex_count = vertices ? count : 0;
  // Only vertices actually made are counted. Ten vertices give 8 strip triangles or 3 list
  // triangles.
  work_add(work_kind::mesh_vertices_made, static_cast<uint64_t>(vertex_count));
  // A strip of fewer than three vertices has no triangle.
  if (type == MOX23_TRIANGLE_STRIP)
    primitive_count = vertex_count > 2 ? vertex_count - 2 : 0;
  else
    primitive_count = vertex_count / 3;
}

void dx9_mesh::set_vertex(int32_t index, float u, float v, float nx, float ny, float nz, float x,
                          float y, float z) {
  // Out-of-range indices are ignored; the colour is zeroed until upload fills in tangents.
  if (!vertices || index < 0 || index >= vertex_count) return;
  dx9_vertex& d = vertex_data()[index];
  d.x = x, d.y = y, d.z = z;
  d.nx = nx, d.ny = ny, d.nz = nz;
  d.color[0] = d.color[1] = d.color[2] = d.color[3] = 0;
  d.u = u, d.v = v;
}

void dx9_mesh::destroy() {
  vertex_buffer.reset();
  locked_data = nullptr;
  delete[] vertex_data();
  vertices = nullptr;
  vertex_count = 0;
  primitive_count = 0;
}
