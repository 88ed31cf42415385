/*
 * Reads a DDS file whole, lets dds_parse find its levels, and copies them into one malloc'd block
 * held by a calloc'd dds_image that free_dds releases.
 */
#include "engine/dds_file.h"

#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "common/file_read.h"

namespace {

dds_image* fail(const char** error, const char* why) {
  if (error) *error = why;
  return nullptr;
}

}  // namespace

dds_image* load_dds(const char* path, const char** error) {
  std::vector<unsigned char> bytes;
  const char* why = "";
  // A failed read returns null with the reader's own reason.
  if (!file_read_planned(path, kDdsHeaderSize, dds_file_plan, bytes, &why)) return fail(error, why);
  return dds_from_bytes(bytes.data(), bytes.size(), error);
}

dds_image* dds_from_bytes(const unsigned char* bytes, size_t length, const char** error) {
  dds_layout layout;
  const char* why = "";
  if (!dds_parse(bytes, length, layout, &why)) return fail(error, why);
  if (layout.linear_size == 0)
    MessageBoxA(nullptr, "dwLinearSize is 0!", "ERROR", MB_OK | MB_ICONWARNING);

  // A single copy runs from the first level's offset to the end of the last level. For example, a
  // first level at 128 and a last level at 1000 holding 8 bytes give 1008 - 128 = 880 bytes.
  const size_t first = layout.levels.front().offset;
  const size_t size = layout.levels.back().offset + layout.levels.back().size - first;
  auto* image = static_cast<dds_image*>(std::calloc(1, sizeof(dds_image)));
  auto* pixels = static_cast<unsigned char*>(std::malloc(size));
  // If either allocation fails, both are freed (freeing null does nothing), so nothing leaks.
  if (!image || !pixels) {
    std::free(image);
    std::free(pixels);
    return fail(error, "out of memory");
  }
  std::memcpy(pixels, bytes + first, size);
  image->width = layout.width;
  image->height = layout.height;
  image->components = layout.components;
  image->gl_format = layout.gl_format;
  image->mip_count = int32_t(layout.mip_count);
  image->pixels = pixels;
  image->pixels_size = size;
  image->complete_levels = int32_t(layout.levels.size());
  // On success an empty reason is written, so a caller's earlier reason is not left behind.
  if (error) *error = "";
  return image;
}

void free_dds(dds_image* image) {
  if (!image) return;
  std::free(image->pixels);
  std::free(image);
}
