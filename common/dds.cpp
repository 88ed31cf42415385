/*
 * Parses DDS headers at fixed little-endian offsets for two callers: dds_file_plan tells
 * file_read_planned how many bytes of a file are worth reading, and dds_parse maps each whole
 * level of an in-memory file to its offset. Both go through read_header, which resets the layout,
 * checks the magic, compression and size, and clamps the level count. Every level's size comes
 * from dds_level_size on the halved dimensions, so the header's linear size is stored but never
 * trusted.
 */
#include "common/dds.h"

#include <cstring>

namespace {

// Little-endian whatever the host's byte order, as the format stores it.
uint32_t read_u32(const unsigned char* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// Returns false so that callers can write `return fail(why, ...)`; `why` may be null.
bool fail(const char** why, const char* reason) {
  if (why) *why = reason;
  return false;
}

}  // namespace

size_t dds_level_size(int32_t width, int32_t height, int32_t gl_format) {
  // A level below one pixel still occupies one whole block.
  if (width < 1) width = 1;
  if (height < 1) height = 1;
  const size_t block = gl_format == kDdsDxt1 ? 8 : 16;
  // For example, 10 x 6 in DXT1 gives 3 x 2 blocks of 8 bytes, 48 bytes.
  return size_t((width + 3) / 4) * size_t((height + 3) / 4) * block;
}

bool dds_is_dds(const unsigned char* data, size_t size) {
  return data && size >= 4 && std::memcmp(data, "DDS ", 4) == 0;
}

namespace {

// The header's fields and the number of levels it promises.
bool read_header(const unsigned char* data, size_t size, dds_layout& out, uint32_t& levels, const char** why) {
  out = dds_layout{};
  if (!dds_is_dds(data, size)) return fail(why, "not a DDS file");
  // With at least 128 bytes, every field read below (up to offset 88) lies inside the data.
  if (size < kDdsHeaderSize) return fail(why, "truncated header");
  const uint32_t height = read_u32(data + 12);
  const uint32_t width = read_u32(data + 16);
  const unsigned char* fourcc = data + 84;
  if (std::memcmp(fourcc, "DXT1", 4) == 0) {
    out.gl_format = kDdsDxt1, out.components = 3;
  } else if (std::memcmp(fourcc, "DXT3", 4) == 0) {
    out.gl_format = kDdsDxt3, out.components = 4;
  } else if (std::memcmp(fourcc, "DXT5", 4) == 0) {
    out.gl_format = kDdsDxt5, out.components = 4;
  } else {
    return fail(why, "not compressed with DXT1, DXT3 or DXT5");
  }
  // The side cap keeps the int32_t casts below and the block products within range.
  if (width < 1 || height < 1 || width > uint32_t(kDdsMaxSide) || height > uint32_t(kDdsMaxSide))
    return fail(why, "impossible image size");
  out.width = int32_t(width);
  out.height = int32_t(height);
  out.linear_size = read_u32(data + 20);
  out.mip_count = read_u32(data + 28);

  uint32_t chain = 1;
  // Counts the levels down to 1 pixel: a 256 x 64 image gives 256, 128, ... 2, 1, nine levels.
  for (uint32_t side = width > height ? width : height; side > 1; side /= 2) ++chain;
  levels = out.mip_count < 1 ? 1 : out.mip_count;
  if (levels > chain) levels = chain;
  // Only the top level is held to the limit; the smaller levels together add less than half of it
  // again.
  if (dds_level_size(out.width, out.height, out.gl_format) > kGameFileMaxBytes) return fail(why, "image too large");
  return true;
}

}  // namespace

bool dds_file_plan(const unsigned char* head, size_t size, size_t file_length, size_t& most, const char** why) {
  dds_layout layout;
  uint32_t levels = 0;
  if (!read_header(head, size, layout, levels, why)) return false;
  // read_header has already required a 128-byte head, and file_read_planned never passes a head
  // longer than the file, so this subtraction does not wrap there.
  if (file_length - kDdsHeaderSize < dds_level_size(layout.width, layout.height, layout.gl_format))
    return fail(why, "truncated pixel data");
  // The header plus every promised level; file_read_planned reads no more than the file's length,
  // so a file that is short at the end is read whole.
  most = kDdsHeaderSize;
  int32_t w = layout.width, h = layout.height;
  for (uint32_t i = 0; i < levels; ++i, w = w > 1 ? w / 2 : 1, h = h > 1 ? h / 2 : 1)
    most += dds_level_size(w, h, layout.gl_format);
  return true;
}

bool dds_parse(const unsigned char* data, size_t size, dds_layout& out, const char** why) {
  uint32_t levels = 0;
  if (!read_header(data, size, out, levels, why)) return false;
  size_t offset = kDdsHeaderSize;
  int32_t w = out.width, h = out.height;
  for (uint32_t i = 0; i < levels; ++i) {
    const size_t level_size = dds_level_size(w, h, out.gl_format);
    // The offset never passes `size`: it starts at 128, which the header check allows, and grows
    // only by levels that fit.
    if (size - offset < level_size) break;
    out.levels.push_back({w, h, offset, level_size});
    offset += level_size;
    w = w > 1 ? w / 2 : 1;
    h = h > 1 ? h / 2 : 1;
  }
  // Not even the top level fits.
  if (out.levels.empty()) return fail(why, "truncated pixel data");
  if (why) *why = "";
  return true;
}
