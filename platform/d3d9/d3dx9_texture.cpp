// D3DXCreateTextureFromFileInMemory: TGA and DDS, told apart by content and
// read by the same readers as the OpenGL texture loaders.
#include <cstring>
#include <vector>

#include <d3dx9.h>

#include "common/dds.h"
#include "common/tga.h"
#include "d3d9_objects.h"

namespace {

// Halves an image with a box filter (a side of 1 stays 1).
std::vector<uint8_t> half_size(const std::vector<uint8_t>& src, UINT w, UINT h, UINT& nw, UINT& nh) {
  // A side of 1 stays 1 and its two sample indices both become 0, so the same row or column is
  // read twice. An odd side drops its last column: 5 x 1 becomes 2 x 1.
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
        // Adding 2 before dividing by 4 rounds to nearest: sum 5 gives 1, sum 6 gives 2.
        out[(size_t(y) * nw + x) * 4 + c] = uint8_t((sum + 2) / 4);
      }
    }
  }
  return out;
}

// The image as red, green, blue, alpha rows from its top, the way Direct3D
// lays a texture out: the descriptor's origin bits say where the file starts.
std::vector<uint8_t> top_down_rgba(const tga_image& image) {
  // Bit 0x20 means rows are stored from the top and 0x10 means pixels run from the right;
  // bottom-first rows are read in reverse.
  const bool top_first = image.descriptor & 0x20;
  const bool right_first = image.descriptor & 0x10;
  const UINT w = UINT(image.width), h = UINT(image.height), bpp = UINT(image.bytes_per_pixel);
  std::vector<uint8_t> out(size_t(w) * h * 4);
  for (UINT row = 0; row < h; ++row) {
    const UINT src_row = top_first ? row : h - 1 - row;
    for (UINT col = 0; col < w; ++col) {
      const UINT src_col = right_first ? w - 1 - col : col;
      const uint8_t* in = image.data + (size_t(src_row) * w + src_col) * bpp;
      uint8_t* px = &out[(size_t(row) * w + col) * 4];
      // The first three bytes are copied in their stored order; three-byte pixels get alpha 255.
      px[0] = in[0], px[1] = in[1], px[2] = in[2];
      px[3] = bpp == 4 ? in[3] : 255;
    }
  }
  return out;
}

HRESULT create_from_tga(const uint8_t* bytes, size_t size, IDirect3DTexture9** out) {
  tga_image* image = tga_decode(bytes, size, "texture in memory");
  if (!image) return D3DXERR_INVALIDDATA;
  const UINT width = UINT(image->width), height = UINT(image->height);
  const D3DFORMAT format = image->bytes_per_pixel == 4 ? D3DFMT_A8R8G8B8 : D3DFMT_X8R8G8B8;
  std::vector<uint8_t> level = top_down_rgba(*image);
  // The pixels have already been copied into `level`, so the decoded image can be freed before the
  // uploads.
  tga_free(image);
  UINT levels = 1;
  // Counts levels down to a longest side of 1: 640 x 480 goes 640, 320, 160, 80, 40, 20, 10, 5, 2,
  // 1, giving 10 levels.
  for (UINT side = width > height ? width : height; side > 1; side /= 2) ++levels;
  auto* t = new mox_d3d9::texture(width, height, levels, format);
  UINT w = width, h = height;
  for (UINT i = 0; i < levels; ++i) {
    // Each level is uploaded and then halved into the next, so the smaller levels are built by
    // repeated box filtering rather than from the original.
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

// Any format other than DXT1 and DXT3 is taken as DXT5.
D3DFORMAT d3d_format(int32_t gl_format) {
  switch (gl_format) {
    case kDdsDxt1: return D3DFMT_DXT1;
    case kDdsDxt3: return D3DFMT_DXT3;
    default: return D3DFMT_DXT5;
  }
}

// The texture gets as many levels as the parser located, and each level's blocks are uploaded
// straight from the caller's bytes at their offset.
HRESULT create_from_dds(const uint8_t* bytes, size_t size, IDirect3DTexture9** out) {
  dds_layout layout;
  if (!dds_parse(bytes, size, layout, nullptr)) return D3DXERR_INVALIDDATA;
  auto* t = new mox_d3d9::texture(UINT(layout.width), UINT(layout.height),
                                  UINT(layout.levels.size()), d3d_format(layout.gl_format));
  for (size_t i = 0; i < layout.levels.size(); ++i) {
    const dds_level& l = layout.levels[i];
    t->upload_compressed(UINT(i), UINT(l.width), UINT(l.height), bytes + l.offset, l.size);
  }
  *out = t;
  return D3D_OK;
}

}  // namespace

HRESULT D3DXCreateTextureFromFileInMemory(IDirect3DDevice9* device, const void* data, UINT size,
                                          IDirect3DTexture9** texture) {
  // *texture is cleared first, so every failure below leaves it null.
  if (!texture) return D3DERR_INVALIDCALL;
  *texture = nullptr;
  if (!device || !data || size == 0) return D3DERR_INVALIDCALL;
  const auto* bytes = static_cast<const uint8_t*>(data);
  // Chosen by content: bytes with the DDS magic go to the DDS reader and everything else goes to
  // the TGA reader, which refuses undecodable data with D3DXERR_INVALIDDATA.
  if (dds_is_dds(bytes, size)) return create_from_dds(bytes, size, texture);
  return create_from_tga(bytes, size, texture);
}
