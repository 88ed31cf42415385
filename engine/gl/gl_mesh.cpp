#include "engine/gl/gl_mesh.h"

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

void gl_mesh_base::set_arrays() const {
  if (buffer == 0) {
    glInterleavedArrays(GLenum(vertex_format), 0, vertices);
    return;
  }
  // With a buffer bound the array pointers are offsets into it.
  procs().bind(kArrayBuffer, buffer);
  glInterleavedArrays(GLenum(vertex_format), 0, nullptr);
  procs().bind(kArrayBuffer, 0);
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
