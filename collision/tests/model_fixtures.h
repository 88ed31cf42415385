#pragma once
// Shapes and placements for the collision tests and the benchmark.
#include <array>
#include <cmath>

#include "collision/coldet.h"

using row_matrix = std::array<float, 16>;

// Rotation about z by roll, then x by pitch, then y by yaw (degrees), then a
// move, as the engine's world matrices are built (row vectors).
inline row_matrix place(float x, float y, float z, float yaw = 0, float pitch = 0, float roll = 0) {
  const float k = 0.017453292f;
  const float cy = std::cos(yaw * k), sy = std::sin(yaw * k);
  const float cp = std::cos(pitch * k), sp = std::sin(pitch * k);
  const float cr = std::cos(roll * k), sr = std::sin(roll * k);
  // Rz x Rx x Ry, written out.
  return {cr * cy + sr * sp * sy, sr * cp, -cr * sy + sr * sp * cy, 0,
          -sr * cy + cr * sp * sy, cr * cp, sr * sy + cr * sp * cy, 0,
          cp * sy, -sp, cp * cy, 0,
          x, y, z, 1};
}

// An axis-aligned box from lo to hi as twelve triangles.
inline void add_box(CollisionModel3D* m, float lx, float ly, float lz, float hx, float hy, float hz) {
  const float c[8][3] = {{lx, ly, lz}, {hx, ly, lz}, {hx, hy, lz}, {lx, hy, lz},
                         {lx, ly, hz}, {hx, ly, hz}, {hx, hy, hz}, {lx, hy, hz}};
  const int faces[6][4] = {{0, 1, 2, 3}, {4, 5, 6, 7}, {0, 1, 5, 4},
                           {3, 2, 6, 7}, {0, 3, 7, 4}, {1, 2, 6, 5}};
  for (const auto& f : faces) {
    m->add_triangle(c[f[0]], c[f[1]], c[f[2]]);
    m->add_triangle(c[f[0]], c[f[2]], c[f[3]]);
  }
}

// A finalised box model centred on the origin with the given half sizes.
inline CollisionModel3D* make_box(float hx, float hy, float hz) {
  CollisionModel3D* m = newCollisionModel3D(false);
  add_box(m, -hx, -hy, -hz, hx, hy, hz);
  m->finalise();
  return m;
}

// A finalised sphere of radius r around the origin: 2 x rings x segments
// triangles (some at the poles have no area and are left out).
inline CollisionModel3D* make_sphere(float r, int rings, int segments) {
  CollisionModel3D* m = newCollisionModel3D(false);
  m->reserve_triangles(2 * rings * segments);
  auto point = [&](int i, int j, float* out) {
    const float theta = 3.14159265f * i / rings, phi = 6.2831853f * j / segments;
    out[0] = r * std::sin(theta) * std::cos(phi);
    out[1] = r * std::cos(theta);
    out[2] = r * std::sin(theta) * std::sin(phi);
  };
  for (int i = 0; i < rings; ++i)
    for (int j = 0; j < segments; ++j) {
      float a[3], b[3], c[3], d[3];
      point(i, j, a), point(i + 1, j, b), point(i + 1, j + 1, c), point(i, j + 1, d);
      m->add_triangle(a, b, c);
      m->add_triangle(a, c, d);
    }
  m->finalise();
  return m;
}

// A finalised closed frustum standing on the origin, a track cone's shape:
// radius r0 at the bottom, r1 at height h, `sides` faces around, both ends
// capped.
inline CollisionModel3D* make_frustum(float r0, float r1, float h, int sides) {
  CollisionModel3D* m = newCollisionModel3D(false);
  auto ring = [&](int i, float r, float y, float* out) {
    const float a = 6.2831853f * i / sides;
    out[0] = r * std::cos(a);
    out[1] = y;
    out[2] = r * std::sin(a);
  };
  const float bottom[3] = {0, 0, 0}, top[3] = {0, h, 0};
  for (int i = 0; i < sides; ++i) {
    float a[3], b[3], c[3], d[3];
    ring(i, r0, 0, a), ring(i + 1, r0, 0, b), ring(i + 1, r1, h, c), ring(i, r1, h, d);
    m->add_triangle(a, b, c);
    m->add_triangle(a, c, d);
    m->add_triangle(bottom, b, a);
    m->add_triangle(top, d, c);
  }
  m->finalise();
  return m;
}
