#pragma once
// A sphere moving through the triangles gathered around it: collide and slide,
// and the search for the triangle it stands on.
#include <vector>

#include "common/export.h"
#include "common/vector3.h"
#include "core/world/contact_triangle.h"

// Moves the sphere of the given radius from start towards target: it stops at
// the first contact, slides along the contact plane with what is left of the
// motion, and repeats, at most ten times. Returns where the sphere ends.
MOX_EXPORT Vector3 coll_sphere_slide(const std::vector<contact_triangle>& list,
                                     const Vector3& target, const Vector3& start, float radius);

// The index of the first triangle the sphere would meet moving length straight
// down whose contact lies low enough to stand on (no steeper than
// max_slope_degrees), or -1 when there is none.
MOX_EXPORT int coll_ground_probe(const std::vector<contact_triangle>& list, const Vector3& centre,
                                 float radius, float max_slope_degrees, float length);
