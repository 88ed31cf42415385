#include "tools/modelgen/demo_models.h"

#include <algorithm>
#include <cmath>

namespace modelgen {

namespace {

constexpr float kPi = 3.14159265f;

float dot(vec3 a, vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// A convex face that looks away from `inside`: its corners are turned round
// when they wind the other way.
void face_out(model_builder& b, std::vector<vec3> corners, vec3 inside, const region& r, int axis_s, int axis_t,
              vec3 lo, vec3 hi) {
  const vec3 n = cross(corners[1] - corners[0], corners[2] - corners[0]);
  if (dot(n, corners[0] - inside) < 0) std::reverse(corners.begin(), corners.end());
  b.polygon(corners, r, axis_s, axis_t, lo, hi);
}

// A small deterministic sequence in 0..1.
struct lcg {
  uint32_t state;
  float next() {
    state = state * 1664525u + 1013904223u;
    return static_cast<float>(state >> 8) / static_cast<float>(1 << 24);
  }
};

// ----- The car

// One cross-section of the body: its place along the car, the heights of its
// bottom and its top edge, and its half width.
struct station {
  float z, bottom, top, half_width;
};

// The body's outline at a station, eight corners around, rounded at the edges.
std::vector<vec3> section(const station& s, int corners) {
  const float hw = s.half_width, b = s.bottom, t = s.top;
  if (corners == 4) return {{-hw, b, s.z}, {-hw, t, s.z}, {hw, t, s.z}, {hw, b, s.z}};
  return {{-hw * 0.94f, b, s.z},        {-hw, b + 0.12f, s.z},        {-hw, t - 0.10f, s.z},
          {-hw * 0.90f, t, s.z},        {hw * 0.90f, t, s.z},         {hw, t - 0.10f, s.z},
          {hw, b + 0.12f, s.z},         {hw * 0.94f, b, s.z}};
}

const vec3 kCarLo{-0.9f, 0.0f, -2.0f}, kCarHi{0.9f, 1.4f, 2.0f};

// The region a body face is painted with, by the way it faces.
void body_face(model_builder& b, const std::vector<vec3>& corners, vec3 inside) {
  vec3 n = cross(corners[1] - corners[0], corners[2] - corners[0]);
  if (dot(n, corners[0] - inside) < 0) n = n * -1.0f;
  n = normalized(n);
  const float ax = std::fabs(n.x), ay = std::fabs(n.y), az = std::fabs(n.z);
  if (ay >= ax && ay >= az)
    face_out(b, corners, inside, n.y > 0 ? car_atlas::top : car_atlas::dark, 0, 2, kCarLo, kCarHi);
  else if (ax >= az)
    face_out(b, corners, inside, car_atlas::side, 2, 1, kCarLo, kCarHi);
  else
    face_out(b, corners, inside, n.z > 0 ? car_atlas::front : car_atlas::rear, 0, 1, kCarLo, kCarHi);
}

// The lower body: the sections lofted front to back, closed at both ends.
void lower_body(model_builder& b, const std::vector<station>& stations, int corners) {
  const float mid = (stations.front().bottom + stations.front().top) * 0.5f;
  for (size_t k = 0; k + 1 < stations.size(); k++) {
    const auto a = section(stations[k], corners), c = section(stations[k + 1], corners);
    const vec3 inside{0, mid, (stations[k].z + stations[k + 1].z) * 0.5f};
    for (int i = 0; i < corners; i++) {
      const int j = (i + 1) % corners;
      body_face(b, {a[i], a[j], c[j], c[i]}, inside);
    }
  }
  body_face(b, section(stations.front(), corners), {0, mid, 0});
  body_face(b, section(stations.back(), corners), {0, mid, 0});
}

// The cabin on top: windscreen, roof, rear window and the two side windows,
// narrowing toward the roof.
void cabin(model_builder& b, float belt, float roof, float front, float roof_front, float roof_back, float back,
           float belt_hw, float roof_hw) {
  const vec3 fl{belt_hw, belt, front}, fr{-belt_hw, belt, front};
  const vec3 tfl{roof_hw, roof, roof_front}, tfr{-roof_hw, roof, roof_front};
  const vec3 tbl{roof_hw, roof, roof_back}, tbr{-roof_hw, roof, roof_back};
  const vec3 bl{belt_hw, belt, back}, br{-belt_hw, belt, back};
  const vec3 inside{0, (belt + roof) * 0.5f, (front + back) * 0.5f};
  const vec3 lo{-belt_hw, belt, back}, hi{belt_hw, roof, front};
  face_out(b, {fr, fl, tfl, tfr}, inside, car_atlas::glass, 0, 2, lo, hi);
  face_out(b, {tfr, tfl, tbl, tbr}, inside, car_atlas::top, 0, 2, kCarLo, kCarHi);
  face_out(b, {tbr, tbl, bl, br}, inside, car_atlas::glass, 0, 2, lo, hi);
  face_out(b, {fl, bl, tbl, tfl}, inside, car_atlas::window, 2, 1, lo, hi);
  face_out(b, {fr, br, tbr, tfr}, inside, car_atlas::window, 2, 1, lo, hi);
}

// ----- Round things

// A ring of `n` points about the y axis at height y.
std::vector<vec3> ring(int n, float radius, float y, float turn = 0) {
  std::vector<vec3> p;
  for (int i = 0; i < n; i++) {
    const float a = 2 * kPi * (static_cast<float>(i) + turn) / static_cast<float>(n);
    p.push_back({radius * std::cos(a), y, radius * std::sin(a)});
  }
  return p;
}

// The side of a frustum between two rings, its texture wrapped once around
// the region; a closed top when `cap_top`.
void frustum(model_builder& b, int n, float r0, float y0, float r1, float y1, const region& r, bool cap_top,
             float turn = 0) {
  const auto lo = ring(n, r0, y0, turn), hi = ring(n, r1, y1, turn);
  for (int i = 0; i < n; i++) {
    const int j = (i + 1) % n;
    const float s0 = static_cast<float>(i) / n, s1 = static_cast<float>(i + 1) / n;
    const vec3 inside{0, (y0 + y1) * 0.5f, 0};
    std::vector<vec3> side = {lo[i], lo[j], hi[j], hi[i]};
    const vec3 nrm = cross(side[1] - side[0], side[2] - side[0]);
    if (dot(nrm, side[0] - inside) >= 0) {
      b.tri(lo[i], lo[j], hi[j], r.at(s0, 1), r.at(s1, 1), r.at(s1, 0));
      if (r1 > 1e-4f) b.tri(lo[i], hi[j], hi[i], r.at(s0, 1), r.at(s1, 0), r.at(s0, 0));
    } else {
      b.tri(lo[j], lo[i], hi[i], r.at(s1, 1), r.at(s0, 1), r.at(s0, 0));
      if (r1 > 1e-4f) b.tri(lo[j], hi[i], hi[j], r.at(s1, 1), r.at(s0, 0), r.at(s1, 0));
    }
  }
  if (cap_top && r1 > 1e-4f)
    face_out(b, hi, {0, y0, 0}, r, 0, 2, {-r1, 0, -r1}, {r1, 0, r1});
}

// A lumpy ball: rings of points between the poles, each pushed in or out a
// little, then squashed by `scale`.
void lump(model_builder& b, int n, int rings, vec3 centre, vec3 scale, uint32_t seed, const region& r) {
  lcg rnd{seed};
  std::vector<std::vector<vec3>> layers;
  for (int k = 0; k <= rings; k++) {
    const float phi = kPi * static_cast<float>(k) / rings;
    std::vector<vec3> layer;
    for (int i = 0; i < n; i++) {
      const float th = 2 * kPi * (static_cast<float>(i) + 0.5f * (k % 2)) / n;
      const float bump = (k == 0 || k == rings) ? 1.0f : 0.8f + 0.4f * rnd.next();
      layer.push_back({centre.x + scale.x * bump * std::sin(phi) * std::cos(th), centre.y + scale.y * std::cos(phi),
                       centre.z + scale.z * bump * std::sin(phi) * std::sin(th)});
    }
    layers.push_back(layer);
  }
  for (int k = 0; k < rings; k++)
    for (int i = 0; i < n; i++) {
      const int j = (i + 1) % n;
      const auto& a = layers[k];
      const auto& c = layers[k + 1];
      if (k > 0) face_out(b, {a[i], a[j], c[j]}, centre, r, 0, 1, centre - scale, centre + scale);
      if (k + 1 < rings) face_out(b, {a[i], c[j], c[i]}, centre, r, 0, 1, centre - scale, centre + scale);
    }
}

// A model drawn with one texture, and the builder that makes it.
struct one_texture_model {
  Ms3dModel model;
  model_builder build{model};
  explicit one_texture_model(const std::string& texture) {
    model.totalFrames = 1;
    build.material(texture);
  }
};

}  // namespace

Ms3dModel car_body_model(int lod) {
  one_texture_model made("car_body.tga");
  model_builder& b = made.build;
  static const std::vector<station> detailed = {
      {1.95f, 0.32f, 0.62f, 0.80f}, {1.85f, 0.26f, 0.76f, 0.86f}, {1.55f, 0.25f, 0.84f, 0.875f},
      {0.80f, 0.25f, 0.88f, 0.875f}, {-0.60f, 0.25f, 0.88f, 0.875f}, {-1.45f, 0.25f, 0.86f, 0.875f},
      {-1.80f, 0.26f, 0.84f, 0.86f}, {-1.95f, 0.32f, 0.70f, 0.80f}};
  static const std::vector<station> medium = {{1.95f, 0.30f, 0.66f, 0.82f}, {1.60f, 0.25f, 0.84f, 0.875f},
                                              {-1.50f, 0.25f, 0.86f, 0.875f}, {-1.95f, 0.30f, 0.72f, 0.82f}};
  static const std::vector<station> plain = {{1.95f, 0.25f, 0.80f, 0.875f}, {-1.95f, 0.25f, 0.84f, 0.875f}};
  if (lod <= 0) {
    lower_body(b, detailed, 8);
    cabin(b, 0.87f, 1.36f, 0.75f, 0.10f, -0.95f, -1.45f, 0.80f, 0.66f);
  } else if (lod == 1) {
    lower_body(b, medium, 8);
    cabin(b, 0.86f, 1.36f, 0.75f, 0.10f, -0.95f, -1.45f, 0.80f, 0.66f);
  } else if (lod == 2) {
    lower_body(b, plain, 8);
    cabin(b, 0.82f, 1.34f, 0.70f, 0.10f, -0.95f, -1.40f, 0.80f, 0.66f);
  } else {
    lower_body(b, plain, 4);
    cabin(b, 0.82f, 1.30f, 0.60f, 0.10f, -0.95f, -1.30f, 0.78f, 0.70f);
  }
  return made.model;
}

Ms3dModel car_wheel_model(int lod, float radius, float width) {
  one_texture_model made("car_wheel.tga");
  model_builder& b = made.build;
  const int n = lod <= 0 ? 16 : lod == 1 ? 12 : lod == 2 ? 8 : 6;
  const float hw = width * 0.5f;
  // The tyre's round face about the x axis: y and z around, x across.
  auto point = [&](int i, float x) {
    const float a = 2 * kPi * static_cast<float>(i) / n;
    return vec3{x, radius * std::cos(a), radius * std::sin(a)};
  };
  // The tread, its grooves running across: turned outward, corners in the
  // order (next, -x), (next, +x), (this, +x), (this, -x).
  const region& tr = wheel_atlas::tread;
  for (int i = 0; i < n; i++) {
    const float t0 = static_cast<float>(i) / n, t1 = static_cast<float>(i + 1) / n;
    const vec3 a0 = point(i, -hw), a1 = point(i, hw), b0 = point(i + 1, -hw), b1 = point(i + 1, hw);
    b.tri(b0, b1, a1, tr.at(0, t1), tr.at(1, t1), tr.at(1, t0));
    b.tri(b0, a1, a0, tr.at(0, t1), tr.at(1, t0), tr.at(0, t0));
  }
  std::vector<vec3> outer, inner;
  for (int i = 0; i < n; i++) {
    outer.push_back(point(i, -hw));
    inner.push_back(point(i, hw));
  }
  const vec3 lo{0, -radius, -radius}, hi{0, radius, radius};
  face_out(b, outer, {0, 0, 0}, wheel_atlas::rim, 2, 1, lo, hi);
  face_out(b, inner, {0, 0, 0}, region{0.24f, 0.02f, 0.26f, 0.04f}, 2, 1, lo, hi);  // the tyre's black
  return made.model;
}

Ms3dModel cone_model() {
  one_texture_model made("cone.tga");
  model_builder& b = made.build;
  frustum(b, 8, 0.22f, 0.05f, 0.03f, 0.72f, prop_atlas::first, true);
  b.box({-0.26f, 0.0f, -0.26f}, {0.26f, 0.05f, 0.26f}, prop_atlas::second);
  return made.model;
}

Ms3dModel fir_model() {
  one_texture_model made("tree.tga");
  model_builder& b = made.build;
  frustum(b, 6, 0.28f, 0.0f, 0.18f, 1.6f, prop_atlas::second, false);
  frustum(b, 7, 2.2f, 1.2f, 0.0f, 3.8f, prop_atlas::first, false, 0.0f);
  frustum(b, 7, 1.7f, 2.7f, 0.0f, 5.0f, prop_atlas::first, false, 0.5f);
  frustum(b, 7, 1.1f, 4.0f, 0.0f, 6.3f, prop_atlas::first, false, 0.25f);
  for (float y : {1.2f, 2.7f, 4.0f})  // the undersides of the three layers
    face_out(b, ring(7, y == 1.2f ? 2.2f : y == 2.7f ? 1.7f : 1.1f, y, y == 1.2f ? 0.0f : y == 2.7f ? 0.5f : 0.25f),
             {0, y + 1, 0}, prop_atlas::first, 0, 2, {-2.2f, 0, -2.2f}, {2.2f, 0, 2.2f});
  return made.model;
}

Ms3dModel leafy_tree_model(uint32_t seed) {
  one_texture_model made("tree.tga");
  model_builder& b = made.build;
  frustum(b, 6, 0.30f, 0.0f, 0.20f, 2.4f, prop_atlas::second, false);
  lump(b, 8, 5, {0, 3.4f, 0}, {2.0f, 1.7f, 2.0f}, seed, prop_atlas::first);
  return made.model;
}

Ms3dModel barrier_model() {
  one_texture_model made("barrier.tga");
  model_builder& b = made.build;
  // The profile across the barrier (z, y), extruded along x.
  const float half = 2.0f;
  const float pz[] = {0.32f, 0.26f, 0.11f, -0.11f, -0.26f, -0.32f};
  const float py[] = {0.0f, 0.25f, 0.80f, 0.80f, 0.25f, 0.0f};
  const vec3 inside{0, 0.3f, 0};
  const vec3 lo{-half, 0, -0.32f}, hi{half, 0.8f, 0.32f};
  for (int i = 0; i + 1 < 6; i++) {
    const std::vector<vec3> q = {{-half, py[i], pz[i]}, {half, py[i], pz[i]}, {half, py[i + 1], pz[i + 1]},
                                 {-half, py[i + 1], pz[i + 1]}};
    const bool top = i == 2;
    face_out(b, q, inside, top ? prop_atlas::second : prop_atlas::first, 0, top ? 2 : 1, lo, hi);
  }
  for (float x : {-half, half}) {
    std::vector<vec3> cap;
    for (int i = 0; i < 6; i++) cap.push_back({x, py[i], pz[i]});
    face_out(b, cap, inside, prop_atlas::second, 2, 1, lo, hi);
  }
  return made.model;
}

Ms3dModel gate_model(bool finish, float half_opening) {
  one_texture_model made(finish ? "gate_finish.tga" : "gate.tga");
  model_builder& b = made.build;
  const float w = 0.18f, top = 5.6f, post = half_opening + w;
  // The posts take a narrow strip of their picture, as narrow as they are.
  const region strip{0.0f, 0.5f, 0.06f, 1.0f};
  for (float x : {-post, post}) b.box({x - w, 0, -w}, {x + w, top, w}, strip);
  // The banner: its two broad faces show the picture, the edges the posts'.
  const vec3 lo{-post - w, 4.4f, -0.1f}, hi{post + w, top - 0.1f, 0.1f};
  const vec3 inside{0, 5.0f, 0};
  face_out(b, {{lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}}, inside,
           prop_atlas::first, 0, 1, lo, hi);
  face_out(b, {{hi.x, lo.y, lo.z}, {lo.x, lo.y, lo.z}, {lo.x, hi.y, lo.z}, {hi.x, hi.y, lo.z}}, inside,
           region{1, 0, 0, 0.5f}, 0, 1, lo, hi);  // mirrored, so it reads the same from behind
  face_out(b, {{lo.x, hi.y, lo.z}, {lo.x, hi.y, hi.z}, {hi.x, hi.y, hi.z}, {hi.x, hi.y, lo.z}}, inside, strip, 0, 2,
           lo, hi);
  face_out(b, {{lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, lo.y, hi.z}, {lo.x, lo.y, hi.z}}, inside, strip, 0, 2,
           lo, hi);
  return made.model;
}

Ms3dModel rock_model(uint32_t seed) {
  one_texture_model made("rock.tga");
  model_builder& b = made.build;
  lump(b, 7, 4, {0, 0.3f, 0}, {1.1f, 0.9f, 0.9f}, seed, region{0, 0, 1, 1});
  return made.model;
}

Ms3dModel tent_model() {
  one_texture_model made("tent.tga");
  model_builder& b = made.build;
  const float h = 1.5f, w = 1.5f;
  const vec3 inside{0, 1, 0};
  const vec3 lo{-w, 0, -w}, hi{w, 3, w};
  for (int side = 0; side < 4; side++) {
    const float a = kPi * 0.5f * static_cast<float>(side);
    auto at = [&](float u, float y) {
      return vec3{w * (std::cos(a) - u * std::sin(a)), y, w * (std::sin(a) + u * std::cos(a))};
    };
    face_out(b, {at(-1, 0), at(1, 0), at(1, h), at(-1, h)}, inside, prop_atlas::second, side % 2 ? 2 : 0, 1, lo, hi);
    face_out(b, {at(-1, h), at(1, h), {0, 3.0f, 0}}, inside, prop_atlas::first, side % 2 ? 2 : 0, 1, lo, hi);
  }
  return made.model;
}

}  // namespace modelgen
