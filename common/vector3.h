#pragma once
// The one vector type of the system (positions, directions, velocities,
// corners; y is up) and the rotations about the axes.
#include <cmath>

struct Vector3 {
  // Exactly three floats, x first: an array of three floats can be handed over
  // as a Vector3 and back.
  float x, y, z;

  Vector3() : x(0.0f), y(0.0f), z(0.0f) {}
  Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

  Vector3 operator+(const Vector3& o) const { return Vector3(x + o.x, y + o.y, z + o.z); }
  Vector3 operator-(const Vector3& o) const { return Vector3(x - o.x, y - o.y, z - o.z); }
  Vector3 operator*(float f) const { return Vector3(x * f, y * f, z * f); }
  Vector3 operator/(float f) const { return Vector3(x / f, y / f, z / f); }
  Vector3& operator+=(const Vector3& o) {
    x += o.x;
    y += o.y;
    z += o.z;
    return *this;
  }
  Vector3& operator-=(const Vector3& o) {
    x -= o.x;
    y -= o.y;
    z -= o.z;
    return *this;
  }

  float dot(const Vector3& o) const { return x * o.x + y * o.y + z * o.z; }
  Vector3 cross(const Vector3& o) const {
    return Vector3(y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x);
  }
  float lengthSquared() const { return x * x + y * y + z * z; }
  float length() const { return std::sqrt(x * x + y * y + z * z); }

  // Scales to unit length in place. A vector shorter than 1e-6 (or with a NaN
  // length) has no direction and becomes the x axis.
  void normalize() {
    const float len = length();
    if (!(len >= 1e-6)) {
      x = 1.0f;
      y = 0.0f;
      z = 0.0f;
      return;
    }
    x /= len;
    y /= len;
    z /= len;
  }

  // The three floats, x first (how corners go to the collision library).
  operator float*() { return &x; }
  operator const float*() const { return &x; }
};

static_assert(sizeof(Vector3) == 3 * sizeof(float), "Vector3 must be three packed floats");

// Rotations of a point by an angle in radians; the named axis keeps its value.
// About y a positive angle turns +x towards +z.
Vector3 vec_rotate_x(Vector3 p, float a);
Vector3 vec_rotate_y(Vector3 p, float a);
Vector3 vec_rotate_z(Vector3 p, float a);

// The same with the sine and cosine given (sine first).
Vector3 vec_rotate_x_sc(Vector3 p, float s, float c);
Vector3 vec_rotate_y_sc(Vector3 p, float s, float c);
Vector3 vec_rotate_z_sc(Vector3 p, float s, float c);

// About x by ax, then about y by ay, then about z by az.
Vector3 vec_rotate_xyz(Vector3 p, float ax, float ay, float az);

// Any angle in degrees to [0, 360) on a grid of 65536 steps per turn
// (-90 -> 270, 725 -> 5). Infinities and NaN give 0.
float angle_normalize(float degrees);
