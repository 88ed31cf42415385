#include "tools/racegen/scenery.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdio>

namespace racegen {

namespace {

constexpr float kDegrees = 57.29578f;

struct lcg {
  uint32_t state;
  float next() {  // 0..1
    state = state * 1664525u + 1013904223u;
    return static_cast<float>(state >> 8) / static_cast<float>(1 << 24);
  }
};

std::string line(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string line(const char* format, ...) {
  char text[256];
  va_list args;
  va_start(args, format);
  vsnprintf(text, sizeof text, format, args);
  va_end(args);
  return std::string(text) + "\n";
}

// A point beside the course: `offset` to the left of the centre line at `s`.
void beside(const course& road, float s, float offset, float& x, float& z) {
  const course_point p = road.at(s);
  x = p.x + p.tz * offset;
  z = p.z - p.tx * offset;
}

// Clear of every part of the road by `margin` beyond its edge.
bool off_road(const land& ground, float x, float z, float margin) {
  return ground.road().nearest_to(x, z).distance > ground.shape().road_half_width + margin;
}

// Cones along the inside of the bends that lie on the flat (the marks stand
// at height 0 whatever the ground), and two rows after the start.
std::string cones(const land& ground) {
  const course& road = ground.road();
  const float hw = ground.shape().road_half_width;
  std::string out;
  float last = -100;
  for (const course_point& p : road.points()) {
    if (std::fabs(p.turn) < 1.0f / 55.0f || std::fabs(ground.road_height(p.s)) > 0.05f || p.s - last < 7) continue;
    float x, z;
    beside(road, p.s, (p.turn > 0 ? 1.0f : -1.0f) * (hw + 0.9f), x, z);
    if (!off_road(ground, x, z, 0.5f)) continue;
    out += line("/addobj kdx_mark cone.ms3d 6 %.0f %.2f %.2f", p.s * 37.0f, x, z);
    last = p.s;
  }
  for (float s = 22; s <= 52; s += 10)
    for (float side : {-1.0f, 1.0f}) {
      float x, z;
      beside(road, s, side * (hw + 0.9f), x, z);
      out += line("/addobj kdx_mark cone.ms3d 6 %.0f %.2f %.2f", s * 11.0f, x, z);
    }
  return out;
}

// Barriers, 4 long, end to end on the outside of the bends and between the
// road and the lake.
std::string barriers(const land& ground) {
  const course& road = ground.road();
  const float hw = ground.shape().road_half_width;
  std::string out;
  float last = -100;
  for (const course_point& p : road.points()) {
    if (p.s - last < 4.2f) continue;
    const bool bend = std::fabs(p.turn) > 1.0f / 45.0f;
    float lx, lz;
    beside(road, p.s, hw + 4.5f, lx, lz);
    float rx, rz;
    beside(road, p.s, -(hw + 4.5f), rx, rz);
    const float lake = ground.shape().lake_radius * 1.9f;
    const bool lake_left = lx * lx + lz * lz < lake * lake, lake_right = rx * rx + rz * rz < lake * lake;
    if (!bend && !lake_left && !lake_right) continue;
    // The outside of a bend is away from its turn; by the lake, its side.
    const float side = bend ? (p.turn > 0 ? -1.0f : 1.0f) : (lake_left ? 1.0f : -1.0f);
    float x, z;
    beside(road, p.s, side * (hw + 4.5f), x, z);
    if (!off_road(ground, x, z, 3.5f)) continue;
    // The model lies along x: turned so that x runs with the road.
    const float yaw = std::atan2(-p.tz, p.tx) * kDegrees;
    out += line("/addobj static barrier.ms3d %.1f %.2f %.2f %.2f", yaw, x, ground.ground(x, z) - 0.05f, z);
    last = p.s;
  }
  return out;
}

// Trees, rocks and tents over the meadows and up the hills, clear of the
// road and the water.
std::string props(const land& ground) {
  const land_shape& shape = ground.shape();
  lcg rnd{2024};
  std::string out;
  int trees = 0, rocks = 0;
  for (int tries = 0; tries < 4000 && (trees < 90 || rocks < 14); tries++) {
    const float x = (rnd.next() - 0.5f) * (shape.size - 30), z = (rnd.next() - 0.5f) * (shape.size - 30);
    const float yaw = rnd.next() * 360;
    const float h = ground.ground(x, z);
    if (h < shape.water_level + 0.9f || ground.slope(x, z) > 0.6f || x * x + z * z < 60 * 60) continue;
    if (!off_road(ground, x, z, 7)) continue;
    if (trees < 90) {
      const bool fir = h > 8 || rnd.next() < 0.4f;
      out += line("/addobj decor %s %.0f %.2f %.2f %.2f", fir ? "fir.ms3d" : "tree.ms3d", yaw, x, h - 0.2f, z);
      trees++;
    } else {
      out += line("/addobj plane rock.ms3d %.0f %.2f %.2f", yaw, x, z);
      rocks++;
    }
  }
  // Tents of the spectators along the start straight, on the outer side.
  for (float s = 25; s <= 85; s += 15) {
    float x, z;
    beside(ground.road(), s, -(shape.road_half_width + 13), x, z);
    if (off_road(ground, x, z, 6)) out += line("/addobj plane tent.ms3d %.0f %.2f %.2f", s * 3, x, z);
  }
  return out;
}

}  // namespace

float heading_along(const course& road, float s) {
  const course_point p = road.at(s);
  return std::atan2(p.tx, p.tz) * kDegrees;
}

std::string race_file(const land& ground, const race_plan& plan) {
  const course& road = ground.road();
  std::string out;
  out += line("/heightmap demo 0 %g 0", ground.shape().base);
  out += line("/skybox demo");
  out += line("/music demo");
  const size_t n = plan.checkpoints.size();
  for (size_t i = 0; i < n; i++) {
    const float s = plan.checkpoints[i];
    const course_point p = road.at(s);
    const bool finish = i + 1 == n;
    out += line("/addobj kdx_raceorder %zu %d %.2f %.2f %.2f", i, finish ? 1 : 0, p.x, ground.ground(p.x, p.z) + 0.5f,
                p.z);
    if (plan.lap && i == 0) continue;  // the finish gate stands here
    out += line("/addobj static %s %.1f %.2f %.2f %.2f", finish ? "gate_finish.ms3d" : "gate.ms3d",
                heading_along(road, s), p.x, ground.ground(p.x, p.z) - 0.1f, p.z);
  }
  out += cones(ground);
  out += barriers(ground);
  out += props(ground);
  return out;
}

}  // namespace racegen
