#pragma once
// Reader for true-colour Truevision TGA files: uncompressed 16, 24 or 32 bits
// per pixel, and run-length encoded 24 or 32 bits per pixel.
#include <cstdint>

struct tga_image {
  int32_t bytes_per_pixel;  // 3 or 4 (16-bit files are widened to 3)
  int32_t width;
  int32_t height;
  // width * height pixels, rows in file order, each pixel red, green, blue
  // (and alpha for 4 bytes per pixel).
  unsigned char* data;
};

// Largest width or height accepted.
constexpr int32_t kTgaMaxSide = 16384;

// Loads a game path. Returns a new image, or null when the file does not open
// or is not a supported, complete TGA file (tga_last_error says why).
tga_image* tga_load(const char* path);

// Releases an image and its pixel block (both come from malloc). Null is fine.
void tga_free(tga_image* image);

// Why the last tga_load failed ("" after a success).
const char* tga_last_error();
