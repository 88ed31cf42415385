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

// Headings, as the render interface turns a model with rotate(yaw, 0, 1, 0):
// the model's +z points along (sin yaw, 0, cos yaw) and its +x along
// (cos yaw, 0, -sin yaw). Every object that is drawn with a yaw is placed,
// collides and is gathered with these, so it meets others where it is drawn.
struct MOX_EXPORT heading_turn {
  explicit heading_turn(float yaw_degrees);
  Vector3 to_world(const Vector3& v) const;  // from the model's axes
  Vector3 to_model(const Vector3& v) const;  // into the model's axes
  float s, c;                                // sine and cosine of the yaw
};

// The heading, in degrees, of a direction: atan2(x, z).
MOX_EXPORT float heading_of(const Vector3& direction);
