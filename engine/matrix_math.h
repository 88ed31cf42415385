#pragma once
// 4 x 4 matrices as the engine builds them: row-major, row vectors
// (p' = p x M), products composed left to right in the order transforms
// apply. The numbers are those of the Direct3D utility library's functions
// of the same purpose.
#include "common/vector3.h"
#include "engine/mox23.h"

mox23_matrix matrix_identity();
mox23_matrix matrix_multiply(const mox23_matrix& a, const mox23_matrix& b);  // a x b
mox23_matrix matrix_transpose(const mox23_matrix& a);

// Turns about z by roll, then about x by pitch, then about y by yaw (radians).
mox23_matrix matrix_rotation_yaw_pitch_roll(float yaw, float pitch, float roll);
mox23_matrix matrix_translation(float x, float y, float z);

// Right-handed view matrix looking from eye at target.
mox23_matrix matrix_look_at_rh(const Vector3& eye, const Vector3& target, const Vector3& up);

// Right-handed perspective projection, depth 0 to 1; fov_y in radians.
mox23_matrix matrix_perspective_fov_rh(float fov_y, float aspect, float znear, float zfar);

// A point transformed as a row vector (w = 1), without the divide.
Vector3 matrix_transform_point(const mox23_matrix& m, const Vector3& p);

// Degrees to radians with the factor the engine uses everywhere.
constexpr float kDegToRad = 0.017453292f;
