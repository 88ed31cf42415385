/*
 * Draws pictures in memory as float RGBA pixels stored row by row, and writes them as uncompressed
 * TGA files. Noise hashes the lattice corners around a point and eases between them, so the same
 * seed and point always give the same value. A period wraps the lattice indexes so the noise
 * tiles.
 */
#include "tools/assetgen/image.h"

#include <algorithm>
#include <cmath>
#include <fstream>

namespace assetgen {

namespace {

// Clamps to 0..1 and rounds: 0.5 gives 127.5, which rounds to 128.
uint8_t byte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// A hash of a lattice point: the same point always gives the same value.
float lattice(int x, int y, uint32_t seed) {
  uint32_t h = seed * 0x9E3779B1u ^ static_cast<uint32_t>(x) * 0x85EBCA6Bu ^ static_cast<uint32_t>(y) * 0xC2B2AE35u;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  h *= 0x297A2D39u;
  h ^= h >> 15;
  // The low 24 bits over 0xFFFFFF give a value from 0 to 1 inclusive.
  return static_cast<float>(h & 0xFFFFFF) / static_cast<float>(0xFFFFFF);
}

// A modulo that stays non-negative: -1 with period 4 gives 3, and period 0 leaves v as it is.
int wrap(int v, int period) { return period > 0 ? ((v % period) + period) % period : v; }

}  // namespace

rgba mix(const rgba& x, const rgba& y, float t) {
  return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
}

rgba shade(const rgba& c, float factor) { return {c.r * factor, c.g * factor, c.b * factor, c.a}; }

image::image(int width, int height, rgba fill) : w(width), h(height), px(static_cast<size_t>(width) * height, fill) {}

void image::blend(int x, int y, const rgba& c, float cover) {
  if (x < 0 || y < 0 || x >= w || y >= h) return;
  rgba& p = at(x, y);
  const float a = std::clamp(c.a * cover, 0.0f, 1.0f);
  // Colour moves toward c by the effective alpha. Coverage grows toward 1 the same way, so an
  // opaque pixel stays opaque.
  p = {p.r + (c.r - p.r) * a, p.g + (c.g - p.g) * a, p.b + (c.b - p.b) * a, p.a + (1 - p.a) * a};
}

// The rectangle is half-open, from x0 up to but not including x1, and clipped to the image.
void image::fill_rect(int x0, int y0, int x1, int y1, const rgba& c) {
  for (int y = std::max(0, y0); y < std::min(h, y1); y++)
    for (int x = std::max(0, x0); x < std::min(w, x1); x++) at(x, y) = c;
}

image image::flipped() const {
  image out(w, h);
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) out.at(x, y) = at(x, h - 1 - y);
  return out;
}

bool write_tga(const std::filesystem::path& path, const image& img, bool alpha) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  const uint8_t bits = alpha ? 32 : 24;
  // Type 2 is uncompressed true colour. Width and height are stored low byte first, and the last
  // byte gives 8 alpha bits when alpha is written.
  const uint8_t header[18] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                              static_cast<uint8_t>(img.w), static_cast<uint8_t>(img.w >> 8),
                              static_cast<uint8_t>(img.h), static_cast<uint8_t>(img.h >> 8),
                              bits, static_cast<uint8_t>(alpha ? 8 : 0)};
  out.write(reinterpret_cast<const char*>(header), sizeof header);
  std::vector<uint8_t> bytes;
  bytes.reserve(img.px.size() * (alpha ? 4 : 3));
  for (const rgba& p : img.px) {
    bytes.insert(bytes.end(), {byte(p.b), byte(p.g), byte(p.r)});
    if (alpha) bytes.push_back(byte(p.a));
  }
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

float value_noise(float x, float y, float cell, uint32_t seed, int period) {
  const float u = x / cell, v = y / cell;
  const int i = static_cast<int>(std::floor(u)), j = static_cast<int>(std::floor(v));
  float fu = u - static_cast<float>(i), fv = v - static_cast<float>(j);
  // Smoothstep, 3t² − 2t³, has zero slope at the lattice lines, so cells join smoothly. For
  // example, x 10 with cell 4 gives u 2.5, column 2 and fu 0.5, which stays 0.5.
  fu = fu * fu * (3 - 2 * fu);
  fv = fv * fv * (3 - 2 * fv);
  // With period 4, column 3's right neighbour wraps to 0.
  const int i0 = wrap(i, period), i1 = wrap(i + 1, period), j0 = wrap(j, period), j1 = wrap(j + 1, period);
  const float a = lattice(i0, j0, seed), b = lattice(i1, j0, seed);
  const float c = lattice(i0, j1, seed), d = lattice(i1, j1, seed);
  return (a + (b - a) * fu) + ((c + (d - c) * fu) - (a + (b - a) * fu)) * fv;
}

float fractal_noise(float x, float y, float cell, int octaves, uint32_t seed, int period) {
  float sum = 0, weight = 0, amplitude = 1;
  for (int o = 0; o < octaves; o++) {
    sum += value_noise(x, y, cell, seed + static_cast<uint32_t>(o) * 101u, period) * amplitude;
    weight += amplitude;
    amplitude *= 0.5f;
    cell *= 0.5f;
    // Cells halve as periods double, so every octave repeats over the same distance. Dividing by
    // the summed weights keeps 0..1; three octaves weigh 1.75.
    period *= 2;
  }
  return sum / weight;
}

}  // namespace assetgen
