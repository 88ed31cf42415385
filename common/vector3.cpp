#include "common/vector3.h"

#include <cstdint>

Vector3 vec_rotate_x_sc(Vector3 p, float s, float c) {
  return Vector3(p.x, p.y * c - p.z * s, p.y * s + p.z * c);
}

Vector3 vec_rotate_y_sc(Vector3 p, float s, float c) {
  return Vector3(p.x * c - p.z * s, p.y, p.x * s + p.z * c);
}

Vector3 vec_rotate_z_sc(Vector3 p, float s, float c) {
  return Vector3(p.x * c - p.y * s, p.x * s + p.y * c, p.z);
}

// Sine and cosine are taken in double precision and used as floats.
Vector3 vec_rotate_x(Vector3 p, float a) {
  return vec_rotate_x_sc(p, static_cast<float>(std::sin(double(a))), static_cast<float>(std::cos(double(a))));
}

Vector3 vec_rotate_y(Vector3 p, float a) {
  return vec_rotate_y_sc(p, static_cast<float>(std::sin(double(a))), static_cast<float>(std::cos(double(a))));
}

Vector3 vec_rotate_z(Vector3 p, float a) {
  return vec_rotate_z_sc(p, static_cast<float>(std::sin(double(a))), static_cast<float>(std::cos(double(a))));
}

Vector3 vec_rotate_xyz(Vector3 p, float ax, float ay, float az) {
  return vec_rotate_z(vec_rotate_y(vec_rotate_x(p, ax), ay), az);
}

float angle_normalize(float degrees) {
  // 65536 steps per turn; multiplying before dividing keeps whole turns exact.
  const double steps = double(degrees) * 65536.0 / 360.0;
  // Beyond 2^62 every float is a multiple of 65536 steps: a whole number of turns.
  if (!std::isfinite(steps) || std::fabs(steps) >= 4.0e18) return 0.0f;
  const auto step = static_cast<uint16_t>(static_cast<uint64_t>(static_cast<int64_t>(steps)) & 0xFFFFu);
  return static_cast<float>(step * (360.0 / 65536.0));
}
