/*
 * Reads true-colour TGA files. read_header turns the 18-byte header into a tga_layout (kind,
 * depth, sizes, where the pixels start and how many pixel bytes the image can take), and
 * tga_file_plan, tga_decode and tga_stored_pixels each start from it. tga_load reads a file
 * through file_read_planned with tga_file_plan as its size check and passes the bytes to
 * tga_decode, which writes red, green, blue (and alpha) into a malloc'd block. Failures of
 * tga_load and tga_decode go through fail, which frees any half-built image and sets g_error and
 * g_reason, the state behind tga_last_error and tga_last_reason.
 */
#include "common/tga.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "common/file_read.h"

namespace {

// Header byte 2 equal to this marks run-length data; every other type byte is read as
// uncompressed.
constexpr int kTypeRunLength = 10;

char g_error[512];
// Points at the text fail was given: a literal, or read_header's static buffer, which the next
// unsupported-depth header overwrites.
const char* g_reason = "";

tga_image* fail(tga_image* image, const char* name, const char* why) {
  std::snprintf(g_error, sizeof g_error, "%s: %s", name ? name : "(null)", why);
  g_reason = why;
  tga_free(image);
  return nullptr;
}

// What the 18-byte header says.
struct tga_layout {
  bool run_length;
  int depth;
  int32_t width, height;
  size_t pixel_offset;  // the identification field and a colour map come first
  size_t least_data;    // the fewest pixel-data bytes the image can take
  size_t most_data;     // the most it can take (run-length: a packet per pixel)
};

bool read_header(const unsigned char* data, size_t size, tga_layout& out, const char** why) {
  static char reason[64];
  if (!data || size < kTgaHeaderSize) return (*why = "truncated header"), false;
  out.run_length = data[2] == kTypeRunLength;
  out.width = data[12] | (data[13] << 8);
  out.height = data[14] | (data[15] << 8);
  out.depth = data[16];
  const int depth = out.depth;
  if (out.run_length ? (depth != 24 && depth != 32) : (depth != 16 && depth != 24 && depth != 32)) {
    std::snprintf(reason, sizeof reason, "unsupported %s pixel depth %d", out.run_length ? "run-length" : "uncompressed",
                  depth);
    return (*why = reason), false;
  }
  if (out.width == 0 || out.height == 0) return (*why = "empty image"), false;
  const size_t pixels = size_t(out.width) * size_t(out.height);
  const size_t file_bpp = size_t(depth) / 8;
  // The size limit uses the decoded size: a 16-bit file takes 3 bytes per pixel once widened, so
  // its 2-byte pixels count as 3.
  const size_t bpp = depth == 16 ? 3 : file_bpp;
  if (out.width > kTgaMaxSide || out.height > kTgaMaxSide || pixels * bpp > kGameFileMaxBytes)
    return (*why = "image too large"), false;
  // The pixels follow the identification field and, when there is one, the
  // colour map, which a true-colour image does not use.
  out.pixel_offset = kTgaHeaderSize + data[0];
  // Colour map entries (their count in bytes 5 and 6) take their bit size in byte 7 rounded up to
  // whole bytes: 256 entries of 24 bits skip 768 bytes, and 15 bits count as 2 bytes each.
  if (data[1] == 1) out.pixel_offset += size_t(data[5] | (data[6] << 8)) * ((data[7] + 7u) / 8u);
  // Even a file of nothing but full 128-pixel runs needs the least.
  out.least_data = out.run_length ? (pixels + 127) / 128 * (1 + file_bpp) : pixels * file_bpp;
  // A 100 by 100 run-length 24-bit image needs at least 79 packets of 4 bytes, 316 bytes, and at
  // most 40000, one 4-byte packet per pixel.
  out.most_data = out.run_length ? pixels * (1 + file_bpp) : pixels * file_bpp;
  return true;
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
    // Bit 15 is ignored and each 5-bit channel moves to the top of its byte, so 0x7FFF gives 248,
    // 248, 248 rather than 255.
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
    // The low seven bits hold count - 1, so a packet covers 1 to 128 pixels; bit 7 set means one
    // stored pixel repeated, clear means count pixels stored in a row: 0x83 repeats one pixel 4
    // times.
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

bool tga_file_plan(const unsigned char* head, size_t size, size_t file_length, size_t& most, const char** why) {
  tga_layout layout;
  if (!read_header(head, size, layout, why)) return false;
  if (file_length < layout.pixel_offset) return (*why = "truncated header"), false;
  if (file_length - layout.pixel_offset < layout.least_data) return (*why = "truncated pixel data"), false;
  most = layout.pixel_offset + layout.most_data;
  return true;
}

tga_image* tga_decode(const unsigned char* data, size_t size, const char* name) {
  g_error[0] = '\0';
  g_reason = "";
  tga_layout layout;
  const char* why = "";
  if (!read_header(data, size, layout, &why)) return fail(nullptr, name, why);
  // Checked again because data may be any buffer, not one tga_file_plan has measured; the
  // identification field alone can reach 255 bytes.
  if (layout.pixel_offset > size) return fail(nullptr, name, "truncated header");
  const size_t available = size - layout.pixel_offset;
  if (available < layout.least_data) return fail(nullptr, name, "truncated pixel data");

  const int depth = layout.depth;
  const int file_bpp = depth / 8;
  const int bpp = depth == 16 ? 3 : file_bpp;
  const size_t pixels = size_t(layout.width) * size_t(layout.height);
  // calloc leaves data null, so when the pixel block cannot be allocated, the tga_free inside fail
  // frees only the image.
  auto* image = static_cast<tga_image*>(std::calloc(1, sizeof(tga_image)));
  if (!image) return fail(nullptr, name, "out of memory");
  image->bytes_per_pixel = bpp;
  image->width = layout.width;
  image->height = layout.height;
  image->descriptor = data[17];
  image->data = static_cast<unsigned char*>(std::malloc(pixels * bpp));
  if (!image->data) return fail(image, name, "out of memory");

  const unsigned char* in = data + layout.pixel_offset;
  if (layout.run_length) {
    if (!decode_run_length(in, available, image->data, pixels, bpp))
      return fail(image, name, "truncated run-length data");
  } else if (depth == 16) {
    widen_16(in, image->data, pixels);
  } else {
    for (size_t i = 0; i < pixels; ++i) store_pixel(image->data + i * bpp, in + i * bpp, bpp);
  }
  return image;
}

const unsigned char* tga_stored_pixels(const unsigned char* data, size_t size, tga_image& out) {
  tga_layout layout;
  const char* why = "";
  // Run-length and 16-bit pixels are not stored as decoded, so only uncompressed 24- and 32-bit
  // files are handed out; nothing goes into g_error.
  if (!read_header(data, size, layout, &why) || layout.run_length || layout.depth == 16) return nullptr;
  if (layout.pixel_offset > size || size - layout.pixel_offset < layout.least_data) return nullptr;
  out = tga_image{layout.depth / 8, layout.width, layout.height, nullptr, data[17]};
  return data + layout.pixel_offset;
}

tga_image* tga_load(const char* path) {
  std::vector<unsigned char> bytes;
  const char* why = "";
  if (!file_read_planned(path, kTgaHeaderSize, tga_file_plan, bytes, &why)) {
    g_error[0] = '\0';
    return fail(nullptr, path, why);
  }
  return tga_decode(bytes.data(), bytes.size(), path);
}

void tga_free(tga_image* image) {
  if (!image) return;
  std::free(image->data);
  std::free(image);
}

const char* tga_last_error() { return g_error; }

const char* tga_last_reason() { return g_reason; }
