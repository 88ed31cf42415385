#pragma once
// Reader of DDS images compressed with DXT1, DXT3 or DXT5.
#include <cstddef>
#include <cstdint>

// Sides and mipmap counts beyond these are refused.
constexpr int32_t kDdsMaxSide = 16384;
constexpr int32_t kDdsMaxLevels = 32;

struct dds_image {
  int32_t width;
  int32_t height;
  int32_t components;  // 3 for DXT1, 4 for DXT3 and DXT5
  int32_t gl_format;   // GL_COMPRESSED_RGBA_S3TC_DXT1/3/5_EXT
  int32_t mip_count;   // from the header
  unsigned char* pixels;  // the levels as stored, largest first
  size_t pixels_size;     // bytes in pixels
  int32_t complete_levels;  // levels that lie wholly inside pixels
};

// Bytes of one level of the given size: 8 per 4 x 4 block for DXT1, else 16.
size_t dds_level_size(int32_t width, int32_t height, int32_t gl_format);

// Loads a game path. The levels' sizes come from width, height, format and
// mipmap count, never from the header's linear size; reading stops at the end
// of the file, and only levels read whole count. Null when the file is
// missing, not a DDS file, not DXT1/3/5 or of an impossible size; `error`
// (when given) then says why.
dds_image* load_dds(const char* path, const char** error = nullptr);

// Releases an image and its pixels. Null is fine.
void free_dds(dds_image* image);
