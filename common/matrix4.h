#pragma once
// 4 x 4 matrices as 16 floats, row-major, used with row vectors (p' = p x M):
// a product composes left to right in the order its transforms apply. The
// numbers are those of the Direct3D utility library's functions of the same
// purpose. The engine and the Direct3D layer both build their matrices here.
#include "common/vector3.h"

void mat4_identity(float* out);
// out = a x b; out may be a or b.
void mat4_multiply(float* out, const float* a, const float* b);
// out may be a.
void mat4_transpose(float* out, const float* a);

// Turns about z by roll, then about x by pitch, then about y by yaw (radians).
void mat4_rotation_yaw_pitch_roll(float* out, float yaw, float pitch, float roll);
void mat4_translation(float* out, float x, float y, float z);

// Right-handed view matrix looking from eye at target.
void mat4_look_at_rh(float* out, const Vector3& eye, const Vector3& target, const Vector3& up);
// Right-handed perspective projection, depth 0 to 1; fov_y in radians.
void mat4_perspective_fov_rh(float* out, float fov_y, float aspect, float znear, float zfar);
// Right-handed orthographic projection of a width x height box, depth 0 to 1.
void mat4_ortho_rh(float* out, float width, float height, float znear, float zfar);

// A point transformed as a row vector (w = 1), without the divide.
Vector3 mat4_transform_point(const float* m, const Vector3& p);

// Degrees to radians with the factor the engine uses everywhere.
constexpr float kDegToRad = 0.017453292f;
