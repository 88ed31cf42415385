#pragma once
// A cursor over a byte buffer for parsing model files field by field.
//
// Every read is bounds-checked: a read past the end sets `failed` and yields
// zero, so a parser can read a whole record and test once afterwards.
// Values are little-endian whatever the machine.
#include <cstddef>
#include <cstdint>
#include <cstring>

struct byte_reader {
  const uint8_t* data = nullptr;
  size_t size = 0;
  size_t pos = 0;
  bool failed = false;

  byte_reader() = default;
  byte_reader(const uint8_t* d, size_t n) : data(d), size(n) {}

  size_t remaining() const { return pos <= size ? size - pos : 0; }
  bool has(size_t n) const { return !failed && n <= remaining(); }

  // Claims n bytes and returns where they start, or null (and `failed`).
  const uint8_t* take(size_t n) {
    if (!has(n)) {
      failed = true;
      return nullptr;
    }
    const uint8_t* p = data + pos;
    pos += n;
    return p;
  }
  bool skip(size_t n) { return take(n) != nullptr; }

  uint8_t u8() {
    const uint8_t* p = take(1);
    return p ? p[0] : 0;
  }
  int8_t i8() { return static_cast<int8_t>(u8()); }
  uint16_t u16() {
    const uint8_t* p = take(2);
    return p ? static_cast<uint16_t>(p[0] | (p[1] << 8)) : 0;
  }
  uint32_t u32() {
    const uint8_t* p = take(4);
    if (!p) return 0;
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
  }
  int32_t i32() { return static_cast<int32_t>(u32()); }
  float f32() {
    uint32_t bits = u32();
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
  }
  void floats(float* out, int n) {
    for (int i = 0; i < n; ++i) out[i] = f32();
  }

  // Copies a fixed field of `width` bytes into `out` (size `out_size`): the
  // text stops at the first zero byte, at the field's end or at out_size - 1
  // characters, whichever comes first, and is always terminated.
  void fixed_text(size_t width, char* out, size_t out_size) {
    const uint8_t* p = take(width);
    size_t n = 0;
    if (p) {
      while (n < width && n + 1 < out_size && p[n] != 0) ++n;
      std::memcpy(out, p, n);
    }
    if (out_size > 0) std::memset(out + n, 0, out_size - n);
  }

  // Reads a zero-terminated text that must end before `limit` (an absolute
  // position); keeps at most out_size - 1 characters of it. False when no
  // terminator is found in time.
  bool zero_text(size_t limit, char* out, size_t out_size) {
    if (limit > size) limit = size;
    size_t start = pos, end = pos;
    while (end < limit && data[end] != 0) ++end;
    if (failed || end >= limit) {
      failed = true;
      return false;
    }
    size_t n = end - start;
    if (n > out_size - 1) n = out_size - 1;
    std::memcpy(out, data + start, n);
    std::memset(out + n, 0, out_size - n);
    pos = end + 1;
    return true;
  }
};
