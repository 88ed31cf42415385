#pragma once
// World matrices for collision models, built from translate and rotate calls
// with the same numbers as the render interface's get_model_matrix in the
// back-ends that keep their own transform state. It does not depend on the
// renderer: under the fixed-function OpenGL back-end get_model_matrix includes
// the camera, which would put collision models into camera space.
//
// As in the render interface, the calls only accumulate: the matrix is always
// the rotation (about z by the z angle, then x, then y) followed by the move,
// whatever the order of the calls.
#include "common/export.h"
#include "common/vector3.h"

struct MOX_EXPORT coll_placement {
  Vector3 position;                         // accumulated translation
  float angles[3] = {0.0f, 0.0f, 0.0f};     // accumulated degrees about x, y, z

  void translate(float x, float y, float z);
  void translate(const Vector3& by) { translate(by.x, by.y, by.z); }
  // Adds angle times each axis component to the angle about that axis.
  void rotate(float angle, float x, float y, float z);
  // 16 floats, row-major for row vectors, ready for set_transform.
  void world_matrix(float out[16]) const;
};
