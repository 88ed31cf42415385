// Any bytes as a DDS file: either an image comes back whose levels lie
// inside its pixels, or null with a reason.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/dds_file.h"
#include "common/fuzz/scratch_dir.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const scratch_dir scratch("mox_dds_fuzz");
  scratch.enter();
  scratch_dir::write("fuzz.dds", data, size);
  const char* error = nullptr;
  dds_image* image = load_dds("fuzz.dds", &error);
  scratch.leave();
  if (!image) {
    if (!error) std::abort();  // a refusal always says why
    return 0;
  }
  // The complete levels are inside the pixels: touch every byte of them.
  size_t offset = 0;
  int32_t w = image->width, h = image->height;
  unsigned sum = 0;
  for (int32_t level = 0; level < image->complete_levels; level++) {
    const size_t bytes = dds_level_size(w, h, image->gl_format);
    if (offset + bytes > image->pixels_size) std::abort();
    for (size_t i = 0; i < bytes; i++) sum += image->pixels[offset + i];
    offset += bytes;
    w = w > 1 ? w / 2 : 1;
    h = h > 1 ? h / 2 : 1;
  }
  free_dds(image);
  return static_cast<int>(sum & 0);
}
