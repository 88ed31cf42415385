/*
 * Derives a tangent and handedness for each vertex of an interleaved buffer, reading positions,
 * normals and texture coordinates at the layout's offsets. Each triangle's tangent and bitangent
 * are summed into its three corners. Each sum is then made perpendicular to the vertex normal.
 * to_color_byte maps a component from -1..1 to a byte.
 */
#include "engine/tangent_frame.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "engine/mox23.h"

namespace {

Vector3 read_vec3(const unsigned char* p) {
  Vector3 v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

void read_uv(const unsigned char* p, float* u, float* v) {
  std::memcpy(u, p, sizeof(float));
  std::memcpy(v, p + sizeof(float), sizeof(float));
}

}  // namespace

void compute_tangent_frames(const void* vertices, const vertex_layout& layout, int32_t vertex_count,
                            int32_t primitive_count, int32_t mesh_type, tangent_frame* frames) {
  if (vertex_count <= 0) return;
  const unsigned char* base = static_cast<const unsigned char*>(vertices);
  auto at = [&](int32_t i) { return base + size_t(i) * layout.stride; };
  std::vector<Vector3> tangents(vertex_count), bitangents(vertex_count);

  for (int32_t c = 0; c < primitive_count; ++c) {
    const int32_t first = mesh_type == MOX23_TRIANGLE_STRIP ? c : 3 * c;
    const int32_t idx[3] = {first, first + 1, first + 2};
    // Stops at the first triangle that reaches past the vertices. For a strip of 4 vertices with
    // primitive_count 3, it handles c = 0 and 1, then breaks on index 4.
    if (idx[2] >= vertex_count) break;
    Vector3 p[3];
    float u[3], v[3];
    for (int k = 0; k < 3; ++k) {
      p[k] = read_vec3(at(idx[k]) + layout.position);
      read_uv(at(idx[k]) + layout.uv, &u[k], &v[k]);
    }
    const Vector3 e1 = p[1] - p[0], e2 = p[2] - p[0];
    const float du1 = u[1] - u[0], dv1 = v[1] - v[0], du2 = u[2] - u[0], dv2 = v[2] - v[0];
    const float det = du1 * dv2 - du2 * dv1;
    // A zero or non-finite texture-space determinant gives no usable direction, so the triangle is
    // skipped.
    if (det == 0.0f || !std::isfinite(det)) continue;
    const float r = 1.0f / det;
    const Vector3 t = (e1 * dv2 - e2 * dv1) * r;
    const Vector3 b = (e2 * du1 - e1 * du2) * r;
    for (int k = 0; k < 3; ++k) {
      tangents[idx[k]] += t;
      bitangents[idx[k]] += b;
    }
  }

  for (int32_t i = 0; i < vertex_count; ++i) {
    const Vector3 n = read_vec3(at(i) + layout.normal);
    const Vector3 t = tangents[i];
    Vector3 ortho = t - n * n.dot(t);
    ortho.normalize();
    frames[i].tangent = ortho;
    // The sign compares the summed bitangent with normal × tangent: +1 when they point the same
    // way.
    frames[i].handedness = n.cross(t).dot(bitangents[i]) >= 0.0f ? 1.0f : -1.0f;
  }
}

uint8_t to_color_byte(float x) {
  const float scaled = (x + 1.0f) * 127.5f;
  // The negated test sends NaN to 0 as well as negatives.
  if (!(scaled > 0.0f)) return 0;
  if (scaled >= 255.0f) return 255;
  return static_cast<uint8_t>(scaled);
}
