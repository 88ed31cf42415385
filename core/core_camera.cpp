// Mouse look and walking of the free camera.
#include <windows.h>

#include <cmath>

#include "core/free_camera.h"

// Divides the mouse delta, so a larger value turns the camera more slowly. Zero or negative values
// are treated as 1.
float mouse_sensitivity = 1.0f;

namespace {
Vector3 cross_normalised(const Vector3& a, const Vector3& b) {
  Vector3 c = a.cross(b);
  c.normalize();
  return c;
}
}  // namespace

void free_camera::camera_update() {
  // The move calls measure their step from this tick, and they strafe along the side vector
  // recomputed here from the current direction.
  last_tick = GetTickCount();
  side = cross_normalised(direction, up);
  camera_mouse_look();
}

void free_camera::camera_mouse_look() {
  POINT p;
  if (!GetCursorPos(&p)) return;
  // A cursor still at the centre means no mouse movement. Otherwise it is put back so the next
  // call measures a fresh delta.
  if (p.x == centre_x && p.y == centre_y) return;
  SetCursorPos(centre_x, centre_y);
  // A sensitivity of 0 would divide by zero; keep the default factor then.
  const float divisor = 1000.0f * (mouse_sensitivity > 0 ? mouse_sensitivity : 1.0f);
  // For example, a cursor 100 pixels left of centre at sensitivity 1 gives a yaw of 0.1 radians.
  const float yaw = (centre_x - p.x) / divisor;
  float turn = (centre_y - p.y) / divisor;
  // A turn that would carry pitch past plus or minus 1.57 radians is dropped entirely, not cut
  // short, so pitch stays within that range.
  if (turn > 0 && turn + pitch > 1.57f) turn = 0;
  if (turn < 0 && turn + pitch < -1.57f) turn = 0;
  pitch += turn;
  const Vector3 axis = cross_normalised(direction, up);
  camera_rotate_axis(turn, axis.x, axis.y, axis.z);
  camera_rotate_axis(yaw, 0, 1, 0);
}

// Rotates only direction about the axis (kx, ky, kz) by angle a, using Rodrigues' formula. The
// axis must have unit length.
void free_camera::camera_rotate_axis(float a, float kx, float ky, float kz) {
  const float c = std::cos(a), s = std::sin(a), t = 1 - c;
  const Vector3 d = direction;
  direction.x = (c + kx * kx * t) * d.x + (kx * ky * t - kz * s) * d.y + (kx * kz * t + ky * s) * d.z;
  direction.y = (kx * ky * t + kz * s) * d.x + (c + ky * ky * t) * d.y + (ky * kz * t - kx * s) * d.z;
  direction.z = (kx * kz * t - ky * s) * d.x + (ky * kz * t + kx * s) * d.y + (c + kz * kz * t) * d.z;
}

void free_camera::camera_move_forward(float speed) {
  // The step is the elapsed milliseconds since camera_update, times speed per second. Unsigned
  // tick subtraction stays correct across a wrap of GetTickCount.
  const float step = (GetTickCount() - last_tick) / 1000.0f * speed;
  // Pitch is ignored: the camera walks along the XZ projection of its view at full speed.
  Vector3 flat(direction.x, 0, direction.z);
  flat.normalize();
  position.x += flat.x * step;
  position.z += flat.z * step;
}

void free_camera::camera_strafe(float speed) {
  const float step = (GetTickCount() - last_tick) / 1000.0f * speed;
  position.x += side.x * step;
  position.z += side.z * step;
}
