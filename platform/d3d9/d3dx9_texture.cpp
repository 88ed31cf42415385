// D3DXCreateTextureFromFileInMemory: TGA and DDS, told apart by content.
#include <string>

#include <d3dx9.h>

#include "d3d9_objects.h"
#include "image_decode.h"

namespace {

// Halves an image with a box filter (a side of 1 stays 1).
std::vector<uint8_t> half_size(const std::vector<uint8_t>& src, UINT w, UINT h, UINT& nw, UINT& nh) {
  nw = w > 1 ? w / 2 : 1;
  nh = h > 1 ? h / 2 : 1;
  std::vector<uint8_t> out(size_t(nw) * nh * 4);
  for (UINT y = 0; y < nh; ++y) {
    UINT y0 = h > 1 ? 2 * y : 0, y1 = h > 1 ? 2 * y + 1 : 0;
    for (UINT x = 0; x < nw; ++x) {
      UINT x0 = w > 1 ? 2 * x : 0, x1 = w > 1 ? 2 * x + 1 : 0;
      for (int c = 0; c < 4; ++c) {
        unsigned sum = src[(size_t(y0) * w + x0) * 4 + c] + src[(size_t(y0) * w + x1) * 4 + c] +
                       src[(size_t(y1) * w + x0) * 4 + c] + src[(size_t(y1) * w + x1) * 4 + c];
        out[(size_t(y) * nw + x) * 4 + c] = uint8_t((sum + 2) / 4);
      }
    }
  }
  return out;
}

HRESULT create_from_tga(const uint8_t* bytes, size_t size, IDirect3DTexture9** out) {
  rgba_image image;
  std::string error;
  if (!decode_tga(bytes, size, image, error)) return D3DXERR_INVALIDDATA;
  UINT levels = 1;
  for (UINT side = image.width > image.height ? image.width : image.height; side > 1; side /= 2)
    ++levels;
  auto* t = new mox_d3d9::texture(image.width, image.height, levels, image.format);
  std::vector<uint8_t> level = std::move(image.pixels);
  UINT w = image.width, h = image.height;
  for (UINT i = 0; i < levels; ++i) {
    t->upload_rgba(i, w, h, level.data());
    if (i + 1 < levels) {
      UINT nw, nh;
      level = half_size(level, w, h, nw, nh);
      w = nw;
      h = nh;
    }
  }
  *out = t;
  return D3D_OK;
}

HRESULT create_from_dds(const uint8_t* bytes, size_t size, IDirect3DTexture9** out) {
  dds_info info;
  std::string error;
  if (!parse_dds(bytes, size, info, error)) return D3DXERR_INVALIDDATA;
  auto* t = new mox_d3d9::texture(info.levels[0].width, info.levels[0].height,
                                  UINT(info.levels.size()), info.format);
  for (size_t i = 0; i < info.levels.size(); ++i) {
    const dds_level& l = info.levels[i];
    t->upload_compressed(UINT(i), l.width, l.height, bytes + l.offset, l.size);
  }
  *out = t;
  return D3D_OK;
}

}  // namespace

HRESULT D3DXCreateTextureFromFileInMemory(IDirect3DDevice9* device, const void* data, UINT size,
                                          IDirect3DTexture9** texture) {
  if (!texture) return D3DERR_INVALIDCALL;
  *texture = nullptr;
  if (!device || !data || size == 0) return D3DERR_INVALIDCALL;
  const auto* bytes = static_cast<const uint8_t*>(data);
  if (is_dds(bytes, size)) return create_from_dds(bytes, size, texture);
  return create_from_tga(bytes, size, texture);
}
