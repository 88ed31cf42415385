/*
 * Builds collision world matrices from accumulated moves and per-axis degrees. The rotation (roll,
 * then pitch, then yaw) is followed by the translation in row-vector form, so the move sits in
 * m[12..14]. heading_turn caches the sine and cosine of a yaw to carry vectors between model and
 * world axes, and heading_of turns a direction back into degrees.
 */
#include "core/world/coll_placement.h"

#include <cmath>

namespace {

constexpr float kDegToRad = 0.017453292f;

struct matrix4 {
  float m[16];
};

matrix4 identity() {
  matrix4 r = {};
  r.m[0] = r.m[5] = r.m[10] = r.m[15] = 1.0f;
  return r;
}

// a x b, summed in the same order as the engine's own product.
matrix4 multiply(const matrix4& a, const matrix4& b) {
  matrix4 r;
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col) {
      float sum = 0;
      // Row-major product: r[row][col] is the sum of a[row][k]·b[k][col].
      for (int k = 0; k < 4; ++k) sum += a.m[row * 4 + k] * b.m[k * 4 + col];
      r.m[row * 4 + col] = sum;
    }
  return r;
}

// Roll about z, then pitch about x, then yaw about y (radians).
matrix4 rotation_yaw_pitch_roll(float yaw, float pitch, float roll) {
  const float cy = std::cos(yaw), sy = std::sin(yaw);
  const float cp = std::cos(pitch), sp = std::sin(pitch);
  const float cr = std::cos(roll), sr = std::sin(roll);
  matrix4 rz = identity(), rx = identity(), ry = identity();
  rz.m[0] = cr, rz.m[1] = sr, rz.m[4] = -sr, rz.m[5] = cr;
  rx.m[5] = cp, rx.m[6] = sp, rx.m[9] = -sp, rx.m[10] = cp;
  // Example, yaw 90: cy = 0 and sy = 1, so the row vector (1,0,0) becomes (0,0,-1), turning +x
  // towards -z.
  ry.m[0] = cy, ry.m[2] = -sy, ry.m[8] = sy, ry.m[10] = cy;
  // With row vectors, v·rz·rx·ry applies the roll first and the yaw last.
  return multiply(multiply(rz, rx), ry);
}

}  // namespace

void coll_placement::translate(float x, float y, float z) { position += Vector3(x, y, z); }

void coll_placement::rotate(float angle, float x, float y, float z) {
  angles[0] += angle * x;
  angles[1] += angle * y;
  angles[2] += angle * z;
}

void coll_placement::world_matrix(float out[16]) const {
  const matrix4 rotation =
      rotation_yaw_pitch_roll(angles[1] * kDegToRad, angles[0] * kDegToRad, angles[2] * kDegToRad);
  matrix4 translation = identity();
  translation.m[12] = position.x, translation.m[13] = position.y, translation.m[14] = position.z;
  // The rotation comes first, so the model turns about its own origin before it moves. Example:
  // yaw 90 at (10,20,30) takes (1,0,0) to (10,20,29).
  const matrix4 world = multiply(rotation, translation);
  for (int i = 0; i < 16; ++i) out[i] = world.m[i];
}

heading_turn::heading_turn(float yaw_degrees) {
  const float a = yaw_degrees * kDegToRad;
  s = std::sin(a);
  c = std::cos(a);
}

// vec_rotate_y turns +x towards +z, the other way round from the renderer.
Vector3 heading_turn::to_world(const Vector3& v) const { return vec_rotate_y_sc(v, -s, c); }
// The inverse turn is the same rotation with the sine negated.
Vector3 heading_turn::to_model(const Vector3& v) const { return vec_rotate_y_sc(v, s, c); }

// Measured from +z towards +x: (0,0,1) gives 0 and (1,0,0) gives 90.
float heading_of(const Vector3& direction) { return std::atan2(direction.x, direction.z) * 57.29578f; }
