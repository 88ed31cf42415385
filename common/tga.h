#pragma once
// Reader for true-colour Truevision TGA files: uncompressed 16, 24 or 32 bits
// per pixel, and run-length encoded 24 or 32 bits per pixel. Both sides of
// the engine use it: the OpenGL texture loader through tga_load, the
// Direct3D image loader through tga_decode.
#include <cstddef>
#include <cstdint>

struct tga_image {
  int32_t bytes_per_pixel;  // 3 or 4 (16-bit files are widened to 3)
  int32_t width;
  int32_t height;
  // width * height pixels, rows in file order, each pixel red, green, blue
  // (and alpha for 4 bytes per pixel).
  unsigned char* data;
  // The image descriptor byte as stored; the reader does not apply it. Bit 5
  // set: the first row is the image's top; bit 4 set: rows run right to left.
  uint8_t descriptor;
};

// Largest width or height accepted.
constexpr int32_t kTgaMaxSide = 16384;

// Loads a game path. Returns a new image, or null when the file does not open
// or is not a supported, complete TGA file (tga_last_error says why).
tga_image* tga_load(const char* path);

// Decodes a TGA file held in memory; `name` only goes into the error text.
// Nothing outside the `size` bytes is read.
tga_image* tga_decode(const unsigned char* data, size_t size, const char* name);

// Releases an image and its pixel block (both come from malloc). Null is fine.
void tga_free(tga_image* image);

// Why the last tga_load or tga_decode failed ("" after a success).
const char* tga_last_error();
