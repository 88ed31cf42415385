#pragma once
// Pictures for the demo data: an RGBA image with a few drawing helpers, smooth
// value noise for natural-looking surfaces, and a TGA writer.
#include <cstdint>
#include <filesystem>
#include <vector>

namespace assetgen {

struct rgba {
  float r = 0, g = 0, b = 0, a = 1;  // 0 to 1
};

rgba mix(const rgba& x, const rgba& y, float t);
rgba shade(const rgba& c, float factor);  // colour times factor, alpha kept

// Rows are kept in the order a TGA file stores them, which is the order the
// game's readers deliver them: row 0 is the first row in the file.
struct image {
  int w = 0, h = 0;
  std::vector<rgba> px;
  image(int width, int height, rgba fill = {});
  rgba& at(int x, int y) { return px[static_cast<size_t>(y) * w + x]; }
  const rgba& at(int x, int y) const { return px[static_cast<size_t>(y) * w + x]; }
  // Blends `c` over the pixel by its alpha times `cover`; outside is ignored.
  void blend(int x, int y, const rgba& c, float cover = 1);
  void fill_rect(int x0, int y0, int x1, int y1, const rgba& c);
  // The same picture upside down: for pictures drawn top row first.
  image flipped() const;
};

// Uncompressed TGA, 24 bits per pixel, or 32 with the alpha channel.
bool write_tga(const std::filesystem::path& path, const image& img, bool alpha = false);

// Smooth value noise in 0..1 over a lattice of `cell` units, repeating every
// `period` lattice cells (0: no repeat), from a seed.
float value_noise(float x, float y, float cell, uint32_t seed, int period = 0);
// Several octaves of value noise, each half the size of the one before.
float fractal_noise(float x, float y, float cell, int octaves, uint32_t seed, int period = 0);

}  // namespace assetgen
