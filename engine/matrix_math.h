/*
 * Wraps the shared mat4_ routines so each returns a mox23_matrix by value: every function hands
 * the m array of a fresh local to the matching mat4_ call and returns the local.
 */
#pragma once
// The shared matrix library (common/matrix4.h) in the engine's matrix type.
#include "common/matrix4.h"
#include "common/vector3.h"
#include "engine/mox23.h"

inline mox23_matrix matrix_identity() {
  mox23_matrix r;
  mat4_identity(r.m);
  return r;
}

// a x b.
inline mox23_matrix matrix_multiply(const mox23_matrix& a, const mox23_matrix& b) {
  // With the row vectors of mox23_matrix, p x (a x b) = (p x a) x b, so a's transform applies to a
  // point before b's.
  mox23_matrix r;
  mat4_multiply(r.m, a.m, b.m);
  return r;
}

inline mox23_matrix matrix_transpose(const mox23_matrix& a) {
  mox23_matrix r;
  mat4_transpose(r.m, a.m);
  return r;
}

inline mox23_matrix matrix_rotation_yaw_pitch_roll(float yaw, float pitch, float roll) {
  mox23_matrix r;
  mat4_rotation_yaw_pitch_roll(r.m, yaw, pitch, roll);
  return r;
}

inline mox23_matrix matrix_translation(float x, float y, float z) {
  mox23_matrix r;
  mat4_translation(r.m, x, y, z);
  return r;
}

inline mox23_matrix matrix_look_at_rh(const Vector3& eye, const Vector3& target, const Vector3& up) {
  mox23_matrix r;
  mat4_look_at_rh(r.m, eye, target, up);
  return r;
}

inline mox23_matrix matrix_perspective_fov_rh(float fov_y, float aspect, float znear, float zfar) {
  mox23_matrix r;
  mat4_perspective_fov_rh(r.m, fov_y, aspect, znear, zfar);
  return r;
}

// The point is treated as a row vector multiplied by m, as mox23_matrix prescribes.
inline Vector3 matrix_transform_point(const mox23_matrix& m, const Vector3& p) {
  return mat4_transform_point(m.m, p);
}
