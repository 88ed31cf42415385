#pragma once
// Per-vertex tangent frames for normal mapping, derived from positions,
// normals and texture coordinates. The Cg back-ends pack the result into the
// vertex colour at upload.
#include <cstddef>
#include <cstdint>

#include "common/vector3.h"

struct tangent_frame {
  Vector3 tangent;   // unit, perpendicular to the normal
  float handedness;  // +1 or -1
};

// Where the attributes sit in one interleaved vertex (byte offsets).
struct vertex_layout {
  size_t stride;
  size_t position;  // three floats
  size_t normal;    // three floats
  size_t uv;        // two floats
};

// Fills frames[0 .. vertex_count-1]. Triangles are (3c, 3c+1, 3c+2) for a list
// and (c, c+1, c+2) for a strip. A triangle whose texture coordinates span no
// area adds nothing, so its corners keep the frames of their other triangles
// (or the x axis when they have none).
void compute_tangent_frames(const void* vertices, const vertex_layout& layout, int32_t vertex_count,
                            int32_t primitive_count, int32_t mesh_type, tangent_frame* frames);

// (x + 1) x 127.5 truncated: -1 -> 0, 0 -> 127, 1 -> 255.
uint8_t to_color_byte(float x);
