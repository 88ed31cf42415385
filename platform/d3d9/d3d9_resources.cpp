// Textures, vertex buffers and vertex declarations as OpenGL objects.
#include <algorithm>
#include <cstring>

#include "d3d9_objects.h"

namespace mox_d3d9 {

namespace {

// Any format other than DXT1 and DXT3 is sent as DXT5, so blocks uploaded to a texture of an
// uncompressed format would be read as DXT5.
GLenum compressed_gl_format(D3DFORMAT format) {
  switch (format) {
    case D3DFMT_DXT1: return GL_COMPRESSED_RGBA_S3TC_DXT1_EXT;
    case D3DFMT_DXT3: return GL_COMPRESSED_RGBA_S3TC_DXT3_EXT;
    default: return GL_COMPRESSED_RGBA_S3TC_DXT5_EXT;
  }
}

// Binds a texture on unit 0 for an upload and puts the previous one back.
class upload_binding {
 public:
  // Reads the active unit before switching to unit 0, and unit 0's binding after, so the
  // destructor puts back exactly the binding glBindTexture replaces and then the caller's unit.
  explicit upload_binding(GLuint name) {
    glGetIntegerv(GL_ACTIVE_TEXTURE, &unit_);
    glActiveTexture(GL_TEXTURE0);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous_);
    glBindTexture(GL_TEXTURE_2D, name);
  }
  ~upload_binding() {
    glBindTexture(GL_TEXTURE_2D, GLuint(previous_));
    glActiveTexture(GLenum(unit_));
  }

 private:
  GLint unit_ = GL_TEXTURE0, previous_ = 0;
};

}  // namespace

texture::texture(UINT width, UINT height, UINT levels, D3DFORMAT format)
    : width_(width), height_(height), levels_(levels), format_(format) {
  // The new name is bound through upload_binding so the parameters below land on this texture
  // while the caller's unit-0 binding survives.
  glGenTextures(1, &name_);
  upload_binding bind(name_);
  // Only the levels that exist are sampled.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
  // The maximum level is levels - 1, so a 10-level texture stops at level 9. Levels that were
  // never uploaded would otherwise leave the texture incomplete for mipmapped sampling.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, GLint(levels) - 1);
}

texture::~texture() { glDeleteTextures(1, &name_); }

HRESULT texture::GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) {
  // Every level reports itself as a managed surface of the texture's format.
  if (!desc || level >= levels_) return D3DERR_INVALIDCALL;
  *desc = {};
  desc->Format = format_;
  desc->Type = D3DRTYPE_SURFACE;
  desc->Pool = D3DPOOL_MANAGED;
  // Each level halves the side but never goes below 1: level 7 of a 256 x 64 texture is max(1, 2)
  // = 2 by max(1, 0) = 1.
  desc->Width = std::max(1u, width_ >> level);
  desc->Height = std::max(1u, height_ >> level);
  return D3D_OK;
}

void texture::upload_rgba(UINT level, UINT width, UINT height, const uint8_t* pixels) {
  upload_binding bind(name_);
  // Rows follow each other unpadded; the context's unpacking is put back.
  GLint alignment = 4, row_length = 0;
  // The context's unpack settings are saved and restored afterwards, so later pixel transfers
  // elsewhere see their own settings.
  glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
  glGetIntegerv(GL_UNPACK_ROW_LENGTH, &row_length);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glTexImage2D(GL_TEXTURE_2D, GLint(level), GL_RGBA8, GLsizei(width), GLsizei(height), 0, GL_RGBA,
               GL_UNSIGNED_BYTE, pixels);
  glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, row_length);
}

void texture::upload_compressed(UINT level, UINT width, UINT height, const uint8_t* blocks,
                                size_t size) {
  upload_binding bind(name_);
  // `size` is passed through as the image size, so it must match the block count for width x
  // height in this format.
  glCompressedTexImage2D(GL_TEXTURE_2D, GLint(level), compressed_gl_format(format_),
                         GLsizei(width), GLsizei(height), 0, GLsizei(size), blocks);
}

vertex_buffer::vertex_buffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool)
    : shadow_(length), usage_(usage), fvf_(fvf), pool_(pool) {
  // Storage of the full length is allocated with no contents; data reaches it only through Unlock.
  // The caller's GL_ARRAY_BUFFER binding is restored afterwards.
  glGenBuffers(1, &name_);
  GLint previous = 0;
  glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &previous);
  glBindBuffer(GL_ARRAY_BUFFER, name_);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(length), nullptr,
               (usage & D3DUSAGE_DYNAMIC) ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW);
  glBindBuffer(GL_ARRAY_BUFFER, GLuint(previous));
}

vertex_buffer::~vertex_buffer() { glDeleteBuffers(1, &name_); }

// Returns a pointer into the shadow copy instead of mapping the GL buffer; flags are ignored and
// only one lock may be open. A size of 0 means through the end: with length 100 and offset 40 the
// lock covers 60 bytes.
HRESULT vertex_buffer::Lock(UINT offset, UINT size, void** data, DWORD) {
  if (!data) return D3DERR_INVALIDCALL;
  *data = nullptr;
  const UINT length = UINT(shadow_.size());
  if (locked_ || offset > length) return D3DERR_INVALIDCALL;
  if (size == 0) size = length - offset;
  // length - offset cannot wrap because offset <= length was checked above.
  if (size > length - offset) return D3DERR_INVALIDCALL;
  locked_ = true;
  lock_offset_ = offset;
  lock_size_ = size;
  *data = shadow_.data() + offset;
  return D3D_OK;
}

// Copies only the locked range from the shadow to the GL buffer, restoring the previous binding; a
// zero-size lock uploads nothing.
HRESULT vertex_buffer::Unlock() {
  if (!locked_) return D3DERR_INVALIDCALL;
  locked_ = false;
  if (lock_size_ == 0) return D3D_OK;
  GLint previous = 0;
  glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &previous);
  glBindBuffer(GL_ARRAY_BUFFER, name_);
  glBufferSubData(GL_ARRAY_BUFFER, GLintptr(lock_offset_), GLsizeiptr(lock_size_),
                  shadow_.data() + lock_offset_);
  glBindBuffer(GL_ARRAY_BUFFER, GLuint(previous));
  return D3D_OK;
}

HRESULT vertex_buffer::GetDesc(D3DVERTEXBUFFER_DESC* desc) {
  if (!desc) return D3DERR_INVALIDCALL;
  desc->Format = D3DFMT_VERTEXDATA;
  desc->Type = D3DRTYPE_VERTEXBUFFER;
  desc->Usage = usage_;
  desc->Pool = pool_;
  desc->Size = UINT(shadow_.size());
  desc->FVF = fvf_;
  return D3D_OK;
}

// The count includes the end marker, so a caller can pass null elements to learn it first. Three
// elements give count 4, with elements[3] set to D3DDECL_END.
HRESULT vertex_declaration::GetDeclaration(D3DVERTEXELEMENT9* elements, UINT* count) {
  if (!count) return D3DERR_INVALIDCALL;
  *count = UINT(elements_.size() + 1);
  if (elements) {
    std::copy(elements_.begin(), elements_.end(), elements);
    elements[elements_.size()] = D3DDECL_END();
  }
  return D3D_OK;
}

// Looks for the marker's Stream value 0xFF in at most 64 entries; a null pointer or no marker
// gives -1.
int declaration_length(const D3DVERTEXELEMENT9* elements) {
  constexpr int kMaxElements = 64;
  if (!elements) return -1;
  for (int i = 0; i < kMaxElements; ++i)
    if (elements[i].Stream == 0xFF) return i;
  return -1;
}

}  // namespace mox_d3d9
