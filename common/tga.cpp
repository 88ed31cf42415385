#include "common/tga.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "common/file_read.h"

namespace {

constexpr size_t kHeaderSize = 18;
constexpr int kTypeRunLength = 10;

// The longest file a supported image can need: header, identification field,
// the largest colour map and the largest image in run-length packets of one
// pixel each.
constexpr size_t kMaxFileSize =
    kHeaderSize + 255 + 65535 * 4 + size_t(kTgaMaxSide) * kTgaMaxSide * 5;

char g_error[512];

tga_image* fail(tga_image* image, const char* name, const char* why) {
  std::snprintf(g_error, sizeof g_error, "%s: %s", name ? name : "(null)", why);
  tga_free(image);
  return nullptr;
}

// One file pixel (blue, green, red[, alpha]) as red, green, blue[, alpha].
inline void store_pixel(unsigned char* out, const unsigned char* in, int bpp) {
  out[0] = in[2];
  out[1] = in[1];
  out[2] = in[0];
  if (bpp == 4) out[3] = in[3];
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

tga_image* tga_decode(const unsigned char* data, size_t size, const char* name) {
  g_error[0] = '\0';
  if (!data || size < kHeaderSize) return fail(nullptr, name, "truncated header");
  const size_t id_length = data[0];
  const bool colour_map = data[1] == 1;
  const bool run_length = data[2] == kTypeRunLength;
  const int32_t width = data[12] | (data[13] << 8);
  const int32_t height = data[14] | (data[15] << 8);
  const int depth = data[16];

  if (run_length ? (depth != 24 && depth != 32) : (depth != 16 && depth != 24 && depth != 32)) {
    char why[64];
    std::snprintf(why, sizeof why, "unsupported %s pixel depth %d", run_length ? "run-length" : "uncompressed", depth);
    return fail(nullptr, name, why);
  }
  if (width == 0 || height == 0) return fail(nullptr, name, "empty image");
  if (width > kTgaMaxSide || height > kTgaMaxSide) return fail(nullptr, name, "image too large");
  // The pixels follow the identification field and, when there is one, the
  // colour map, which a true-colour image does not use.
  size_t pos = kHeaderSize + id_length;
  if (colour_map) pos += size_t(data[5] | (data[6] << 8)) * ((data[7] + 7u) / 8u);
  if (pos > size) return fail(nullptr, name, "truncated header");
  const size_t available = size - pos;

  const int file_bpp = depth / 8;
  const int bpp = depth == 16 ? 3 : file_bpp;
  const size_t pixels = size_t(width) * size_t(height);  // at most 2^28: no overflow below
  // Even a file of nothing but full 128-pixel runs needs this much.
  const size_t least = run_length ? (pixels + 127) / 128 * (1 + file_bpp) : pixels * file_bpp;
  if (available < least) return fail(nullptr, name, "truncated pixel data");

  auto* image = static_cast<tga_image*>(std::calloc(1, sizeof(tga_image)));
  if (!image) return fail(nullptr, name, "out of memory");
  image->bytes_per_pixel = bpp;
  image->width = width;
  image->height = height;
  image->descriptor = data[17];
  image->data = static_cast<unsigned char*>(std::malloc(pixels * bpp));
  if (!image->data) return fail(image, name, "out of memory");

  const unsigned char* in = data + pos;
  if (run_length) {
    if (!decode_run_length(in, available, image->data, pixels, bpp))
      return fail(image, name, "truncated run-length data");
  } else if (depth == 16) {
    widen_16(in, image->data, pixels);
  } else {
    for (size_t i = 0; i < pixels; ++i) store_pixel(image->data + i * bpp, in + i * bpp, bpp);
  }
  return image;
}

tga_image* tga_load(const char* path) {
  std::vector<unsigned char> bytes;
  file_read_status why;
  if (!file_read_all(path, bytes, kMaxFileSize, &why)) {
    g_error[0] = '\0';
    return fail(nullptr, path, why == file_read_status::too_large ? "file too large" : "cannot open the file");
  }
  return tga_decode(bytes.data(), bytes.size(), path);
}

void tga_free(tga_image* image) {
  if (!image) return;
  std::free(image->data);
  std::free(image);
}

const char* tga_last_error() { return g_error; }
