/*
 * Builds 4 x 4 matrices as 16 row-major floats for row vectors and combines them with
 * mat4_multiply. The rotation builder fills three axis turns and multiplies them together, while
 * the view and projection builders write their few nonzero entries into a zeroed array. Multiply
 * and transpose work through a local copy, so the output may alias an input.
 */
#include "common/matrix4.h"

#include <cmath>
#include <cstring>

void mat4_identity(float* out) {
  std::memset(out, 0, 16 * sizeof(float));
  out[0] = out[5] = out[10] = out[15] = 1.0f;
}

void mat4_multiply(float* out, const float* a, const float* b) {
  // The product is built here first, since writing straight into out when it is a or b would
  // overwrite entries still to be read.
  float r[16];
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col) {
      float sum = 0;
      for (int k = 0; k < 4; ++k) sum += a[row * 4 + k] * b[k * 4 + col];
      r[row * 4 + col] = sum;
    }
  std::memcpy(out, r, sizeof r);
}

void mat4_transpose(float* out, const float* a) {
  // Same reason as the product: with out == a, an in-place swap would read entries already moved.
  float r[16];
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col) r[col * 4 + row] = a[row * 4 + col];
  std::memcpy(out, r, sizeof r);
}

void mat4_rotation_yaw_pitch_roll(float* out, float yaw, float pitch, float roll) {
  const float cy = std::cos(yaw), sy = std::sin(yaw);
  const float cp = std::cos(pitch), sp = std::sin(pitch);
  const float cr = std::cos(roll), sr = std::sin(roll);
  float rz[16], rx[16], ry[16];
  mat4_identity(rz);
  mat4_identity(rx);
  mat4_identity(ry);
  // Multiplied rz x rx x ry, row vectors meet roll first and yaw last; with yaw 90 degrees (cy 0,
  // sy 1) the row vector (1, 0, 0) becomes row 0 of ry, (0, 0, -1).
  rz[0] = cr, rz[1] = sr, rz[4] = -sr, rz[5] = cr;
  rx[5] = cp, rx[6] = sp, rx[9] = -sp, rx[10] = cp;
  ry[0] = cy, ry[2] = -sy, ry[8] = sy, ry[10] = cy;
  mat4_multiply(out, rz, rx);
  mat4_multiply(out, out, ry);
}

void mat4_translation(float* out, float x, float y, float z) {
  mat4_identity(out);
  // A row vector with w = 1 picks up the last row, so the offset sits in elements 12 to 14.
  out[12] = x, out[13] = y, out[14] = z;
}

void mat4_look_at_rh(float* out, const Vector3& eye, const Vector3& target, const Vector3& up) {
  // z points from target back to eye, so the camera looks down negative z, as right-handed views
  // do.
  Vector3 z = eye - target;
  z.normalize();
  Vector3 x = up.cross(z);
  x.normalize();
  const Vector3 y = z.cross(x);
  std::memset(out, 0, 16 * sizeof(float));
  out[0] = x.x, out[1] = y.x, out[2] = z.x;
  out[4] = x.y, out[5] = y.y, out[6] = z.y;
  out[8] = x.z, out[9] = y.z, out[10] = z.z;
  // Minus the dot products moves eye to the origin of the view.
  out[12] = -x.dot(eye), out[13] = -y.dot(eye), out[14] = -z.dot(eye), out[15] = 1.0f;
}

void mat4_perspective_fov_rh(float* out, float fov_y, float aspect, float znear, float zfar) {
  // Cotangent of half the field of view: fov_y of pi/2 gives c = 1.
  const float c = 1.0f / std::tan(fov_y / 2.0f);
  std::memset(out, 0, 16 * sizeof(float));
  out[0] = c / aspect;
  out[5] = c;
  // With w = -z, z = -znear ends at depth 0 and z = -zfar at depth 1 after the divide.
  out[10] = zfar / (znear - zfar);
  out[11] = -1.0f;
  out[14] = znear * zfar / (znear - zfar);
}

void mat4_ortho_rh(float* out, float width, float height, float znear, float zfar) {
  std::memset(out, 0, 16 * sizeof(float));
  out[0] = 2.0f / width;
  out[5] = 2.0f / height;
  // Without a divide, z = -znear gives 0 and z = -zfar gives (n - f) / (n - f) = 1.
  out[10] = 1.0f / (znear - zfar);
  out[14] = znear / (znear - zfar);
  out[15] = 1.0f;
}

Vector3 mat4_transform_point(const float* m, const Vector3& p) {
  // Column 3 is not used, so a projection's w is neither computed nor divided by.
  return Vector3(p.x * m[0] + p.y * m[4] + p.z * m[8] + m[12],
                 p.x * m[1] + p.y * m[5] + p.z * m[9] + m[13],
                 p.x * m[2] + p.y * m[6] + p.z * m[10] + m[14]);
}
