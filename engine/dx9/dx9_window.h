#pragma once
// The window and device of both Direct3D back-ends. The fixed-function one
// checks its back buffer for full-screen use, asks for a 16-bit depth buffer
// but creates a 24-bit one with stencil, keeps two back buffers and sets the
// viewport on resize.
#include "engine/mox23.h"

class dx9_window : public mox23_window {
 public:
  dx9_window() : dx9_window(false) {}
  int32_t init() override;
  void release() override;
  void resize() override;
  int32_t reserved(int32_t, int32_t) override { return -1; }
  HWND create_window() override;
  float* get_projection(float* out) override;
  int32_t set_display_mode() override { return 1; }
  bool set_pixel_format() override { return true; }

 protected:
  explicit dx9_window(bool fixed_function) : fixed_function_(fixed_function) {}

 private:
  bool fixed_function_;
};

// The adapter modes both Direct3D back-ends open: init accepts exactly these
// sizes and refresh rates, windowed or full screen. Returns how many there
// are; the first `capacity` go into `modes`.
int32_t dx9_window_modes(mox23_window_mode* modes, int32_t capacity);
