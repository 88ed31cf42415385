#pragma once
// Building MS3D models out of flat-shaded faces: each triangle gets its own
// three vertices and its face normal, and texture coordinates in the image's
// own terms (s to the right, t down from the picture's top row).
#include <vector>

#include "tools/modelgen/modelgen.h"

namespace modelgen {

struct vec3 {
  float x = 0, y = 0, z = 0;
};
vec3 operator+(vec3 a, vec3 b);
vec3 operator-(vec3 a, vec3 b);
vec3 operator*(vec3 a, float k);
vec3 cross(vec3 a, vec3 b);
vec3 normalized(vec3 a);

struct uv {
  float s = 0, t = 0;
};

// A rectangle of a texture, in 0..1 of its width and height.
struct region {
  float s0 = 0, t0 = 0, s1 = 1, t1 = 1;
  uv at(float fs, float ft) const { return {s0 + (s1 - s0) * fs, t0 + (t1 - t0) * ft}; }
};

class model_builder {
 public:
  explicit model_builder(Ms3dModel& m) : m_(m) {}

  // A new material (texture file name) and its group; later faces go into it.
  void material(const std::string& texture, float transparency = 0);
  // Uses the group of an earlier material again.
  void use(int material_index);

  // One face, seen from the side its front faces: corners counter-clockwise.
  void tri(vec3 a, vec3 b, vec3 c, uv ta, uv tb, uv tc);
  void quad(vec3 a, vec3 b, vec3 c, vec3 d, const region& r);
  // A convex polygon; texture coordinates by projecting the corners onto
  // the plane of the two axes given (0 x, 1 y, 2 z), scaled into the region
  // over [lo, hi] of those axes.
  void polygon(const std::vector<vec3>& corners, const region& r, int axis_s, int axis_t, vec3 lo, vec3 hi);
  // An axis-aligned box, each face mapped onto the whole region.
  void box(vec3 lo, vec3 hi, const region& r);

 private:
  Ms3dModel& m_;
  int group_ = -1;
};

}  // namespace modelgen
