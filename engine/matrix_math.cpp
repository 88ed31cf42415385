/*
 * Provides 4 x 4 matrix helpers over 16 floats stored row by row for row vectors: a point p maps
 * as p x M, a translation sits in elements 12 to 14, and a product applies its left factor first.
 */
#include "engine/matrix_math.h"

#include <cmath>

mox23_matrix matrix_identity() {
  mox23_matrix r = {};
  r.m[0] = r.m[5] = r.m[10] = r.m[15] = 1.0f;
  return r;
}

mox23_matrix matrix_multiply(const mox23_matrix& a, const mox23_matrix& b) {
  mox23_matrix r;
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col) {
      float sum = 0;
      // Element (row, col) is row of a times column of b.
      for (int k = 0; k < 4; ++k) sum += a.m[row * 4 + k] * b.m[k * 4 + col];
      r.m[row * 4 + col] = sum;
    }
  return r;
}

mox23_matrix matrix_transpose(const mox23_matrix& a) {
  mox23_matrix r;
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col) r.m[col * 4 + row] = a.m[row * 4 + col];
  return r;
}

mox23_matrix matrix_rotation_yaw_pitch_roll(float yaw, float pitch, float roll) {
  const float cy = std::cos(yaw), sy = std::sin(yaw);
  const float cp = std::cos(pitch), sp = std::sin(pitch);
  const float cr = std::cos(roll), sr = std::sin(roll);
  mox23_matrix rz = matrix_identity(), rx = matrix_identity(), ry = matrix_identity();
  rz.m[0] = cr, rz.m[1] = sr, rz.m[4] = -sr, rz.m[5] = cr;
  rx.m[5] = cp, rx.m[6] = sp, rx.m[9] = -sp, rx.m[10] = cp;
  ry.m[0] = cy, ry.m[2] = -sy, ry.m[8] = sy, ry.m[10] = cy;
  // Applies roll about z first, then pitch about x, then yaw about y.
  return matrix_multiply(matrix_multiply(rz, rx), ry);
}

mox23_matrix matrix_translation(float x, float y, float z) {
  mox23_matrix r = matrix_identity();
  r.m[12] = x, r.m[13] = y, r.m[14] = z;
  return r;
}

mox23_matrix matrix_look_at_rh(const Vector3& eye, const Vector3& target, const Vector3& up) {
  // Right-handed: z points from the target to the eye. With eye (0,0,5), target at the origin and
  // up y, the axes are x (1,0,0), y (0,1,0), z (0,0,1), and m[14] is -5.
  Vector3 z = eye - target;
  z.normalize();
  Vector3 x = up.cross(z);
  x.normalize();
  Vector3 y = z.cross(x);
  mox23_matrix r = {};
  r.m[0] = x.x, r.m[1] = y.x, r.m[2] = z.x;
  r.m[4] = x.y, r.m[5] = y.y, r.m[6] = z.y;
  r.m[8] = x.z, r.m[9] = y.z, r.m[10] = z.z;
  r.m[12] = -x.dot(eye), r.m[13] = -y.dot(eye), r.m[14] = -z.dot(eye), r.m[15] = 1.0f;
  return r;
}

mox23_matrix matrix_perspective_fov_rh(float fov_y, float aspect, float znear, float zfar) {
  // c is the cotangent of half the field of view: 90 degrees gives c = 1, and an aspect of 4/3
  // gives m[0] = 0.75.
  const float c = 1.0f / std::tan(fov_y / 2.0f);
  mox23_matrix r = {};
  r.m[0] = c / aspect;
  r.m[5] = c;
  // Depth maps -znear to 0 and -zfar to 1 after the divide by w = -z.
  r.m[10] = zfar / (znear - zfar);
  r.m[11] = -1.0f;
  r.m[14] = znear * zfar / (znear - zfar);
  return r;
}

Vector3 matrix_transform_point(const mox23_matrix& m, const Vector3& p) {
  // The fourth column is ignored and nothing is divided, so this suits affine matrices only.
  return Vector3(p.x * m.m[0] + p.y * m.m[4] + p.z * m.m[8] + m.m[12],
                 p.x * m.m[1] + p.y * m.m[5] + p.z * m.m[9] + m.m[13],
                 p.x * m.m[2] + p.y * m.m[6] + p.z * m.m[10] + m.m[14]);
}
