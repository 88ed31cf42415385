#include "tools/racegen/land.h"

#include <algorithm>
#include <cmath>

namespace racegen {

namespace {

float smoothstep(float e0, float e1, float x) {
  const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

}  // namespace

land::land(const course& road, const land_shape& shape) : road_(road), shape_(shape) {
  // The road follows the hills, smoothed along its length, then held to a
  // gradient a small car can climb.
  const auto& p = road.points();
  const size_t n = p.size();
  std::vector<float> h(n);
  for (size_t i = 0; i < n; i++) h[i] = hills(p[i].x, p[i].z);
  const float spacing = n > 1 ? p[1].s : 1.0f;
  const int window = static_cast<int>(30.0f / spacing);
  for (int pass = 0; pass < 3; pass++) {
    std::vector<float> smooth(n);
    for (size_t i = 0; i < n; i++) {
      float sum = 0;
      const long count = static_cast<long>(n);
      for (int k = -window; k <= window; k++) sum += h[static_cast<size_t>((static_cast<long>(i) + k + count) % count)];
      smooth[i] = sum / static_cast<float>(2 * window + 1);
    }
    h.swap(smooth);
  }
  const float grade = 0.16f * spacing;
  for (int pass = 0; pass < 4; pass++)
    for (size_t k = 0; k < 2 * n; k++) {
      const size_t i = k % n, before = (i + n - 1) % n;
      h[i] = std::clamp(h[i], h[before] - grade, h[before] + grade);
      const size_t j = (2 * n - 1 - k) % n, after = (j + 1) % n;
      h[j] = std::clamp(h[j], h[after] - grade, h[after] + grade);
    }
  profile_ = h;

  const int m = shape_.samples;
  const float cell = shape_.size / static_cast<float>(m);
  samples_.assign(static_cast<size_t>(m) * m, 0);
  for (int j = 0; j < m; j++)
    for (int i = 0; i < m; i++) {
      const float g = ground_exact(i * cell - shape_.size / 2, j * cell - shape_.size / 2);
      const float red = std::clamp(std::round((g - shape_.base) / shape_.scale * 256.0f), 0.0f, 255.0f);
      samples_[static_cast<size_t>(j) * m + i] = red * shape_.scale / 256.0f;
    }
}

float land::hills(float x, float z) const {
  // The land is drawn up on a map with north up, turned half round in the
  // world: map east is world -x, map north world -z. The start straight in
  // the map's south then runs toward -x, where a reset car faces.
  const float east = -x, north = -z;
  const float half = shape_.size / 2;
  // Meadows in the south where the course starts, hills rising north and
  // west, a ridge along the north, mountains round the edge.
  const float northward = smoothstep(-90.0f, 40.0f, north);
  const float rolling = 7.0f * (assetgen::fractal_noise(east + half, north + half, 90, 3, 21) - 0.35f) * northward;
  const float ridge = 13.0f * smoothstep(70.0f, 160.0f, north);
  const float west = 9.0f * std::exp(-((east + 130) * (east + 130) + (north - 10) * (north - 10)) / (2 * 45.0f * 45.0f));
  const float edge = std::pow(std::pow(std::fabs(x), 4.0f) + std::pow(std::fabs(z), 4.0f), 0.25f);
  const float mountains =
      28.0f * smoothstep(half - 45, half - 5, edge) * (0.7f + 0.6f * assetgen::value_noise(x + half, z + half, 40, 5));
  float h = std::max(0.0f, rolling) + ridge + west + mountains;
  // No ground below the water under its square but the lake: a bowl in the
  // middle, the land flattened round its shore.
  const float shore = shape_.water_level + 0.8f;
  const float ws = shape_.water_size / 2;
  h = std::max(h, shore * smoothstep(ws + 25, ws + 2, std::max(std::fabs(x), std::fabs(z))));
  const float d = std::sqrt(x * x + z * z) / shape_.lake_radius;
  h += (shore - h) * smoothstep(1.5f, 1.0f, d);
  h -= (shape_.water_level + 3.5f) * smoothstep(1.0f, 0.55f, d);
  return h;
}

float land::road_height(float s) const {
  const auto& p = road_.points();
  const float spacing = p.size() > 1 ? p[1].s : 1.0f;
  const float l = std::fmod(std::fmod(s, road_.length()) + road_.length(), road_.length());
  const size_t i = std::min(p.size() - 1, static_cast<size_t>(l / spacing));
  const float f = std::clamp((l - p[i].s) / spacing, 0.0f, 1.0f);
  return profile_[i] + (profile_[(i + 1) % p.size()] - profile_[i]) * f;
}

float land::ground_exact(float x, float z) const {
  const float wild = hills(x, z);
  const course::nearest n = road_.nearest_to(x, z);
  if (n.distance > 1e8f) return wild;
  // Flat across the road and its shoulders, then an embankment or a cutting
  // back to the hills.
  const float w = smoothstep(shape_.road_half_width + 3, shape_.road_half_width + 16, n.distance);
  const float r = road_height(n.s);
  return r + (wild - r) * w;
}

float land::ground(float x, float z) const {
  const int m = shape_.samples;
  const float cell = shape_.size / static_cast<float>(m);
  auto sample = [&](float u, float v) {
    if (!(u >= 0) || !(v >= 0) || u >= static_cast<float>(m) || v >= static_cast<float>(m)) return 0.0f;
    return samples_[static_cast<size_t>(v) * m + static_cast<size_t>(u)];
  };
  const float u = (x + shape_.size / 2) / cell, v = (z + shape_.size / 2) / cell;
  const float e = sample(u, v), g = sample(u + 1, v), l = sample(u, v + 1), mm = sample(u + 1, v + 1);
  const float fu = u - std::trunc(u), fv = v - std::trunc(v);
  const float o = e + (g - e) * fu;
  return shape_.base + o + ((l + fu * (mm - l)) - o) * fv;
}

float land::slope(float x, float z) const {
  const float d = 1.5f;
  const float gx = (ground_exact(x + d, z) - ground_exact(x - d, z)) / (2 * d);
  const float gz = (ground_exact(x, z + d) - ground_exact(x, z - d)) / (2 * d);
  return std::sqrt(gx * gx + gz * gz);
}

assetgen::image land::height_image() const {
  const int m = shape_.samples;
  assetgen::image img(m, m);
  for (int j = 0; j < m; j++)
    for (int i = 0; i < m; i++) {
      const float v = samples_[static_cast<size_t>(j) * m + i] / shape_.scale * 256.0f / 255.0f;
      img.at(i, j) = {v, v, v, 1};
    }
  return img;
}

}  // namespace racegen
