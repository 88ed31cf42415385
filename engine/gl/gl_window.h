#pragma once
// The window and rendering context of both OpenGL back-ends. The
// fixed-function one asks for another pixel format, keeps its projection on
// the OpenGL stack and sets up smooth shading and light 0.
#include "engine/mox23.h"

class gl_window : public mox23_window {
 public:
  gl_window() : gl_window(false) {}

  int32_t init() override;
  void release() override {}
  void resize() override;
  int32_t reserved(int32_t, int32_t) override { return -1; }
  HWND create_window() override;
  float* get_projection(float* out) override;
  int32_t set_display_mode() override;
  bool set_pixel_format() override;

 protected:
  explicit gl_window(bool fixed_function) : fixed_function_(fixed_function) {}

 private:
  bool fixed_function_;
};
