/*
 * Builds the test harness: a visible window sized so its client area equals the requested back
 * buffer, a windowed HAL Direct3D 9 device with a D24S8 depth buffer, in-memory TGA files, vertex
 * buffers, and pixel read-back. The constructor stops at the first failing step, so the later
 * handles stay null; tests check `device()` for null before drawing. The destructor releases
 * whatever exists in reverse order of creation. Pixels are read through OpenGL from the back
 * buffer, so reads see what was drawn before any present.
 */
#include "device_fixture.h"

#include <GL/gl.h>

#include <cstdlib>
#include <cstring>

namespace {

// The flag is set only when registration succeeds, so a failed registration is tried again by the
// next fixture.
void register_class_once() {
  static bool done = false;
  if (done) return;
  WNDCLASSEXA wc = {};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = DefWindowProcA;
  wc.lpszClassName = "d3d9_test_window";
  done = RegisterClassExA(&wc) != 0;
}

}  // namespace

std::vector<uint8_t> make_tga32(int width, int height, const std::vector<rgba>& pixels,
                                bool top_first) {
  // The 18-byte header sets image type 2, which is uncompressed true-colour. Width and height are
  // stored little-endian at bytes 12–15 and depth is 32 bits. The descriptor byte carries 8 alpha
  // bits, plus 0x20 when rows are stored from the top.
  std::vector<uint8_t> f(18, 0);
  f[2] = 2;
  f[12] = uint8_t(width), f[13] = uint8_t(width >> 8);
  f[14] = uint8_t(height), f[15] = uint8_t(height >> 8);
  f[16] = 32;
  f[17] = uint8_t(8 | (top_first ? 0x20 : 0));
  for (int row = 0; row < height; ++row) {
    // Rows are stored bottom-up unless `top_first`. For height 2, the first row written is source
    // row 1, the bottom row of the image.
    int src = top_first ? row : height - 1 - row;
    for (int x = 0; x < width; ++x) {
      const rgba& p = pixels[size_t(src) * width + x];
      // TGA stores each pixel as blue, green, red, alpha. `pixels` must hold at least width ×
      // height entries.
      f.push_back(uint8_t(p.b)), f.push_back(uint8_t(p.g)), f.push_back(uint8_t(p.r)),
          f.push_back(uint8_t(p.a));
    }
  }
  return f;
}

device_fixture::device_fixture(int width, int height) : width_(width), height_(height) {
  setenv("MOX_NONINTERACTIVE", "1", 1);
  register_class_once();
  RECT r = {0, 0, width, height};
  // The outer window is enlarged by the frame and caption, so the client area is exactly width ×
  // height, like the back buffer.
  AdjustWindowRect(&r, WS_OVERLAPPEDWINDOW, FALSE);
  hwnd_ = CreateWindowExA(0, "d3d9_test_window", "d3d9", WS_OVERLAPPEDWINDOW, 0, 0,
                          r.right - r.left, r.bottom - r.top, nullptr, nullptr, nullptr, nullptr);
  if (!hwnd_) return;
  ShowWindow(hwnd_, SW_SHOWNORMAL);
  d3d_ = Direct3DCreate9(D3D_SDK_VERSION);
  if (!d3d_) return;
  D3DPRESENT_PARAMETERS pp = {};
  pp.BackBufferWidth = UINT(width);
  pp.BackBufferHeight = UINT(height);
  pp.BackBufferFormat = D3DFMT_X8R8G8B8;
  pp.BackBufferCount = 1;
  pp.SwapEffect = D3DSWAPEFFECT_DISCARD;
  pp.hDeviceWindow = hwnd_;
  pp.Windowed = TRUE;
  pp.EnableAutoDepthStencil = TRUE;
  pp.AutoDepthStencilFormat = D3DFMT_D24S8;
  pp.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
  d3d_->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, hwnd_,
                     D3DCREATE_HARDWARE_VERTEXPROCESSING, &pp, &device_);
}

device_fixture::~device_fixture() {
  if (device_) device_->Release();
  if (d3d_) d3d_->Release();
  if (hwnd_) DestroyWindow(hwnd_);
}

rgba device_fixture::pixel(int x, int y) const {
  uint8_t p[4] = {};
  glReadBuffer(GL_BACK);
  // GL counts rows from the bottom, so y = 0, the top row, becomes row height − 1.
  glReadPixels(x, height_ - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
  return {p[0], p[1], p[2], p[3]};
}

IDirect3DVertexBuffer9* device_fixture::buffer(const void* bytes, UINT size) const {
  IDirect3DVertexBuffer9* vb = nullptr;
  // This returns null if creation fails. Otherwise the caller owns the buffer and must Release it.
  // Locking offset 0 with size 0 locks the whole buffer.
  if (FAILED(device_->CreateVertexBuffer(size, D3DUSAGE_WRITEONLY, 0, D3DPOOL_MANAGED, &vb,
                                         nullptr)))
    return nullptr;
  void* data = nullptr;
  vb->Lock(0, 0, &data, 0);
  std::memcpy(data, bytes, size);
  vb->Unlock();
  return vb;
}

// Alpha is not compared, only red, green and blue.
bool near(const rgba& a, const rgba& b, int tolerance) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
         std::abs(a.b - b.b) <= tolerance;
}
