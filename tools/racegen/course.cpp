/*
 * Turns control pairs into a closed course: dense Catmull-Rom samples round the loop are resampled
 * at equal arc length into points_, each then given a tangent and a curvature from its two
 * neighbours. index then sorts the points into a grid of reach-sized cells, which the constructor
 * builds last because nearest_to depends on it. at interpolates between stored points, and
 * nearest_to searches the cells round a place and refines along the nearest point's tangent.
 */
#include "tools/racegen/course.h"

#include <algorithm>
#include <cmath>

namespace racegen {

namespace {

struct xz {
  float x, z;
};

// Uniform Catmull-Rom on the span from p1 to p2: t 0 gives p1 and t 1 gives p2.
xz catmull_rom(xz p0, xz p1, xz p2, xz p3, float t) {
  const float t2 = t * t, t3 = t2 * t;
  auto f = [&](float a, float b, float c, float d) {
    return 0.5f * (2 * b + (-a + c) * t + (2 * a - 5 * b + 4 * c - d) * t2 + (-a + 3 * b - 3 * c + d) * t3);
  };
  return {f(p0.x, p1.x, p2.x, p3.x), f(p0.z, p1.z, p2.z, p3.z)};
}

}  // namespace

course::course(const std::vector<float>& control_xz, float spacing) {
  std::vector<xz> c;
  // A trailing odd value has no partner and is dropped.
  for (size_t i = 0; i + 1 < control_xz.size(); i += 2) c.push_back({control_xz[i], control_xz[i + 1]});
  const size_t n = c.size();
  // Dense samples of the spline, then points every `spacing` along it.
  std::vector<xz> dense;
  const int per_span = 200;
  for (size_t i = 0; i < n; i++)
    for (int k = 0; k < per_span; k++)
      dense.push_back(catmull_rom(c[(i + n - 1) % n], c[i], c[(i + 1) % n], c[(i + 2) % n],
                                  static_cast<float>(k) / per_span));
  // The first sample is repeated so the last span closes the loop.
  dense.push_back(dense.front());
  float walked = 0, next = 0;
  for (size_t i = 0; i + 1 < dense.size(); i++) {
    const float dx = dense[i + 1].x - dense[i].x, dz = dense[i + 1].z - dense[i].z;
    const float step = std::sqrt(dx * dx + dz * dz);
    // A point falls at every multiple of spacing inside this segment: with walked 10, step 0.3,
    // next 10.2 and spacing 1, f is 0.667 and next becomes 11.2. The step > 0 test skips
    // zero-length segments, which would otherwise divide by zero.
    while (next <= walked + step && step > 0) {
      const float f = (next - walked) / step;
      course_point p;
      p.x = dense[i].x + dx * f;
      p.z = dense[i].z + dz * f;
      p.s = next;
      points_.push_back(p);
      next += spacing;
    }
    walked += step;
  }
  length_ = walked;
  const size_t m = points_.size();
  for (size_t i = 0; i < m; i++) {
    // Tangents are central differences across both neighbours, wrapping at the ends of the loop.
    const course_point &a = points_[(i + m - 1) % m], &b = points_[(i + 1) % m];
    const float dx = b.x - a.x, dz = b.z - a.z, l = std::sqrt(dx * dx + dz * dz);
    points_[i].tx = dx / l;
    points_[i].tz = dz / l;
  }
  for (size_t i = 0; i < m; i++) {
    const course_point &a = points_[(i + m - 1) % m], &b = points_[(i + 1) % m];
    // The change of direction toward the left, per unit of length.
    const float dtx = b.tx - a.tx, dtz = b.tz - a.tz;
    // The tangent change across the neighbours, dotted with the left direction (tz, -tx), over the
    // two steps between them.
    points_[i].turn = (dtx * points_[i].tz - dtz * points_[i].tx) / (2 * spacing);
  }
  index();
}

course_point course::at(float s) const {
  // Wraps any s into [0, length_): s -5 on a course of 100 gives 95.
  const float l = std::fmod(std::fmod(s, length_) + length_, length_);
  const float spacing = points_.size() > 1 ? points_[1].s : 1.0f;
  // The last span back to point 0 is shorter than spacing, so the index is held to the last point
  // and f is clamped; tangent and turn are copied from a, not interpolated.
  const size_t i = std::min(points_.size() - 1, static_cast<size_t>(l / spacing));
  const course_point &a = points_[i], &b = points_[(i + 1) % points_.size()];
  const float f = std::clamp((l - a.s) / spacing, 0.0f, 1.0f);
  course_point p = a;
  p.x = a.x + (b.x - a.x) * f;
  p.z = a.z + (b.z - a.z) * f;
  p.s = l;
  return p;
}

void course::index() {
  float x1 = -1e9f, z1 = -1e9f;
  cell_x0_ = cell_z0_ = 1e9f;
  for (const course_point& p : points_) {
    cell_x0_ = std::min(cell_x0_, p.x);
    cell_z0_ = std::min(cell_z0_, p.z);
    x1 = std::max(x1, p.x);
    z1 = std::max(z1, p.z);
  }
  cells_x_ = static_cast<int>((x1 - cell_x0_) / reach) + 1;
  cells_z_ = static_cast<int>((z1 - cell_z0_) / reach) + 1;
  cells_.assign(static_cast<size_t>(cells_x_) * cells_z_, {});
  for (size_t i = 0; i < points_.size(); i++) {
    const int cx = static_cast<int>((points_[i].x - cell_x0_) / reach);
    const int cz = static_cast<int>((points_[i].z - cell_z0_) / reach);
    cells_[static_cast<size_t>(cz) * cells_x_ + cx].push_back(i);
  }
}

course::nearest course::nearest_to(float x, float z) const {
  nearest best;
  // Floor makes places before the grid's origin fall into negative cells, which the bounds test
  // skips.
  const int cx = static_cast<int>(std::floor((x - cell_x0_) / reach));
  const int cz = static_cast<int>(std::floor((z - cell_z0_) / reach));
  size_t found = points_.size();
  // Starting at reach squared admits only points nearer than reach, and the 3 by 3 cells of reach
  // units hold every such point.
  float best_d2 = reach * reach;
  for (int j = cz - 1; j <= cz + 1; j++)
    for (int i = cx - 1; i <= cx + 1; i++) {
      if (i < 0 || j < 0 || i >= cells_x_ || j >= cells_z_) continue;
      for (size_t k : cells_[static_cast<size_t>(j) * cells_x_ + i]) {
        const float dx = x - points_[k].x, dz = z - points_[k].z;
        const float d2 = dx * dx + dz * dz;
        if (d2 < best_d2) {
          best_d2 = d2;
          found = k;
        }
      }
    }
  if (found == points_.size()) return best;
  // Refine on the segment to the neighbour on the nearer side.
  const size_t m = points_.size();
  const course_point& p = points_[found];
  // The offset along the tangent is clamped to one spacing, so the foot stays on the segments next
  // to the found point.
  float along = (x - p.x) * p.tx + (z - p.z) * p.tz;
  const float spacing = m > 1 ? points_[1].s : 1.0f;
  along = std::clamp(along, -spacing, spacing);
  const float cxp = p.x + p.tx * along, czp = p.z + p.tz * along;
  const float dx = x - cxp, dz = z - czp;
  best.distance = std::sqrt(dx * dx + dz * dz);
  best.side = dx * p.tz - dz * p.tx;
  // Adding length_ keeps s non-negative when along is negative near the start.
  best.s = std::fmod(p.s + along + length_, length_);
  return best;
}

}  // namespace racegen
