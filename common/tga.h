#pragma once
// Reader for true-colour Truevision TGA files: uncompressed 16, 24 or 32 bits
// per pixel, and run-length encoded 24 or 32 bits per pixel. Both sides of
// the engine use it: the OpenGL texture loader through tga_load, the
// Direct3D image loader through tga_decode.
#include <cstddef>
#include <cstdint>

#include "common/file_read.h"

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

// Largest width or height accepted; an image's pixels may also take at most
// kGameFileMaxBytes.
constexpr int32_t kTgaMaxSide = 16384;
constexpr size_t kTgaHeaderSize = 18;

// Loads a game path. The header is read and checked first: a file it refuses,
// or one too short for the image it describes, is not read further, and no
// more of a file is read than its image can take. Returns a new image, or
// null when the file does not open or is not a supported, complete TGA file
// (tga_last_error says why).
tga_image* tga_load(const char* path);

// The header check of tga_load, for file_read_planned: the file's first
// kTgaHeaderSize bytes say how long it must be and the most it can need.
bool tga_file_plan(const unsigned char* head, size_t size, size_t file_length, size_t& most, const char** why);

// Decodes a TGA file held in memory; `name` only goes into the error text.
// Nothing outside the `size` bytes is read.
tga_image* tga_decode(const unsigned char* data, size_t size, const char* name);

// The pixels of an uncompressed 24- or 32-bit file where they lie in its
// bytes, as stored: blue, green, red (and alpha), rows in file order, for a
// reader that takes them so without a decoded copy. `out` gets the image's
// sizes and descriptor and no pixel block of its own (data stays null).
// Null, with nothing said, for any other file and for one tga_decode would
// refuse: tga_decode reads those.
const unsigned char* tga_stored_pixels(const unsigned char* data, size_t size, tga_image& out);

// Releases an image and its pixel block (both come from malloc). Null is fine.
void tga_free(tga_image* image);

// Why the last tga_load or tga_decode failed, as "<name>: <reason>" ("" after
// a success).
const char* tga_last_error();
// The same reason without the name.
const char* tga_last_reason();
