#pragma once
// Builds TGA files in memory for the tests, the benchmark and the fuzzer seeds.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace tga_fixture {

using Bytes = std::vector<uint8_t>;

// The 18-byte header followed by `id_length` bytes of identification text.
inline Bytes header(int type, int width, int height, int depth, int id_length = 0) {
  Bytes h(18, 0);
  h[0] = static_cast<uint8_t>(id_length);
  h[2] = static_cast<uint8_t>(type);
  h[12] = static_cast<uint8_t>(width & 0xFF);
  h[13] = static_cast<uint8_t>(width >> 8);
  h[14] = static_cast<uint8_t>(height & 0xFF);
  h[15] = static_cast<uint8_t>(height >> 8);
  h[16] = static_cast<uint8_t>(depth);
  for (int i = 0; i < id_length; ++i) h.push_back(static_cast<uint8_t>('A' + i % 26));
  return h;
}

inline Bytes join(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Run-length packets for `pixels` (file order, `bpp` bytes each): runs of two
// or more equal pixels become run packets, the rest raw packets, at most 128
// pixels per packet, running across row ends.
inline Bytes encode_run_length(const Bytes& pixels, int bpp) {
  const size_t count = pixels.size() / bpp;
  auto same = [&](size_t a, size_t b) {
    for (int k = 0; k < bpp; ++k)
      if (pixels[a * bpp + k] != pixels[b * bpp + k]) return false;
    return true;
  };
  Bytes out;
  size_t i = 0;
  while (i < count) {
    size_t run = 1;
    while (i + run < count && run < 128 && same(i, i + run)) ++run;
    if (run >= 2) {
      out.push_back(static_cast<uint8_t>(0x80 | (run - 1)));
      out.insert(out.end(), pixels.begin() + i * bpp, pixels.begin() + (i + 1) * bpp);
      i += run;
      continue;
    }
    size_t raw = 1;
    while (i + raw < count && raw < 128 && !(i + raw + 1 < count && same(i + raw, i + raw + 1))) ++raw;
    out.push_back(static_cast<uint8_t>(raw - 1));
    out.insert(out.end(), pixels.begin() + i * bpp, pixels.begin() + (i + raw) * bpp);
    i += raw;
  }
  return out;
}

// A picture with flat areas, stripes and noise, in file order (blue, green,
// red, alpha): what a texture with painted regions looks like to the encoder.
inline Bytes sample_pixels(int width, int height, int bpp) {
  Bytes p;
  p.reserve(size_t(width) * height * bpp);
  uint32_t noise = 12345;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      uint8_t px[4];
      if ((x / 64 + y / 64) % 3 == 0) {  // flat tiles
        px[0] = 40; px[1] = 90; px[2] = 160; px[3] = 255;
      } else if ((x / 64 + y / 64) % 3 == 1) {  // short stripes
        px[0] = static_cast<uint8_t>(x / 4); px[1] = static_cast<uint8_t>(y); px[2] = 200; px[3] = 255;
      } else {  // noise
        noise = noise * 1664525u + 1013904223u;
        px[0] = static_cast<uint8_t>(noise >> 24); px[1] = static_cast<uint8_t>(noise >> 16);
        px[2] = static_cast<uint8_t>(noise >> 8); px[3] = static_cast<uint8_t>(128 + (noise >> 29));
      }
      p.insert(p.end(), px, px + bpp);
    }
  }
  return p;
}

inline bool write_file(const std::string& path, const Bytes& bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && ok;
}

}  // namespace tga_fixture
