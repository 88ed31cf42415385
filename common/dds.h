#pragma once
// Reader of DDS images compressed with DXT1, DXT3 or DXT5, held in memory.
// Both sides of the engine use it: the OpenGL texture loader and the
// Direct3D image loader.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "common/file_read.h"

// Sides beyond this are refused, and so is a top level larger than
// kGameFileMaxBytes.
constexpr int32_t kDdsMaxSide = 16384;
constexpr size_t kDdsHeaderSize = 128;  // the magic and the 124-byte header

// GL_COMPRESSED_RGBA_S3TC_DXT1/3/5_EXT.
constexpr int32_t kDdsDxt1 = 0x83F1, kDdsDxt3 = 0x83F2, kDdsDxt5 = 0x83F3;

// One stored level: its size in pixels and where its blocks lie in the file.
struct dds_level {
  int32_t width;
  int32_t height;
  size_t offset;  // from the start of the file
  size_t size;
};

struct dds_layout {
  int32_t width = 0;
  int32_t height = 0;
  int32_t gl_format = 0;   // kDdsDxt1, kDdsDxt3 or kDdsDxt5
  int32_t components = 0;  // 3 for DXT1, 4 for DXT3 and DXT5
  uint32_t mip_count = 0;  // as the header says
  uint32_t linear_size = 0;
  std::vector<dds_level> levels;  // the levels that lie whole in the file, largest first
};

// Bytes of one level: 8 per 4 x 4 block for DXT1, else 16.
size_t dds_level_size(int32_t width, int32_t height, int32_t gl_format);

// True when the bytes start with the DDS magic.
bool dds_is_dds(const unsigned char* data, size_t size);

// Reads the header field by field and locates the levels. A mipmap count
// below 1 means one level (texture tools write 0 for an image without
// mipmaps), and no image has more levels than halving its longer side
// allows. Level sizes come from the dimensions, never from the header's
// linear size; levels missing at the end of the file are dropped. False,
// with `why`, for a file without the magic, another compression, an
// impossible size, or not even the top level.
bool dds_parse(const unsigned char* data, size_t size, dds_layout& out, const char** why);

// The header check of dds_parse, for file_read_planned: the file's first
// kDdsHeaderSize bytes and its length; a file without its whole top level is
// refused, and the most it can need is every level the header promises.
bool dds_file_plan(const unsigned char* head, size_t size, size_t file_length, size_t& most, const char** why);
