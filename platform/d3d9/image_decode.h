#pragma once
// Decoding of the image files D3DX reads from memory. Pure functions over a
// byte range: nothing is read outside it, damaged files are refused.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <d3d9types.h>

// Largest side accepted for an image (the device's MaxTextureWidth).
constexpr uint32_t kMaxImageSide = 8192;

// A decoded TGA: rows from the top of the image down, pixels as red, green,
// blue, alpha bytes.
struct rgba_image {
  uint32_t width = 0;
  uint32_t height = 0;
  D3DFORMAT format = D3DFMT_UNKNOWN;  // A8R8G8B8, X8R8G8B8, A1R5G5B5 or X1R5G5B5
  std::vector<uint8_t> pixels;
};

// True colour TGA (image types 2 and 10; 16, 24 or 32 bits). The origin bits
// of the descriptor are honoured so that the image's top row comes first.
// On failure returns false with the reason in `error`.
bool decode_tga(const uint8_t* data, size_t size, rgba_image& out, std::string& error);

// One stored level of a compressed image.
struct dds_level {
  uint32_t width = 0;
  uint32_t height = 0;
  size_t offset = 0;  // from the start of the file
  size_t size = 0;
};

// A DDS file with DXT1, DXT3 or DXT5 blocks: its levels as stored.
struct dds_info {
  D3DFORMAT format = D3DFMT_UNKNOWN;
  std::vector<dds_level> levels;
};

// Reads the header field by field and locates every level; level sizes come
// from the dimensions, not from the header's linear size. A file too short for
// its top level is refused; levels missing at its end are dropped.
bool parse_dds(const uint8_t* data, size_t size, dds_info& out, std::string& error);

// True when the bytes start with the DDS magic.
bool is_dds(const uint8_t* data, size_t size);
