#pragma once
// The render interface of the two OpenGL back-ends. gl_render_base holds what
// they share (frame, statistics, switches, mesh drawing); gl_render keeps the
// transform state itself for the Cg programs, gl_ns_render (in gl_ns/) hands
// every transform to OpenGL's modelview stack.
#include "engine/render_state.h"
#include "engine/render_stats.h"

class gl_render_base : public stats_render {
 public:
  void present() override;
  void clear_color() override;
  void clear_depth() override;
  void set_depth_test(uint8_t on) override;
  void set_solid(uint8_t on) override;
  void set_culling(uint8_t on) override;
  void set_alpha_test(uint8_t on) override;
  void set_color(float r, float g, float b) override;
  void begin_scene() override {}
  void end_scene() override {}
  void draw_mesh(mox23_mesh* mesh) override;

  // The look-at vectors and view matrix of the last set_camera.
  Vector3 look_eye, look_target, look_up;
  mox23_matrix view_matrix = {};

 protected:
  // Draws the mesh's arrays, with or without the inputs only the programs
  // read (the packed tangent and the normal).
  void draw_arrays(mox23_mesh* mesh, bool program_inputs);
  // Keeps the camera and builds the view matrix.
  void keep_camera(float ex, float ey, float ez, float tx, float ty, float tz, float ux, float uy,
                   float uz);
};

class gl_render : public gl_render_base {
 public:
  void init() override;
  void set_zoom(float factor) override;
  void set_lighting(uint8_t) override {}
  void set_line_smoothing(uint8_t on) override;
  void pop_state() override { transforms.pop(); }
  void push_state() override { transforms.push(); }
  void reset_state() override { transforms.reset(); }
  void rotate(float angle, float x, float y, float z) override { transforms.rotate(angle, x, y, z); }
  void translate(float x, float y, float z) override { transforms.translate(x, y, z); }
  void get_model_matrix(float* out) override;
  void upload_mesh(mox23_mesh* mesh) override;
  void draw_mesh(mox23_mesh* mesh) override;
  mox23_mesh* create_mesh() override;
  void set_camera(float ex, float ey, float ez, float tx, float ty, float tz, float ux, float uy,
                  float uz) override;
  float* get_world_matrix(float* out) override;
  float* get_view_matrix(float* out) override;

  transform_stack transforms;
  mox23_matrix model_matrix = {};
  // Between a shader slot's begin and end: the programs transform meshes.
  bool slot_open = false;

 private:
  // The projection last handed to OpenGL's fixed-function pipeline.
  mox23_matrix loaded_projection = {};
  bool projection_loaded = false;
};
