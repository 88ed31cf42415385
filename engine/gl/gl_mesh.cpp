#include "engine/gl/gl_mesh.h"

#include <cstddef>
#include <cstdint>

#include "engine/gl/gl_headers.h"

namespace {

// Buffer objects are OpenGL 1.5: their entry points are fetched once, with
// a context current (the first upload comes after the window's init).
struct buffer_procs {
  gen_buffers_proc gen = nullptr;
  bind_buffer_proc bind = nullptr;
  buffer_data_proc data = nullptr;
  delete_buffers_proc remove = nullptr;
  bool ready() const { return gen && bind && data && remove; }
};

const buffer_procs& procs() {
  static const buffer_procs p = [] {
    buffer_procs b;
    b.gen = reinterpret_cast<gen_buffers_proc>(wglGetProcAddress("glGenBuffers"));
    b.bind = reinterpret_cast<bind_buffer_proc>(wglGetProcAddress("glBindBuffer"));
    b.data = reinterpret_cast<buffer_data_proc>(wglGetProcAddress("glBufferData"));
    b.remove = reinterpret_cast<delete_buffers_proc>(wglGetProcAddress("glDeleteBuffers"));
    return b;
  }();
  return p;
}

constexpr GLenum kArrayBuffer = 0x8892;  // GL_ARRAY_BUFFER
constexpr GLenum kStaticDraw = 0x88E4;   // GL_STATIC_DRAW

}  // namespace

int32_t mesh_primitive_count(int32_t count, int32_t type) {
  const int32_t n = type == MOX23_TRIANGLE_STRIP ? count - 2 : count / 3;
  return n > 0 ? n : 0;
}

void gl_mesh_base::upload_buffer(size_t bytes) {
  const buffer_procs& p = procs();
  if (!p.ready() || !vertices || bytes == 0) return;
  if (buffer == 0) {
    GLuint name = 0;
    p.gen(1, &name);
    buffer = name;
  }
  p.bind(kArrayBuffer, buffer);
  p.data(kArrayBuffer, ptrdiff_t(bytes), vertices, kStaticDraw);
  p.bind(kArrayBuffer, 0);
}

void gl_mesh_base::release_buffer() {
  if (buffer == 0) return;
  GLuint name = buffer;
  procs().remove(1, &name);
  buffer = 0;
}

namespace {

void switch_array(GLenum array, bool on) {
  if (on)
    glEnableClientState(array);
  else
    glDisableClientState(array);
}

}  // namespace

void gl_mesh_base::set_arrays(bool program_inputs) const {
  // With a buffer bound the array pointers are offsets into it. The arrays
  // are set one by one (rather than as one interleaved format) so that the
  // ones switched on stay so from draw to draw.
  if (buffer) procs().bind(kArrayBuffer, buffer);
  auto at = [this](size_t offset) -> const void* {
    return buffer ? reinterpret_cast<const void*>(offset) : static_cast<const char*>(vertices) + offset;
  };
  const bool cg_layout = vertex_format == gl_mesh::kFormat;
  const GLsizei stride = cg_layout ? sizeof(gl_vertex) : sizeof(gl_ns_vertex);
  glTexCoordPointer(2, GL_FLOAT, stride, at(0));
  glVertexPointer(3, GL_FLOAT, stride, at(cg_layout ? offsetof(gl_vertex, x) : offsetof(gl_ns_vertex, x)));
  const bool extra = cg_layout && program_inputs;
  if (extra) {
    glColorPointer(4, GL_FLOAT, stride, at(offsetof(gl_vertex, r)));
    glNormalPointer(GL_FLOAT, stride, at(offsetof(gl_vertex, nx)));
  }
  if (buffer) procs().bind(kArrayBuffer, 0);
  switch_array(GL_TEXTURE_COORD_ARRAY, true);
  switch_array(GL_VERTEX_ARRAY, true);
  switch_array(GL_COLOR_ARRAY, extra);
  switch_array(GL_NORMAL_ARRAY, extra);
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
