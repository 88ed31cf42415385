#pragma once
// The view the renderer looks through: a position, a viewing direction, an up
// vector and an eye offset added to the position. The core owns the one
// instance (core_mox2::getCamera); the game places it and the player's car
// moves it. The mouse-look and walking operations are part of the class but
// nothing in the game uses them.
#include <cstdint>

#include "common/vector3.h"

class free_camera {
 public:
  Vector3 position{0, 1, 0.5f};
  Vector3 direction{0, 1, 0.5f};  // not kept normalised
  Vector3 up{0, 0, 1};
  Vector3 side{0, 0, 0};        // normalised direction x up, refreshed by camera_update
  Vector3 eye_offset{0, 0, 0};  // added to the position to get the eye
  Vector3 eye_offset_copy{0, 0, 0};
  Vector3 spare{0, 0, 0};
  uint32_t last_tick = 0;
  float pitch = 0;  // radians, sum of the mouse-look pitch turns
  int32_t centre_x = 0, centre_y = 0;

  void camera_set(float px, float py, float pz, float dx, float dy, float dz, float ux, float uy,
                  float uz) {
    position = {px, py, pz};
    direction = {dx, dy, dz};
    up = {ux, uy, uz};
  }
  void camera_set_offset(float x, float y, float z) {
    eye_offset = {x, y, z};
    eye_offset_copy = eye_offset;
  }
  void camera_set_centre(int32_t x, int32_t y) {
    centre_x = x;
    centre_y = y;
  }

  // Defined in the core library.
  void camera_update();
  void camera_mouse_look();
  void camera_rotate_axis(float angle, float ax, float ay, float az);
  void camera_move_forward(float speed);
  void camera_strafe(float speed);
};

// Factor of the mouse-look divisor (1000 x sensitivity).
extern float mouse_sensitivity;
