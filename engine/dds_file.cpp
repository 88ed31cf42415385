#include "engine/dds_file.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "common/path_map.h"

#include <windows.h>

namespace {

constexpr int32_t kDxt1 = 0x83F1, kDxt3 = 0x83F2, kDxt5 = 0x83F3;
constexpr size_t kHeaderSize = 124;

uint32_t read_u32(const unsigned char* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

dds_image* fail(FILE* f, const char** error, const char* why) {
  if (f) std::fclose(f);
  if (error) *error = why;
  return nullptr;
}

}  // namespace

size_t dds_level_size(int32_t width, int32_t height, int32_t gl_format) {
  if (width < 1) width = 1;
  if (height < 1) height = 1;
  const size_t block = gl_format == kDxt1 ? 8 : 16;
  return size_t((width + 3) / 4) * size_t((height + 3) / 4) * block;
}

dds_image* load_dds(const char* path, const char** error) {
  FILE* f = path ? mox_fopen(path, "rb") : nullptr;
  if (!f) return fail(nullptr, error, "file not found");
  unsigned char magic[4];
  if (std::fread(magic, 1, 4, f) != 4 || std::memcmp(magic, "DDS ", 4) != 0)
    return fail(f, error, "not a DDS file");
  unsigned char header[kHeaderSize];
  if (std::fread(header, 1, kHeaderSize, f) != kHeaderSize)
    return fail(f, error, "not a DDS file");

  // Offsets below are those of the file minus the 4-byte magic.
  const uint32_t height = read_u32(header + 8);
  const uint32_t width = read_u32(header + 12);
  const uint32_t linear_size = read_u32(header + 16);
  const uint32_t mip_count = read_u32(header + 24);
  int32_t gl_format = 0, components = 0;
  if (std::memcmp(header + 80, "DXT1", 4) == 0) {
    gl_format = kDxt1, components = 3;
  } else if (std::memcmp(header + 80, "DXT3", 4) == 0) {
    gl_format = kDxt3, components = 4;
  } else if (std::memcmp(header + 80, "DXT5", 4) == 0) {
    gl_format = kDxt5, components = 4;
  } else {
    return fail(f, error, "not compressed with DXT1, DXT3 or DXT5");
  }
  if (width < 1 || height < 1 || width > uint32_t(kDdsMaxSide) || height > uint32_t(kDdsMaxSide) ||
      mip_count > uint32_t(kDdsMaxLevels))
    return fail(f, error, "impossible image size or mipmap count");
  if (linear_size == 0) MessageBoxA(nullptr, "dwLinearSize is 0!", "ERROR", MB_OK | MB_ICONWARNING);

  size_t wanted = 0;
  int32_t w = int32_t(width), h = int32_t(height);
  for (uint32_t level = 0; level < mip_count; ++level) {
    wanted += dds_level_size(w, h, gl_format);
    w /= 2, h /= 2;
  }

  dds_image* image = static_cast<dds_image*>(std::calloc(1, sizeof(dds_image)));
  unsigned char* pixels = static_cast<unsigned char*>(std::malloc(wanted > 0 ? wanted : 1));
  if (!image || !pixels) {
    std::free(image);
    std::free(pixels);
    return fail(f, error, "out of memory");
  }
  image->width = int32_t(width);
  image->height = int32_t(height);
  image->components = components;
  image->gl_format = gl_format;
  image->mip_count = int32_t(mip_count);
  image->pixels = pixels;
  image->pixels_size = std::fread(pixels, 1, wanted, f);
  std::fclose(f);

  // Count the levels that were read whole.
  size_t offset = 0;
  w = image->width, h = image->height;
  for (int32_t level = 0; level < image->mip_count; ++level) {
    const size_t size = dds_level_size(w, h, gl_format);
    if (offset + size > image->pixels_size) break;
    offset += size;
    image->complete_levels = level + 1;
    w /= 2, h /= 2;
  }
  if (error) *error = "";
  return image;
}

void free_dds(dds_image* image) {
  if (!image) return;
  std::free(image->pixels);
  std::free(image);
}
