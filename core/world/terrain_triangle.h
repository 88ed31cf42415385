#pragma once
// One collision triangle of a heightmap terrain. The terrain keeps two per
// grid cell in its `triangles` list, in the terrain's own coordinates (add
// the terrain's position for world coordinates); the race car and the
// vehicle gather from that list.
#include "common/vector3.h"

struct terrain_triangle {
  Vector3 a, b, c;  // corners
  Vector3 normal;   // unit normal, upwards on the ground
  float radius;     // half the cell diagonal, the same for every triangle
};
