/*
 * Declares the Direct3D 9 interfaces as abstract structs deriving from IUnknown, so callers reach
 * the implementation only through pure virtual methods. It also declares the HRESULT codes and the
 * result-testing macros. A caller gets an IDirect3D9 from Direct3DCreate9, queries adapters, modes
 * and formats, and then calls CreateDevice. The device makes vertex buffers and declarations,
 * holds transform, render, texture-stage and sampler state with getters to read each back, and
 * draws and presents frames.
 */
#pragma once
// Direct3D 9 for Linux: the Direct3D object, the device and its resources,
// drawn with OpenGL. Only the operations the engine calls exist. The layer
// keeps Direct3D's conventions: row vectors, texture coordinate (0, 0) at the
// top left of an image, depth 0 to 1, clockwise front faces, D3DCOLOR bytes
// in blue, green, red, alpha order, and the API's default states.
#include <windows.h>

#include <d3d9caps.h>
#include <d3d9types.h>

// C linkage keeps the entry points unmangled, and default visibility exports them even when the
// library hides its other symbols.
#define MOX_D3D9_API extern "C" __attribute__((visibility("default")))

// Interfaces derive from IUnknown (windows.h); their objects delete
// themselves when the last reference is released.

#ifndef STDMETHODCALLTYPE
#define STDMETHODCALLTYPE
#endif

#define D3D_SDK_VERSION 32
#define D3DADAPTER_DEFAULT 0

// Bits for CreateDevice's behavior_flags.
#define D3DCREATE_SOFTWARE_VERTEXPROCESSING 0x00000020L
#define D3DCREATE_HARDWARE_VERTEXPROCESSING 0x00000040L
#define D3DCREATE_MIXED_VERTEXPROCESSING 0x00000080L

// Sets the high word to 0x8876, whose top bit makes every code built here negative and so FAILED.
// For example, MAKE_D3DHRESULT(2156) is 0x8876086C.
#define MAKE_D3DHRESULT(code) ((HRESULT)(0x88760000u | (code)))
#define D3D_OK ((HRESULT)0)
#define D3DERR_WRONGTEXTUREFORMAT MAKE_D3DHRESULT(2072)
#define D3DERR_DEVICELOST MAKE_D3DHRESULT(2152)
#define D3DERR_NOTAVAILABLE MAKE_D3DHRESULT(2154)
#define D3DERR_INVALIDCALL MAKE_D3DHRESULT(2156)
#define D3DERR_OUTOFVIDEOMEMORY MAKE_D3DHRESULT(380)
#ifndef E_OUTOFMEMORY
#define E_OUTOFMEMORY ((HRESULT)0x8007000Eu)
#endif
#ifndef E_FAIL
#define E_FAIL ((HRESULT)0x80004005u)
#endif
#ifndef SUCCEEDED
// Any non-negative HRESULT counts as success, so positive codes pass as well as D3D_OK.
#define SUCCEEDED(hr) (((HRESULT)(hr)) >= 0)
#endif
#ifndef FAILED
#define FAILED(hr) (((HRESULT)(hr)) < 0)
#endif

// A rectangle given by two corners, in the form Clear takes for its areas.
typedef struct _D3DRECT {
  LONG x1;
  LONG y1;
  LONG x2;
  LONG y2;
} D3DRECT;


struct IDirect3DDevice9;

// The resource interfaces form a chain, from texture to base texture to resource. That lets a
// texture pointer be passed wherever SetTexture or cgD3D9SetTexture takes an
// IDirect3DBaseTexture9.
struct IDirect3DResource9 : IUnknown {
  virtual D3DRESOURCETYPE STDMETHODCALLTYPE GetType() = 0;
};

struct IDirect3DBaseTexture9 : IDirect3DResource9 {
  virtual DWORD STDMETHODCALLTYPE GetLevelCount() = 0;
};

struct IDirect3DTexture9 : IDirect3DBaseTexture9 {
  virtual HRESULT STDMETHODCALLTYPE GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) = 0;
};

struct IDirect3DVertexBuffer9 : IDirect3DResource9 {
  // Maps `size` bytes from `offset` (0 and 0: the whole buffer) for writing.
  virtual HRESULT STDMETHODCALLTYPE Lock(UINT offset, UINT size, void** data, DWORD flags) = 0;
  virtual HRESULT STDMETHODCALLTYPE Unlock() = 0;
  virtual HRESULT STDMETHODCALLTYPE GetDesc(D3DVERTEXBUFFER_DESC* desc) = 0;
};

struct IDirect3DVertexDeclaration9 : IUnknown {
  // Copies the elements, end marker included; `count` receives their number.
  virtual HRESULT STDMETHODCALLTYPE GetDeclaration(D3DVERTEXELEMENT9* elements, UINT* count) = 0;
};

// Programs come from the Cg runtime (Cg/cgD3D9.h); the device only takes null
// to return to the fixed-function pipeline.
struct IDirect3DVertexShader9 : IUnknown {};
struct IDirect3DPixelShader9 : IUnknown {};

struct IDirect3DDevice9 : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE Present(const RECT* source, const RECT* dest,
                                            HWND dest_window, const void* dirty_region) = 0;
  virtual HRESULT STDMETHODCALLTYPE BeginScene() = 0;
  virtual HRESULT STDMETHODCALLTYPE EndScene() = 0;
  // `count` rectangles in `rects` limit the cleared area. `flags` chooses which of target, depth
  // and stencil are cleared, and `color`, `z` and `stencil` give their new values.
  virtual HRESULT STDMETHODCALLTYPE Clear(DWORD count, const D3DRECT* rects, DWORD flags,
                                          D3DCOLOR color, float z, DWORD stencil) = 0;
  virtual HRESULT STDMETHODCALLTYPE SetTransform(D3DTRANSFORMSTATETYPE state,
                                                 const D3DMATRIX* matrix) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetTransform(D3DTRANSFORMSTATETYPE state,
                                                 D3DMATRIX* matrix) = 0;
  virtual HRESULT STDMETHODCALLTYPE SetViewport(const D3DVIEWPORT9* viewport) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetViewport(D3DVIEWPORT9* viewport) = 0;
  virtual HRESULT STDMETHODCALLTYPE SetRenderState(D3DRENDERSTATETYPE state, DWORD value) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetRenderState(D3DRENDERSTATETYPE state, DWORD* value) = 0;
  virtual HRESULT STDMETHODCALLTYPE SetTexture(DWORD stage, IDirect3DBaseTexture9* texture) = 0;
  virtual HRESULT STDMETHODCALLTYPE SetTextureStageState(DWORD stage,
                                                         D3DTEXTURESTAGESTATETYPE type,
                                                         DWORD value) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetTextureStageState(DWORD stage,
                                                         D3DTEXTURESTAGESTATETYPE type,
                                                         DWORD* value) = 0;
  virtual HRESULT STDMETHODCALLTYPE SetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type,
                                                    DWORD value) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type,
                                                    DWORD* value) = 0;
  // primitive_count counts primitives, not vertices: a triangle list with a count of 4 reads 12
  // vertices, starting at start_vertex.
  virtual HRESULT STDMETHODCALLTYPE DrawPrimitive(D3DPRIMITIVETYPE type, UINT start_vertex,
                                                  UINT primitive_count) = 0;
  virtual HRESULT STDMETHODCALLTYPE CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf,
                                                       D3DPOOL pool,
                                                       IDirect3DVertexBuffer9** buffer,
                                                       HANDLE* shared_handle) = 0;
  virtual HRESULT STDMETHODCALLTYPE CreateVertexDeclaration(
      const D3DVERTEXELEMENT9* elements, IDirect3DVertexDeclaration9** declaration) = 0;
  // A declaration and an FVF code are two ways of describing the layout of the vertices read from
  // the stream sources.
  virtual HRESULT STDMETHODCALLTYPE SetVertexDeclaration(
      IDirect3DVertexDeclaration9* declaration) = 0;
  virtual HRESULT STDMETHODCALLTYPE SetFVF(DWORD fvf) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetFVF(DWORD* fvf) = 0;
  virtual HRESULT STDMETHODCALLTYPE SetVertexShader(IDirect3DVertexShader9* shader) = 0;
  virtual HRESULT STDMETHODCALLTYPE SetPixelShader(IDirect3DPixelShader9* shader) = 0;
  // `offset` is the first byte used in the buffer, and `stride` is the distance in bytes from one
  // vertex to the next.
  virtual HRESULT STDMETHODCALLTYPE SetStreamSource(UINT stream, IDirect3DVertexBuffer9* buffer,
                                                    UINT offset, UINT stride) = 0;
};

struct IDirect3D9 : IUnknown {
  virtual UINT STDMETHODCALLTYPE GetAdapterCount() = 0;
  // The count returned here bounds `mode` in EnumAdapterModes, which runs from 0 to count - 1 for
  // the same adapter and format.
  virtual UINT STDMETHODCALLTYPE GetAdapterModeCount(UINT adapter, D3DFORMAT format) = 0;
  virtual HRESULT STDMETHODCALLTYPE EnumAdapterModes(UINT adapter, D3DFORMAT format, UINT mode,
                                                     D3DDISPLAYMODE* out) = 0;
  virtual HRESULT STDMETHODCALLTYPE CheckDeviceType(UINT adapter, D3DDEVTYPE type,
                                                    D3DFORMAT display_format,
                                                    D3DFORMAT back_buffer_format,
                                                    BOOL windowed) = 0;
  virtual HRESULT STDMETHODCALLTYPE CheckDeviceFormat(UINT adapter, D3DDEVTYPE type,
                                                      D3DFORMAT adapter_format, DWORD usage,
                                                      D3DRESOURCETYPE resource_type,
                                                      D3DFORMAT check_format) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetDeviceCaps(UINT adapter, D3DDEVTYPE type,
                                                  D3DCAPS9* caps) = 0;
  // The device draws with an OpenGL context made on `focus_window`, which
  // becomes the current context of the calling thread.
  virtual HRESULT STDMETHODCALLTYPE CreateDevice(UINT adapter, D3DDEVTYPE type, HWND focus_window,
                                                 DWORD behavior_flags,
                                                 D3DPRESENT_PARAMETERS* params,
                                                 IDirect3DDevice9** device) = 0;
};

typedef IDirect3D9* LPDIRECT3D9;
typedef IDirect3DDevice9* LPDIRECT3DDEVICE9;
typedef IDirect3DTexture9* LPDIRECT3DTEXTURE9;
typedef IDirect3DVertexBuffer9* LPDIRECT3DVERTEXBUFFER9;

// Null unless `sdk_version` is D3D_SDK_VERSION or the older 31.
MOX_D3D9_API IDirect3D9* Direct3DCreate9(UINT sdk_version);
