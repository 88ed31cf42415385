/*
 * Decodes TGA images and parses DDS files from a caller's byte range, checking each read against
 * `size` before making it. decode_tga reads the 18-byte header and skips the identification field
 * and any colour map. It then converts every pixel, raw or run-length, to red, green, blue, alpha
 * in file order, and reorders rows and columns so the image's top-left pixel comes first.
 * parse_dds checks the magic and a 128-byte header and accepts only DXT1, DXT3 and DXT5. It sizes
 * each level from its dimensions and stops at the first level the data cannot hold. Both return
 * false with a message on failure.
 */
#include "image_decode.h"

#include <cstring>

namespace {

// Both formats store fields little-endian: bytes 0x34 0x12 read as 0x1234.
uint16_t read_u16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
uint32_t read_u32(const uint8_t* p) {
  return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

// Expands a 5-bit channel to 8 bits so that 31 becomes 255.
uint8_t expand5(unsigned v) { return uint8_t((v << 3) | (v >> 2)); }

// Converts one stored pixel (blue, green, red[, alpha] or a 16-bit word) to
// red, green, blue, alpha.
void store_pixel(const uint8_t* src, unsigned bytes, bool alpha_bit, uint8_t* dst) {
  // A 16-bit word holds red in bits 10 to 14, green in bits 5 to 9 and blue in bits 0 to 4. Bit 15
  // gives alpha only when the descriptor declares one alpha bit; otherwise the pixel is opaque.
  if (bytes == 2) {
    unsigned v = read_u16(src);
    dst[0] = expand5((v >> 10) & 0x1F);
    dst[1] = expand5((v >> 5) & 0x1F);
    dst[2] = expand5(v & 0x1F);
    dst[3] = (alpha_bit && !(v & 0x8000)) ? 0 : 255;
    return;
  }
  // 24- and 32-bit pixels are stored blue first and are swapped into red-first order.
  dst[0] = src[2];
  dst[1] = src[1];
  dst[2] = src[0];
  dst[3] = bytes == 4 ? src[3] : 255;
}

}  // namespace

bool decode_tga(const uint8_t* data, size_t size, rgba_image& out, std::string& error) {
  if (!data || size < 18) {
    error = "TGA header is truncated";
    return false;
  }
  unsigned id_length = data[0];
  unsigned colour_map_type = data[1];
  unsigned image_type = data[2];
  unsigned width = read_u16(data + 12);
  unsigned height = read_u16(data + 14);
  unsigned depth = data[16];
  unsigned descriptor = data[17];
  // Accepts only types 2 (raw) and 10 (run-length); a colour map may be present but is only
  // skipped.
  if ((image_type != 2 && image_type != 10) || colour_map_type > 1) {
    error = "not a true-colour TGA image (type " + std::to_string(image_type) + ")";
    return false;
  }
  if (depth != 16 && depth != 24 && depth != 32) {
    error = "unsupported TGA depth " + std::to_string(depth);
    return false;
  }
  // Capping each side at kMaxImageSide bounds the buffers below: 8192 x 8192 x 4 is 268,435,456
  // bytes.
  if (width == 0 || height == 0 || width > kMaxImageSide || height > kMaxImageSide) {
    error = "bad TGA size " + std::to_string(width) + " x " + std::to_string(height);
    return false;
  }
  // Skip the identification field and any colour map.
  size_t pos = 18 + size_t(id_length);
  if (colour_map_type == 1) {
    unsigned map_length = read_u16(data + 5);
    unsigned map_entry_bits = data[7];
    // Map entries take whole bytes, so 15-bit entries take 2 each.
    pos += size_t(map_length) * ((map_entry_bits + 7) / 8);
  }
  // pos may equal size here; an image with no pixel bytes then fails in the pixel checks below.
  if (pos > size) {
    error = "TGA file is truncated";
    return false;
  }

  const unsigned bytes = depth / 8;
  const unsigned alpha_bits = descriptor & 0x0F;
  const bool alpha_bit = depth == 16 && alpha_bits == 1;
  const size_t count = size_t(width) * height;
  std::vector<uint8_t> stored(count * 4);  // in file order

  if (image_type == 2) {
    // size - pos cannot wrap since pos <= size was checked above.
    if (size - pos < count * bytes) {
      error = "TGA pixel data is truncated";
      return false;
    }
    for (size_t i = 0; i < count; ++i) store_pixel(data + pos + i * bytes, bytes, alpha_bit, &stored[i * 4]);
  } else {
    size_t done = 0;
    while (done < count) {
      if (pos >= size) {
        error = "TGA run-length data is truncated";
        return false;
      }
      unsigned header = data[pos++];
      // The low 7 bits hold the count minus one: header 0x85 repeats one pixel 6 times, and 0x05
      // is followed by 6 raw pixels.
      size_t n = (header & 0x7F) + 1;
      if (n > count - done) n = count - done;  // a packet never runs past the image
      if (header & 0x80) {
        // A run packet carries a single pixel, so only one pixel's bytes must remain.
        if (size - pos < bytes) {
          error = "TGA run-length data is truncated";
          return false;
        }
        uint8_t px[4];
        store_pixel(data + pos, bytes, alpha_bit, px);
        pos += bytes;
        for (size_t i = 0; i < n; ++i) std::memcpy(&stored[(done + i) * 4], px, 4);
      } else {
        if (size - pos < n * bytes) {
          error = "TGA run-length data is truncated";
          return false;
        }
        for (size_t i = 0; i < n; ++i, pos += bytes)
          store_pixel(data + pos, bytes, alpha_bit, &stored[(done + i) * 4]);
      }
      done += n;
    }
  }

  // Descriptor bit 5: rows stored from the top; bit 4: pixels from the right.
  const bool top_first = descriptor & 0x20;
  const bool right_first = descriptor & 0x10;
  out.width = width;
  out.height = height;
  out.pixels.resize(count * 4);
  // The reorder goes through `stored` because run-length packets follow file order, which can
  // cross row boundaries.
  for (unsigned row = 0; row < height; ++row) {
    unsigned src_row = top_first ? row : height - 1 - row;
    for (unsigned col = 0; col < width; ++col) {
      unsigned src_col = right_first ? width - 1 - col : col;
      std::memcpy(&out.pixels[(size_t(row) * width + col) * 4],
                  &stored[(size_t(src_row) * width + src_col) * 4], 4);
    }
  }
  // 16-bit images keep their alpha only when the descriptor declares one alpha bit.
  if (depth == 32)
    out.format = D3DFMT_A8R8G8B8;
  else if (depth == 24)
    out.format = D3DFMT_X8R8G8B8;
  else
    out.format = alpha_bit ? D3DFMT_A1R5G5B5 : D3DFMT_X1R5G5B5;
  return true;
}

bool is_dds(const uint8_t* data, size_t size) {
  return data && size >= 4 && std::memcmp(data, "DDS ", 4) == 0;
}

bool parse_dds(const uint8_t* data, size_t size, dds_info& out, std::string& error) {
  // 128 bytes are the 4-byte magic plus the 124-byte header.
  constexpr size_t kHeaderEnd = 128;
  constexpr uint32_t kFlagMipmapCount = 0x20000;
  constexpr uint32_t kPixelFourcc = 0x4;
  if (!is_dds(data, size)) {
    error = "not a DDS file";
    return false;
  }
  if (size < kHeaderEnd) {
    error = "DDS header is truncated";
    return false;
  }
  // These are fixed header offsets: flags at 8, height at 12, width at 16, mip count at 28,
  // pixel-format flags at 80 and the four-character code at 84.
  uint32_t flags = read_u32(data + 8);
  uint32_t height = read_u32(data + 12);
  uint32_t width = read_u32(data + 16);
  uint32_t mip_count = read_u32(data + 28);
  uint32_t pixel_flags = read_u32(data + 80);
  uint32_t fourcc = read_u32(data + 84);
  // The D3DFMT_DXT values are the four-character codes themselves, so the code read from the file
  // compares against them directly.
  if (!(pixel_flags & kPixelFourcc) ||
      (fourcc != D3DFMT_DXT1 && fourcc != D3DFMT_DXT3 && fourcc != D3DFMT_DXT5)) {
    error = "DDS file is not compressed with DXT1, DXT3 or DXT5";
    return false;
  }
  if (width == 0 || height == 0 || width > kMaxImageSide || height > kMaxImageSide) {
    error = "bad DDS size " + std::to_string(width) + " x " + std::to_string(height);
    return false;
  }
  // The mip count is used only when its flag is set and it is nonzero, and it is clamped to the
  // full chain: a 256 x 16 file claiming 12 levels keeps 9.
  uint32_t levels = (flags & kFlagMipmapCount) && mip_count > 0 ? mip_count : 1;
  uint32_t longest_chain = 1;
  for (uint32_t side = width > height ? width : height; side > 1; side /= 2) ++longest_chain;
  if (levels > longest_chain) levels = longest_chain;

  const size_t block_bytes = fourcc == D3DFMT_DXT1 ? 8 : 16;
  out.format = D3DFORMAT(fourcc);
  out.levels.clear();
  size_t offset = kHeaderEnd;
  uint32_t w = width, h = height;
  for (uint32_t i = 0; i < levels; ++i) {
    // Blocks cover 4 x 4 pixels rounded up, so a 10 x 6 DXT5 level takes 3 x 2 x 16 = 96 bytes and
    // a 1 x 1 DXT1 level still takes 8.
    size_t level_size = size_t((w + 3) / 4) * ((h + 3) / 4) * block_bytes;
    // Stops at the first level that does not fit, so offset never passes size and the subtraction
    // cannot wrap.
    if (size - offset < level_size) break;
    out.levels.push_back({w, h, offset, level_size});
    offset += level_size;
    w = w > 1 ? w / 2 : 1;
    h = h > 1 ? h / 2 : 1;
  }
  // No levels means even the top level is short.
  if (out.levels.empty()) {
    error = "DDS pixel data is truncated";
    return false;
  }
  return true;
}
