/*
 * Implements the vector helpers and a builder that appends flat-shaded faces to an Ms3dModel it
 * holds by reference. material adds a material with its own group and makes that group current,
 * and use switches back to an earlier one. tri is the single writer of geometry: it appends three
 * new vertices, the face normal and the triangle's index into the current group. quad, polygon and
 * box all go through tri, so their faces land in whichever group is current.
 */
#include "tools/modelgen/shapes.h"

#include <cmath>

namespace modelgen {

vec3 operator+(vec3 a, vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
vec3 operator-(vec3 a, vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
vec3 operator*(vec3 a, float k) { return {a.x * k, a.y * k, a.z * k}; }
vec3 cross(vec3 a, vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
vec3 normalized(vec3 a) {
  const float l = std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z);
  // A zero-length vector, such as the normal of a triangle whose corners lie on one line, yields
  // straight up instead of a division by zero.
  return l > 1e-9f ? a * (1.0f / l) : vec3{0, 1, 0};
}

namespace {
float axis_of(vec3 v, int axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }
}  // namespace

void model_builder::material(const std::string& texture, float transparency) {
  Ms3dMaterial mat;
  mat.name = mat.texture = texture;
  mat.transparency = transparency;
  m_.materials.push_back(mat);
  Ms3dGroup g;
  // The group takes the texture name up to its first dot, so "wheel.tga" gives "wheel"; a name
  // without a dot is kept whole.
  g.name = texture.substr(0, texture.find('.'));
  g.material = static_cast<int8_t>(m_.materials.size() - 1);
  m_.groups.push_back(g);
  group_ = static_cast<int>(m_.groups.size() - 1);
}

// Every group is checked, so the last group with that material wins; an index no group uses leaves
// the current group unchanged.
void model_builder::use(int material_index) {
  for (size_t g = 0; g < m_.groups.size(); g++)
    if (m_.groups[g].material == material_index) group_ = static_cast<int>(g);
}

void model_builder::tri(vec3 a, vec3 b, vec3 c, uv ta, uv tb, uv tc) {
  // A face drawn before any material call gets a "notex.tga" material and group made for it.
  if (group_ < 0) material("notex.tga");
  const vec3 n = normalized(cross(b - a, c - a));
  Ms3dTriangle t;
  const vec3 corners[3] = {a, b, c};
  const uv coords[3] = {ta, tb, tc};
  for (int k = 0; k < 3; k++) {
    t.v[k] = static_cast<uint16_t>(m_.vertices.size());
    m_.vertices.push_back({corners[k].x, corners[k].y, corners[k].z, -1});
    t.normals[k][0] = n.x;
    t.normals[k][1] = n.y;
    t.normals[k][2] = n.z;
    t.s[k] = coords[k].s;
    t.t[k] = coords[k].t;
  }
  // The index is taken before the push, so it is the triangle's own position in m_.triangles.
  m_.groups[group_].triangles.push_back(static_cast<uint16_t>(m_.triangles.size()));
  m_.triangles.push_back(t);
}

void model_builder::quad(vec3 a, vec3 b, vec3 c, vec3 d, const region& r) {
  // a bottom-left, b bottom-right, c top-right, d top-left of the picture.
  tri(a, b, c, r.at(0, 1), r.at(1, 1), r.at(1, 0));
  tri(a, c, d, r.at(0, 1), r.at(1, 0), r.at(0, 0));
}

void model_builder::polygon(const std::vector<vec3>& corners, const region& r, int axis_s, int axis_t, vec3 lo,
                            vec3 hi) {
  auto map = [&](vec3 p) {
    const float fs = (axis_of(p, axis_s) - axis_of(lo, axis_s)) / (axis_of(hi, axis_s) - axis_of(lo, axis_s));
    // ft is measured down from hi, so a corner at the top of the range gets t 0: with lo.y 0, hi.y
    // 2 and p.y 2, ft is 0.
    const float ft = (axis_of(hi, axis_t) - axis_of(p, axis_t)) / (axis_of(hi, axis_t) - axis_of(lo, axis_t));
    return r.at(fs, ft);
  };
  // A fan from the first corner: n corners give n - 2 triangles, and fewer than three give none.
  for (size_t i = 1; i + 1 < corners.size(); i++)
    tri(corners[0], corners[i], corners[i + 1], map(corners[0]), map(corners[i]), map(corners[i + 1]));
}

void model_builder::box(vec3 lo, vec3 hi, const region& r) {
  const vec3 p[8] = {{lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {lo.x, hi.y, lo.z}, {hi.x, hi.y, lo.z},
                     {lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, {lo.x, hi.y, hi.z}, {hi.x, hi.y, hi.z}};
  // Each quad's corner order makes cross(b - a, c - a) point out of the box: here it is (0, 0,
  // -1).
  quad(p[1], p[0], p[2], p[3], r);  // -z
  quad(p[4], p[5], p[7], p[6], r);  // +z
  quad(p[0], p[4], p[6], p[2], r);  // -x
  quad(p[5], p[1], p[3], p[7], r);  // +x
  quad(p[2], p[6], p[7], p[3], r);  // +y
  quad(p[0], p[1], p[5], p[4], r);  // -y
}

}  // namespace modelgen
