// Any bytes as a TGA file: either a complete image comes back or null with a
// reason; nothing is read or written outside the buffers. The stored pixels
// of a file agree with its decoded ones.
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

// The stored pixels of a file, when it has any, lie inside it and are the
// decoded ones with red and blue swapped back.
void check_stored_pixels(const uint8_t* data, size_t size) {
  tga_image stored{};
  const unsigned char* pixels = tga_stored_pixels(data, size, stored);
  if (!pixels) return;
  tga_image* decoded = tga_decode(data, size, "memory");
  if (!decoded || stored.data || stored.width != decoded->width || stored.height != decoded->height ||
      stored.bytes_per_pixel != decoded->bytes_per_pixel)
    std::abort();
  const size_t bpp = size_t(stored.bytes_per_pixel), bytes = size_t(stored.width) * stored.height * bpp;
  if (pixels < data || pixels + bytes > data + size) std::abort();
  for (size_t i = 0; i < bytes; i += bpp)
    if (pixels[i] != decoded->data[i + 2] || pixels[i + 1] != decoded->data[i + 1] || pixels[i + 2] != decoded->data[i])
      std::abort();
  tga_free(decoded);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  check_stored_pixels(data, size);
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
