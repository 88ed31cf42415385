#pragma once
// The Direct3D 9 device: Direct3D state kept as the API defines it and
// handed to an OpenGL compatibility context at draw time.
#include <Cg/cg.h>

#include "d3d9_objects.h"

namespace mox_d3d9 {

constexpr int kStages = 8;
constexpr int kRenderStates = 256;
constexpr int kSamplerStates = 14;
constexpr int kStageStates = 33;

// Where each attribute sits in a vertex; -1 when absent.
struct vertex_layout {
  int position = -1, position_size = 3;
  int normal = -1;
  int color = -1;
  bool color_is_float = false;
  int texcoord[kStages] = {-1, -1, -1, -1, -1, -1, -1, -1};
  int texcoord_size[kStages] = {2, 2, 2, 2, 2, 2, 2, 2};
};

class device final : public com_object<IDirect3DDevice9> {
 public:
  // Makes the OpenGL context on the window and sets the default states.
  // Returns D3D_OK or the failure; on failure the object must be released.
  HRESULT create(HWND window, const D3DPRESENT_PARAMETERS& params);
  ~device() override;

  HRESULT STDMETHODCALLTYPE Present(const RECT*, const RECT*, HWND, const void*) override;
  HRESULT STDMETHODCALLTYPE BeginScene() override;
  HRESULT STDMETHODCALLTYPE EndScene() override;
  HRESULT STDMETHODCALLTYPE Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color,
                                  float z, DWORD stencil) override;
  HRESULT STDMETHODCALLTYPE SetTransform(D3DTRANSFORMSTATETYPE state,
                                         const D3DMATRIX* matrix) override;
  HRESULT STDMETHODCALLTYPE GetTransform(D3DTRANSFORMSTATETYPE state, D3DMATRIX* matrix) override;
  HRESULT STDMETHODCALLTYPE SetViewport(const D3DVIEWPORT9* viewport) override;
  HRESULT STDMETHODCALLTYPE GetViewport(D3DVIEWPORT9* viewport) override;
  HRESULT STDMETHODCALLTYPE SetRenderState(D3DRENDERSTATETYPE state, DWORD value) override;
  HRESULT STDMETHODCALLTYPE GetRenderState(D3DRENDERSTATETYPE state, DWORD* value) override;
  HRESULT STDMETHODCALLTYPE SetTexture(DWORD stage, IDirect3DBaseTexture9* texture) override;
  HRESULT STDMETHODCALLTYPE SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type,
                                                 DWORD value) override;
  HRESULT STDMETHODCALLTYPE GetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type,
                                                 DWORD* value) override;
  HRESULT STDMETHODCALLTYPE SetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type,
                                            DWORD value) override;
  HRESULT STDMETHODCALLTYPE GetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type,
                                            DWORD* value) override;
  HRESULT STDMETHODCALLTYPE DrawPrimitive(D3DPRIMITIVETYPE type, UINT start_vertex,
                                          UINT primitive_count) override;
  HRESULT STDMETHODCALLTYPE CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                                               IDirect3DVertexBuffer9** buffer,
                                               HANDLE* shared_handle) override;
  HRESULT STDMETHODCALLTYPE CreateVertexDeclaration(
      const D3DVERTEXELEMENT9* elements, IDirect3DVertexDeclaration9** declaration) override;
  HRESULT STDMETHODCALLTYPE SetVertexDeclaration(IDirect3DVertexDeclaration9* declaration) override;
  HRESULT STDMETHODCALLTYPE SetFVF(DWORD fvf) override;
  HRESULT STDMETHODCALLTYPE GetFVF(DWORD* fvf) override;
  HRESULT STDMETHODCALLTYPE SetVertexShader(IDirect3DVertexShader9* shader) override;
  HRESULT STDMETHODCALLTYPE SetPixelShader(IDirect3DPixelShader9* shader) override;
  HRESULT STDMETHODCALLTYPE SetStreamSource(UINT stream, IDirect3DVertexBuffer9* buffer,
                                            UINT offset, UINT stride) override;

  // The Cg binding tells the device which programs replace the fixed-function
  // stages (a null profile: none).
  void set_vertex_program_profile(CGprofile profile) { vertex_profile_ = profile; }
  void set_fragment_program_profile(CGprofile profile) { fragment_profile_ = profile; }

 private:
  void set_default_states();
  void apply_render_state(D3DRENDERSTATETYPE state, DWORD value);
  void apply_sampler(DWORD sampler);
  void apply_alpha_test();
  void apply_blend();
  void apply_gl_viewport();
  void apply_transforms();
  bool apply_vertex_arrays(UINT vertex_bytes_needed_from, UINT vertex_count);
  void apply_texture_stage();
  // True when stage 0, lacking a texture, hands on the diffuse colour.
  bool empty_stage_passes_diffuse() const;
  void restore_write_masks();
  UINT back_buffer_height() const;

  HWND window_ = nullptr;
  HDC dc_ = nullptr;
  HGLRC context_ = nullptr;
  D3DPRESENT_PARAMETERS params_ = {};
  bool in_scene_ = false;

  DWORD render_states_[kRenderStates] = {};
  DWORD sampler_states_[kStages][kSamplerStates] = {};
  DWORD stage_states_[kStages][kStageStates] = {};
  GLuint samplers_[kStages] = {};
  texture* textures_[kStages] = {};
  GLuint white_texture_ = 0;
  float max_anisotropy_ = 1.0f;

  D3DMATRIX world_ = {}, view_ = {}, projection_ = {};
  bool transforms_dirty_ = true;   // world or view changed
  bool projection_dirty_ = true;
  bool stage_dirty_ = true;
  D3DVIEWPORT9 viewport_ = {};

  DWORD fvf_ = 0;
  vertex_declaration* declaration_ = nullptr;
  // The vertex layout of the format or declaration in effect, worked out
  // again only when either changes, and the client arrays OpenGL has on.
  bool layout_dirty_ = true;
  vertex_layout layout_;
  unsigned enabled_arrays_ = 0;
  vertex_buffer* stream_ = nullptr;
  UINT stream_offset_ = 0, stream_stride_ = 0;

  CGprofile vertex_profile_ = CG_PROFILE_UNKNOWN;
  CGprofile fragment_profile_ = CG_PROFILE_UNKNOWN;
};

// The device last made current by cgD3D9SetDevice (or null).
device* cg_device();

}  // namespace mox_d3d9
