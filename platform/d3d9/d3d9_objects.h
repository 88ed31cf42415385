#pragma once
// The objects behind the Direct3D 9 interfaces. Every resource is an OpenGL
// object of the device's context.
#include <atomic>
#include <cstdint>
#include <vector>

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <d3d9.h>

namespace mox_d3d9 {

// Reference counting shared by every object: it deletes itself at zero.
template <class Interface>
class com_object : public Interface {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** object) override {
    if (object) *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++refs_; }
  ULONG STDMETHODCALLTYPE Release() override {
    ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
  }
  virtual ~com_object() = default;

 private:
  std::atomic<ULONG> refs_{1};
};

class texture final : public com_object<IDirect3DTexture9> {
 public:
  texture(UINT width, UINT height, UINT levels, D3DFORMAT format);
  ~texture() override;
  D3DRESOURCETYPE STDMETHODCALLTYPE GetType() override { return D3DRTYPE_TEXTURE; }
  DWORD STDMETHODCALLTYPE GetLevelCount() override { return levels_; }
  HRESULT STDMETHODCALLTYPE GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) override;

  GLuint name() const { return name_; }
  // Level contents: red, green, blue, alpha bytes, rows from the top.
  void upload_rgba(UINT level, UINT width, UINT height, const uint8_t* pixels);
  // Level contents as stored DXT blocks.
  void upload_compressed(UINT level, UINT width, UINT height, const uint8_t* blocks, size_t size);

 private:
  GLuint name_ = 0;
  UINT width_, height_, levels_;
  D3DFORMAT format_;
};

class vertex_buffer final : public com_object<IDirect3DVertexBuffer9> {
 public:
  vertex_buffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool);
  ~vertex_buffer() override;
  D3DRESOURCETYPE STDMETHODCALLTYPE GetType() override { return D3DRTYPE_VERTEXBUFFER; }
  HRESULT STDMETHODCALLTYPE Lock(UINT offset, UINT size, void** data, DWORD flags) override;
  HRESULT STDMETHODCALLTYPE Unlock() override;
  HRESULT STDMETHODCALLTYPE GetDesc(D3DVERTEXBUFFER_DESC* desc) override;

  GLuint name() const { return name_; }
  UINT length() const { return UINT(shadow_.size()); }

 private:
  GLuint name_ = 0;
  std::vector<uint8_t> shadow_;  // what the application wrote, kept like a managed pool
  DWORD usage_, fvf_;
  D3DPOOL pool_;
  bool locked_ = false;
  UINT lock_offset_ = 0, lock_size_ = 0;
};

class vertex_declaration final : public com_object<IDirect3DVertexDeclaration9> {
 public:
  explicit vertex_declaration(std::vector<D3DVERTEXELEMENT9> elements)
      : elements_(std::move(elements)) {}
  HRESULT STDMETHODCALLTYPE GetDeclaration(D3DVERTEXELEMENT9* elements, UINT* count) override;

  // The elements without the end marker.
  const std::vector<D3DVERTEXELEMENT9>& elements() const { return elements_; }

 private:
  std::vector<D3DVERTEXELEMENT9> elements_;
};

// Number of elements before the end marker, or -1 when there is none within
// a sane length.
int declaration_length(const D3DVERTEXELEMENT9* elements);

}  // namespace mox_d3d9
