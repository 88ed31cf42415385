#pragma once
// A window with a Direct3D device on it, and reading back what was drawn.
#include <d3d9.h>

#include <cstdint>
#include <vector>

struct rgba {
  int r, g, b, a;
};

// Bytes of a TGA file: 32-bit, uncompressed, rows bottom-up unless
// `top_first`. `pixels` are red, green, blue, alpha rows from the image's top.
std::vector<uint8_t> make_tga32(int width, int height, const std::vector<rgba>& pixels,
                                bool top_first = false);

class device_fixture {
 public:
  explicit device_fixture(int width = 64, int height = 64);
  ~device_fixture();

  IDirect3D9* d3d() const { return d3d_; }
  IDirect3DDevice9* device() const { return device_; }
  HWND hwnd() const { return hwnd_; }

  // The back buffer's pixel at (x, y) counted from the top left.
  rgba pixel(int x, int y) const;
  // A vertex buffer holding `bytes`.
  IDirect3DVertexBuffer9* buffer(const void* bytes, UINT size) const;

 private:
  int width_, height_;
  HWND hwnd_ = nullptr;
  IDirect3D9* d3d_ = nullptr;
  IDirect3DDevice9* device_ = nullptr;
};

// Per-channel closeness for pictures drawn through different paths.
bool near(const rgba& a, const rgba& b, int tolerance = 3);
