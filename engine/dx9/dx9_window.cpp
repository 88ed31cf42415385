/*
 * Creates and sizes the Direct3D device for both Direct3D back-ends, with fixed_function_ choosing
 * between their settings. init checks that the configured mode, back buffer and depth format are
 * supported, fills the present parameters and creates the device, then calls resize. resize builds
 * the perspective projection, keeps a copy for get_projection, sets it on the device when there is
 * one, and updates the sprite scale. release frees the text glyph buffer first, then the device,
 * then the Direct3D object. Each start-up failure shows a message box and makes init return 0.
 */
#include "engine/dx9/dx9_window.h"

#include <cstring>

#include "engine/dx9/dx9_text.h"
#include "engine/dx9/dx9_util.h"
#include "engine/engine_window.h"
#include "engine/matrix_math.h"

int32_t d3d_init_failure(const char* text) {
  MessageBoxA(nullptr, text, "MOX v2.3", MB_OK);
  // Returning 0 lets init return this call directly as its own failure value.
  return 0;
}

int32_t dx9_window_modes(mox23_window_mode* modes, int32_t capacity) {
  com_ptr<IDirect3D9> d3d;
  d3d.reset(Direct3DCreate9(31));
  if (!d3d) return 0;
  const UINT count = d3d->GetAdapterModeCount(D3DADAPTER_DEFAULT, D3DFMT_X8R8G8B8);
  int32_t listed = 0;
  for (UINT i = 0; i < count; ++i) {
    D3DDISPLAYMODE m;
    if (FAILED(d3d->EnumAdapterModes(D3DADAPTER_DEFAULT, D3DFMT_X8R8G8B8, i, &m))) continue;
    // Every mode that enumerates is counted, even past capacity or with null modes, so a call with
    // capacity 0 gives the count needed to size the array. A mode that fails to enumerate is
    // skipped and not counted.
    if (modes && listed < capacity) modes[listed] = {int32_t(m.Width), int32_t(m.Height), int32_t(m.RefreshRate)};
    ++listed;
  }
  return listed;
}

HWND dx9_window::create_window() {
  return create_engine_window(*this, fixed_function_ ? "mox23_dx9_ns_window" : "mox23_dx9_window");
}

int32_t dx9_window::init() {
  engine->api_type = API_DIRECT3D9;
  aspect = window_aspect(*this);
  d3d.reset(Direct3DCreate9(31));
  if (!d3d) return d3d_init_failure("D3D9\nFailed to create D3D9!");

  // The configured size and refresh rate must be one of the adapter's modes,
  // windowed or not.
  const UINT modes = d3d->GetAdapterModeCount(D3DADAPTER_DEFAULT, D3DFMT_X8R8G8B8);
  bool found = false;
  for (UINT i = 0; i < modes && !found; ++i) {
    if (FAILED(d3d->EnumAdapterModes(D3DADAPTER_DEFAULT, D3DFMT_X8R8G8B8, i, &display_mode)))
      return d3d_init_failure("D3D9\nError in EnumAdapterModes");
    // The loop stops at the first match and leaves display_mode holding it. Width, height and
    // refresh must be exactly equal, so 1024 x 768 at 60 matches only a mode listed at 60 Hz.
    found = display_mode.Width == width && display_mode.Height == height &&
            display_mode.Format == D3DFMT_X8R8G8B8 && display_mode.RefreshRate == UINT(refresh);
  }
  if (!found) return d3d_init_failure("D3D9\nHandle lack of support for desired adapter mode...");

  // The fixed-function back-end checks the back buffer for full-screen use even when it will run
  // in a window.
  const BOOL windowed_check = fixed_function_ ? FALSE : BOOL(!fullscreen);
  if (FAILED(d3d->CheckDeviceType(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8,
                                  D3DFMT_X8R8G8B8, windowed_check)))
    return d3d_init_failure("D3D9\nHandle lack of support for back buffer...");

  auto depth_supported = [this](D3DFORMAT f) {
    return SUCCEEDED(d3d->CheckDeviceFormat(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8,
                                            D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE, f));
  };
  // The shader back-end prefers 24-bit depth and falls back to 16-bit with a warning. The
  // fixed-function back-end checks only 16-bit here.
  D3DFORMAT depth = D3DFMT_D16;
  if (!fixed_function_) {
    depth = D3DFMT_D24X8;
    if (!depth_supported(depth)) {
      engine->log("^3WARNING! ^7D3D9: Handle lack of support for a 24-bit z-buffer...");
      depth = D3DFMT_D16;
    }
  }
  if (!depth_supported(depth))
    return d3d_init_failure("D3D9\nHandle lack of support for a 16-bit z-buffer...");
  if (fixed_function_) depth = D3DFMT_D24S8;

  if (FAILED(d3d->GetDeviceCaps(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, &caps)))
    return d3d_init_failure("D3D9\nRespond to failure of GetDeviceCaps");

  std::memset(&present_params, 0, sizeof present_params);
  present_params.BackBufferWidth = width;
  present_params.BackBufferHeight = height;
  present_params.BackBufferFormat = D3DFMT_X8R8G8B8;
  present_params.BackBufferCount = fixed_function_ ? 2 : 1;
  present_params.MultiSampleType = D3DMULTISAMPLE_NONE;
  present_params.SwapEffect = D3DSWAPEFFECT_DISCARD;
  present_params.hDeviceWindow = hwnd;
  present_params.Windowed = !fullscreen;
  present_params.EnableAutoDepthStencil = TRUE;
  present_params.AutoDepthStencilFormat = depth;
  present_params.Flags = D3DPRESENTFLAG_DISCARD_DEPTHSTENCIL;
  // Zero in a window. Full screen gives vsync times the configured refresh, so vsync 0 asks for
  // the adapter's default rate.
  present_params.FullScreen_RefreshRateInHz = fullscreen ? UINT(vsync * refresh) : 0;
  present_params.PresentationInterval = vsync ? D3DPRESENT_INTERVAL_ONE : D3DPRESENT_INTERVAL_IMMEDIATE;

  // Any vertex-processing capability bit picks hardware processing; no bits at all fall back to
  // software.
  const DWORD processing = caps.VertexProcessingCaps ? D3DCREATE_HARDWARE_VERTEXPROCESSING
                                                     : D3DCREATE_SOFTWARE_VERTEXPROCESSING;
  if (FAILED(d3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, hwnd, processing,
                               &present_params, device.put())))
    return d3d_init_failure("D3D9\nRespond to failure of CreateDevice");

  // This runs after CreateDevice so that resize finds a device to set the projection and depth
  // states on.
  resize();
  // The texture interface takes its anisotropy cap from the device's caps.
  if (engine->texture) engine->texture->aniso_limit = int32_t(caps.MaxAnisotropy);
  return 1;
}

void dx9_window::release() {
  // What lives in the device's own memory goes before the device.
  if (engine && engine->text) static_cast<dx9_text*>(engine->text)->glyphs.release_buffer();
  device.reset();
  d3d.reset();
}

void dx9_window::resize() {
  aspect = window_aspect(*this);
  GetClientRect(hwnd, &client_rect);
  // Uses the render interface's field of view when there is one, otherwise 45 degrees. At 800 x
  // 600 the aspect is 1.333.
  const float fov_degrees = engine->render ? engine->render->fov : 45.0f;
  D3DXMATRIX p;
  D3DXMatrixPerspectiveFovRH(&p, fov_degrees * kDegToRad, aspect, znear, zfar);
  projection = from_d3dx(p);
  // Without a device (before init creates it), resize only computes the projection and the sprite
  // scale.
  if (device) {
    device->SetTransform(D3DTS_PROJECTION, &p);
    device->SetRenderState(D3DRS_ZENABLE, TRUE);
    device->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
    if (fixed_function_) {
      // The viewport spans the client rectangle, with depth range 0 to 1.
      D3DVIEWPORT9 vp = {DWORD(client_rect.left), DWORD(client_rect.top),
                         DWORD(client_rect.right - client_rect.left),
                         DWORD(client_rect.bottom - client_rect.top), 0.0f, 1.0f};
      device->SetViewport(&vp);
    }
  }
  update_sprite_scale(*this, engine->sprite);
}

float* dx9_window::get_projection(float* out) {
  // A null out copies nothing and returns null.
  if (out) std::memcpy(out, projection.m, sizeof projection.m);
  return out;
}
