#pragma once
// The fixed-function OpenGL back-end. It shares the window, sprite, text and
// texture loading of the OpenGL back-end with Cg and differs in what the
// classes below say.
#include "engine/gl/gl_render.h"
#include "engine/gl/gl_sprite.h"
#include "engine/gl/gl_text.h"
#include "engine/gl/gl_texture.h"
#include "engine/gl/gl_window.h"
#include "engine/input_impl.h"
#include "engine/no_program_shader.h"

class gl_ns_window : public gl_window {
 public:
  gl_ns_window() : gl_window(true) {}
};

// The cursor is only alpha-tested; the centred image is also blended.
class gl_ns_sprite : public gl_sprite {
 public:
  gl_ns_sprite() : gl_sprite(false, true) {}
};

class gl_ns_text : public gl_text {};

class gl_ns_input : public input_impl {};

// Every transform goes straight to OpenGL's modelview stack.
class gl_ns_render : public gl_render_base {
 public:
  void init() override {}
  void set_zoom(float factor) override;
  void set_lighting(uint8_t on) override;
  void set_line_smoothing(uint8_t on) override;
  void pop_state() override;
  void push_state() override;
  void reset_state() override;
  void rotate(float angle, float x, float y, float z) override;
  void translate(float x, float y, float z) override;
  void get_model_matrix(float* out) override;
  void upload_mesh(mox23_mesh* mesh) override;
  mox23_mesh* create_mesh() override;
  void set_camera(float ex, float ey, float ez, float tx, float ty, float tz, float ux, float uy,
                  float uz) override;
  float* get_world_matrix(float* out) override;
};

class gl_ns_shader : public no_program_shader {
 public:
  gl_ns_shader() : no_program_shader("NoShader mode is active (OpenGL)") {}
};

// A slot only binds its colour map; programs are never loaded.
class gl_ns_texture : public no_program_texture<gl_texture_base> {
 public:
  void begin_shader(int32_t slot) override;
  void end_shader(int32_t slot) override;

 protected:
  bool loads_normal_maps() const override { return false; }
};
