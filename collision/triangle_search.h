#pragma once
// Contacts looked for near a contact found before: one triangle of each shape
// tested against one of the other, or against the other's whole tree, with
// the triangle test and the bounding-volume test that FCL's tree descent
// uses, so a pair found here is one the descent finds touching too.
#include <cstdint>

#include <fcl/common/types.h>

#include "collision/mesh_shape.h"

// The second shape's placement seen from the first's, worked out as the
// descent works it out.
struct relative_placement {
  relative_placement(const fcl::Transform3d& first, const fcl::Transform3d& second);
  fcl::Matrix3d r;
  fcl::Vector3d t;
};

// Whether triangle i of the first shape meets triangle j of the second.
bool triangles_meet(const mesh_shape& first, int32_t i, const mesh_shape& second, int32_t j,
                    const relative_placement& at);

// A triangle of the second shape that triangle i of the first meets, or -1.
int32_t first_triangle_meets(const mesh_shape& first, int32_t i, const mesh_shape& second,
                             const relative_placement& at);
// A triangle of the first shape that triangle j of the second meets, or -1.
int32_t second_triangle_meets(const mesh_shape& first, const mesh_shape& second, int32_t j,
                              const relative_placement& at);
