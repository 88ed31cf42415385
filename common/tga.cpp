#include "common/tga.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "common/path_map.h"

namespace {

constexpr size_t kHeaderSize = 18;
constexpr int kTypeRunLength = 10;

char g_error[512];

tga_image* fail(FILE* f, tga_image* image, const char* path, const char* why) {
  std::snprintf(g_error, sizeof g_error, "%s: %s", path ? path : "(null)", why);
  if (f) std::fclose(f);
  tga_free(image);
  return nullptr;
}

// Bytes between the current position and the end of the file, or -1.
long bytes_left(FILE* f) {
  const long here = std::ftell(f);
  if (here < 0 || std::fseek(f, 0, SEEK_END) != 0) return -1;
  const long end = std::ftell(f);
  if (end < 0 || std::fseek(f, here, SEEK_SET) != 0) return -1;
  return end - here;
}

// One file pixel (blue, green, red[, alpha]) as red, green, blue[, alpha].
inline void store_pixel(unsigned char* out, const unsigned char* in, int bpp) {
  out[0] = in[2];
  out[1] = in[1];
  out[2] = in[0];
  if (bpp == 4) out[3] = in[3];
}

// Exchanges the first and third byte of every pixel in place.
void swap_red_blue(unsigned char* data, size_t pixels, int bpp) {
  for (size_t i = 0; i < pixels; ++i, data += bpp) {
    const unsigned char b = data[0];
    data[0] = data[2];
    data[2] = b;
  }
}

// 16-bit words (x1r5g5b5, little-endian) to red, green, blue bytes.
void widen_16(const unsigned char* in, unsigned char* out, size_t pixels) {
  for (size_t i = 0; i < pixels; ++i, in += 2, out += 3) {
    const unsigned v = in[0] | (in[1] << 8);
    out[0] = static_cast<unsigned char>(((v >> 10) & 0x1F) << 3);
    out[1] = static_cast<unsigned char>(((v >> 5) & 0x1F) << 3);
    out[2] = static_cast<unsigned char>((v & 0x1F) << 3);
  }
}

// Decodes run-length packets until `pixels` pixels are stored. A packet that
// runs past the end of the image is cut. False when the data ends too early.
bool decode_run_length(const unsigned char* in, size_t in_size, unsigned char* out, size_t pixels,
                       int bpp) {
  size_t pos = 0;
  size_t done = 0;
  while (done < pixels) {
    if (pos >= in_size) return false;
    const unsigned header = in[pos++];
    size_t count = (header & 0x7F) + 1;
    if (count > pixels - done) count = pixels - done;
    if (header & 0x80) {
      if (in_size - pos < size_t(bpp)) return false;
      unsigned char pixel[4];
      store_pixel(pixel, in + pos, bpp);
      pos += bpp;
      for (size_t i = 0; i < count; ++i, out += bpp) std::memcpy(out, pixel, bpp);
    } else {
      if (in_size - pos < count * bpp) return false;
      for (size_t i = 0; i < count; ++i, out += bpp, pos += bpp) store_pixel(out, in + pos, bpp);
    }
    done += count;
  }
  return true;
}

}  // namespace

tga_image* tga_load(const char* path) {
  g_error[0] = '\0';
  FILE* f = mox_fopen(path, "rb");
  if (!f) return fail(nullptr, nullptr, path, "cannot open the file");

  unsigned char header[kHeaderSize];
  if (std::fread(header, 1, kHeaderSize, f) != kHeaderSize) return fail(f, nullptr, path, "truncated header");
  const int id_length = header[0];
  const bool run_length = header[2] == kTypeRunLength;
  const int32_t width = header[12] | (header[13] << 8);
  const int32_t height = header[14] | (header[15] << 8);
  const int depth = header[16];

  if (run_length ? (depth != 24 && depth != 32) : (depth != 16 && depth != 24 && depth != 32)) {
    char why[64];
    std::snprintf(why, sizeof why, "unsupported %s pixel depth %d", run_length ? "run-length" : "uncompressed", depth);
    return fail(f, nullptr, path, why);
  }
  if (width == 0 || height == 0) return fail(f, nullptr, path, "empty image");
  if (width > kTgaMaxSide || height > kTgaMaxSide) return fail(f, nullptr, path, "image too large");
  const long after_header = bytes_left(f);
  if (after_header < 0) return fail(f, nullptr, path, "cannot read the file");
  if (after_header < id_length || std::fseek(f, id_length, SEEK_CUR) != 0)
    return fail(f, nullptr, path, "truncated header");
  const long available = after_header - id_length;

  const int file_bpp = depth / 8;
  const int bpp = depth == 16 ? 3 : file_bpp;
  const size_t pixels = size_t(width) * size_t(height);  // at most 2^28: no overflow below
  // Even a file of nothing but full 128-pixel runs needs this much.
  const size_t least = run_length ? (pixels + 127) / 128 * (1 + file_bpp) : pixels * file_bpp;
  if (size_t(available) < least) return fail(f, nullptr, path, "truncated pixel data");

  auto* image = static_cast<tga_image*>(std::calloc(1, sizeof(tga_image)));
  if (!image) return fail(f, nullptr, path, "out of memory");
  image->bytes_per_pixel = bpp;
  image->width = width;
  image->height = height;
  image->data = static_cast<unsigned char*>(std::malloc(pixels * bpp));
  if (!image->data) return fail(f, image, path, "out of memory");

  if (!run_length && depth != 16) {
    if (std::fread(image->data, 1, pixels * bpp, f) != pixels * bpp)
      return fail(f, image, path, "truncated pixel data");
    swap_red_blue(image->data, pixels, bpp);
  } else {
    // Worst case of run-length data: one header byte per pixel.
    const size_t most = run_length ? pixels * (1 + file_bpp) : pixels * 2;
    const size_t want = size_t(available) < most ? size_t(available) : most;
    std::vector<unsigned char> packed(want);
    if (std::fread(packed.data(), 1, want, f) != want) return fail(f, image, path, "truncated pixel data");
    if (!run_length) {
      widen_16(packed.data(), image->data, pixels);
    } else if (!decode_run_length(packed.data(), want, image->data, pixels, bpp)) {
      return fail(f, image, path, "truncated run-length data");
    }
  }
  std::fclose(f);
  return image;
}

void tga_free(tga_image* image) {
  if (!image) return;
  std::free(image->data);
  std::free(image);
}

const char* tga_last_error() { return g_error; }
