// Any bytes as a TGA file: either a complete image comes back or null with a
// reason; nothing is read or written outside the buffers.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "common/fuzz/scratch_dir.h"
#include "common/tga.h"

namespace {

constexpr const char* kFile = "fuzz.tga";

// tga_load takes game paths, relative to the working directory.
const scratch_dir& scratch() {
  static const scratch_dir s("mox_tga_fuzz");
  return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  scratch().enter();
  scratch_dir::write(kFile, data, size);

  tga_image* image = tga_load(kFile);
  scratch().leave();
  if (!image) {
    if (tga_last_error()[0] == '\0') std::abort();
    return 0;
  }
  if (image->width <= 0 || image->height <= 0 || image->width > kTgaMaxSide || image->height > kTgaMaxSide)
    std::abort();
  if (image->bytes_per_pixel != 3 && image->bytes_per_pixel != 4) std::abort();
  const size_t bytes = size_t(image->width) * image->height * image->bytes_per_pixel;
  unsigned sum = 0;
  for (size_t i = 0; i < bytes; ++i) sum += image->data[i];  // every byte is there to read
  if (sum == 0xFFFFFFFFu) std::abort();
  tga_free(image);
  return 0;
}
