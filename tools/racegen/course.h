#pragma once
// A race course as a smooth closed line over the ground: a spline through a
// few control points, sampled every `spacing` units of its length, with a
// quick search for the point of the line nearest to any place. Seen from the
// driver's seat with y up, the left of a direction (tx, tz) is (tz, -tx): the
// car's own files have +x ahead and +z on the right.
#include <cstddef>
#include <vector>

namespace racegen {

struct course_point {
  float x = 0, z = 0;    // position on the ground plane
  float s = 0;           // distance along the course from its start
  float tx = 1, tz = 0;  // unit direction of travel
  float turn = 0;        // curvature, 1 / radius: positive where the course bends to the left
};

class course {
 public:
  // A closed Catmull-Rom spline through the control points (x, z).
  course(const std::vector<float>& control_xz, float spacing);

  const std::vector<course_point>& points() const { return points_; }
  float length() const { return length_; }
  // The point `s` along the course, wrapping around the loop.
  course_point at(float s) const;

  struct nearest {
    float distance = 1e9f;  // from the centre line, never negative
    float side = 0;         // positive on the left of the direction of travel
    float s = 0;            // where along the course
  };
  // The nearest point of the centre line, when it is within `reach` units
  // (farther places answer distance 1e9).
  nearest nearest_to(float x, float z) const;
  static constexpr float reach = 24.0f;

 private:
  void index();
  std::vector<course_point> points_;
  float length_ = 0;
  // Points by square cells of `reach` units, for nearest_to.
  float cell_x0_ = 0, cell_z0_ = 0;
  int cells_x_ = 0, cells_z_ = 0;
  std::vector<std::vector<size_t>> cells_;
};

}  // namespace racegen
