// The Direct3D object: one adapter, its display modes and what it supports.
// The modes are the display's own, read through the Win32 layer, and the
// common sizes of a window.
#include <algorithm>
#include <vector>

#include "common/tga.h"
#include "d3d9_device.h"

namespace mox_d3d9 {

namespace {

// The sizes a window takes on any screen, at 60 Hz: the adapter lists them
// beside the display's own modes, since windowed Direct3D starts only at a
// size the adapter lists.
constexpr struct {
  UINT width, height;
} kWindowSizes[] = {
    {640, 480},   {800, 600},   {1024, 768},  {1152, 864},  {1280, 720},  {1280, 768},
    {1280, 800},  {1280, 960},  {1280, 1024}, {1360, 768},  {1366, 768},  {1440, 900},
    {1600, 900},  {1600, 1200}, {1680, 1050}, {1920, 1080}, {1920, 1200}, {2560, 1440},
};
constexpr UINT kWindowRefresh = 60;

bool mode_before(const D3DDISPLAYMODE& a, const D3DDISPLAYMODE& b) {
  if (a.Width != b.Width) return a.Width < b.Width;
  if (a.Height != b.Height) return a.Height < b.Height;
  return a.RefreshRate < b.RefreshRate;
}

bool same_mode(const D3DDISPLAYMODE& a, const D3DDISPLAYMODE& b) {
  return a.Width == b.Width && a.Height == b.Height && a.RefreshRate == b.RefreshRate;
}

// The adapter's modes in X8R8G8B8, smallest first: the common window sizes
// that fit on the display as it stands (a larger window would put part of
// the game off the screen), and every mode the display offers (at its own
// rate; one that reports none runs at 60 Hz).
std::vector<D3DDISPLAYMODE> adapter_modes() {
  std::vector<D3DDISPLAYMODE> modes;
  DEVMODEA desktop = {};
  const bool known = EnumDisplaySettingsA(nullptr, ENUM_REGISTRY_SETTINGS, &desktop);
  for (const auto& size : kWindowSizes)
    if (!known || (size.width <= desktop.dmPelsWidth && size.height <= desktop.dmPelsHeight))
      modes.push_back({size.width, size.height, kWindowRefresh, D3DFMT_X8R8G8B8});
  DEVMODEA display = {};
  for (DWORD i = 0; EnumDisplaySettingsA(nullptr, i, &display); ++i) {
    const UINT rate = display.dmDisplayFrequency > 1 ? UINT(display.dmDisplayFrequency) : kWindowRefresh;
    modes.push_back({UINT(display.dmPelsWidth), UINT(display.dmPelsHeight), rate, D3DFMT_X8R8G8B8});
  }
  std::sort(modes.begin(), modes.end(), mode_before);
  modes.erase(std::unique(modes.begin(), modes.end(), same_mode), modes.end());
  return modes;
}

bool is_display_format(D3DFORMAT f) { return f == D3DFMT_X8R8G8B8; }
bool is_back_buffer_format(D3DFORMAT f) { return f == D3DFMT_X8R8G8B8 || f == D3DFMT_A8R8G8B8; }
bool is_depth_format(D3DFORMAT f) {
  return f == D3DFMT_D16 || f == D3DFMT_D24X8 || f == D3DFMT_D24S8 || f == D3DFMT_D32;
}
bool is_texture_format(D3DFORMAT f) {
  switch (f) {
    case D3DFMT_A8R8G8B8:
    case D3DFMT_X8R8G8B8:
    case D3DFMT_A1R5G5B5:
    case D3DFMT_X1R5G5B5:
    case D3DFMT_DXT1:
    case D3DFMT_DXT3:
    case D3DFMT_DXT5: return true;
    default: return false;
  }
}

class direct3d final : public com_object<IDirect3D9> {
 public:
  UINT STDMETHODCALLTYPE GetAdapterCount() override { return 1; }

  UINT STDMETHODCALLTYPE GetAdapterModeCount(UINT adapter, D3DFORMAT format) override {
    return adapter == D3DADAPTER_DEFAULT && is_display_format(format) ? UINT(modes_.size()) : 0;
  }

  HRESULT STDMETHODCALLTYPE EnumAdapterModes(UINT adapter, D3DFORMAT format, UINT mode,
                                             D3DDISPLAYMODE* out) override {
    if (!out || adapter != D3DADAPTER_DEFAULT) return D3DERR_INVALIDCALL;
    if (!is_display_format(format) || mode >= modes_.size()) return D3DERR_NOTAVAILABLE;
    *out = modes_[mode];
    return D3D_OK;
  }

  HRESULT STDMETHODCALLTYPE CheckDeviceType(UINT adapter, D3DDEVTYPE type, D3DFORMAT display,
                                            D3DFORMAT back_buffer, BOOL) override {
    if (adapter != D3DADAPTER_DEFAULT) return D3DERR_INVALIDCALL;
    if (type != D3DDEVTYPE_HAL) return D3DERR_NOTAVAILABLE;
    return is_display_format(display) && is_back_buffer_format(back_buffer) ? D3D_OK
                                                                            : D3DERR_NOTAVAILABLE;
  }

  HRESULT STDMETHODCALLTYPE CheckDeviceFormat(UINT adapter, D3DDEVTYPE type,
                                              D3DFORMAT adapter_format, DWORD usage,
                                              D3DRESOURCETYPE resource,
                                              D3DFORMAT format) override {
    if (adapter != D3DADAPTER_DEFAULT) return D3DERR_INVALIDCALL;
    if (type != D3DDEVTYPE_HAL || !is_display_format(adapter_format)) return D3DERR_NOTAVAILABLE;
    if (usage & D3DUSAGE_DEPTHSTENCIL)
      return resource == D3DRTYPE_SURFACE && is_depth_format(format) ? D3D_OK
                                                                     : D3DERR_NOTAVAILABLE;
    if (resource == D3DRTYPE_TEXTURE) return is_texture_format(format) ? D3D_OK : D3DERR_NOTAVAILABLE;
    return D3DERR_NOTAVAILABLE;
  }

  HRESULT STDMETHODCALLTYPE GetDeviceCaps(UINT adapter, D3DDEVTYPE type, D3DCAPS9* caps) override {
    if (!caps || adapter != D3DADAPTER_DEFAULT) return D3DERR_INVALIDCALL;
    if (type != D3DDEVTYPE_HAL) return D3DERR_NOTAVAILABLE;
    *caps = {};
    caps->DeviceType = D3DDEVTYPE_HAL;
    caps->AdapterOrdinal = adapter;
    caps->PresentationIntervals = D3DPRESENT_INTERVAL_CAPS;
    // The image readers' limit, the same for both sides of the engine.
    caps->MaxTextureWidth = UINT(kTgaMaxSide);
    caps->MaxTextureHeight = UINT(kTgaMaxSide);
    caps->MaxAnisotropy = 16;  // the device clamps to what OpenGL allows
    caps->MaxTextureBlendStages = 1;
    caps->MaxSimultaneousTextures = kStages;
    caps->VertexProcessingCaps = D3DVTXPCAPS_TEXGEN | D3DVTXPCAPS_MATERIALSOURCE7 |
                                 D3DVTXPCAPS_DIRECTIONALLIGHTS | D3DVTXPCAPS_POSITIONALLIGHTS |
                                 D3DVTXPCAPS_LOCALVIEWER;
    caps->MaxActiveLights = 8;
    caps->MaxPrimitiveCount = 0xFFFFF;
    caps->MaxStreams = 1;
    caps->MaxStreamStride = 255;
    caps->VertexShaderVersion = D3DVS_VERSION(1, 1);
    caps->PixelShaderVersion = D3DPS_VERSION(1, 1);
    return D3D_OK;
  }

  HRESULT STDMETHODCALLTYPE CreateDevice(UINT adapter, D3DDEVTYPE type, HWND focus_window, DWORD,
                                         D3DPRESENT_PARAMETERS* params,
                                         IDirect3DDevice9** out) override {
    if (!out) return D3DERR_INVALIDCALL;
    *out = nullptr;
    if (!params || adapter != D3DADAPTER_DEFAULT) return D3DERR_INVALIDCALL;
    if (type != D3DDEVTYPE_HAL) return D3DERR_NOTAVAILABLE;
    HWND window = params->hDeviceWindow ? params->hDeviceWindow : focus_window;
    if (!window || !is_back_buffer_format(params->BackBufferFormat) ||
        (params->EnableAutoDepthStencil && !is_depth_format(params->AutoDepthStencilFormat)))
      return D3DERR_INVALIDCALL;
    auto* d = new device;
    HRESULT result = d->create(window, *params);
    if (FAILED(result)) {
      d->Release();
      return result;
    }
    *out = d;
    return D3D_OK;
  }

 private:
  const std::vector<D3DDISPLAYMODE> modes_ = adapter_modes();  // as the display was when made
};

}  // namespace

}  // namespace mox_d3d9

IDirect3D9* Direct3DCreate9(UINT sdk_version) {
  if (sdk_version != D3D_SDK_VERSION && sdk_version != 31) return nullptr;
  return new mox_d3d9::direct3d;
}
