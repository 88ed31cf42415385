#pragma once
// The engine's matrices in FCL's form. The engine uses row vectors
// (p' = p x M, translation in the fourth row); FCL uses column vectors
// (p' = R p + t), so the rotation is the transpose of the upper 3 x 3.
#include <fcl/common/types.h>

inline fcl::Transform3d transform_from_row_matrix(const float* m) {
  fcl::Transform3d t = fcl::Transform3d::Identity();
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) t.linear()(row, col) = m[col * 4 + row];
  t.translation() = fcl::Vector3d(m[12], m[13], m[14]);
  return t;
}
