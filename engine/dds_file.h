#pragma once
// DDS images for the OpenGL texture loaders: the file read whole and its
// levels located by the shared reader.
#include <cstddef>
#include <cstdint>

#include "common/dds.h"

struct dds_image {
  int32_t width;
  int32_t height;
  int32_t components;  // 3 for DXT1, 4 for DXT3 and DXT5
  int32_t gl_format;   // GL_COMPRESSED_RGBA_S3TC_DXT1/3/5_EXT
  int32_t mip_count;   // from the header
  unsigned char* pixels;  // the levels as stored, largest first
  size_t pixels_size;     // bytes in pixels
  int32_t complete_levels;  // levels that lie wholly inside pixels (at least 1)
};

// Loads a game path (see dds_parse for what is accepted). A header whose
// linear size is 0 is shown in a message box and read on. Null when the file
// is missing or refused; `error` (when given) then says why.
dds_image* load_dds(const char* path, const char** error = nullptr);
// The same for a file already read into memory.
dds_image* dds_from_bytes(const unsigned char* bytes, size_t size, const char** error = nullptr);

// Releases an image and its pixels. Null is fine.
void free_dds(dds_image* image);
