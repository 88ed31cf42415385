#pragma once
// The render interface of the two OpenGL back-ends. gl_render_base holds what
// they share (frame, statistics, camera, switches, mesh drawing); gl_render
// keeps the transform state itself for the Cg programs, gl_ns_render (in
// gl_ns/) hands every transform to OpenGL's modelview stack.
#include "engine/render_matrices.h"

class gl_render_base : public camera_render {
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

 protected:
  // Draws the mesh's arrays, with or without the inputs only the programs
  // read (the packed tangent and the normal).
  void draw_arrays(mox23_mesh* mesh, bool program_inputs);
};

class gl_render : public transform_render<gl_render_base> {
 public:
  void set_lighting(uint8_t) override {}
  void set_line_smoothing(uint8_t on) override;
  void upload_mesh(mox23_mesh* mesh) override;
  void draw_mesh(mox23_mesh* mesh) override;
  mox23_mesh* create_mesh() override;
  void set_camera(float ex, float ey, float ez, float tx, float ty, float tz, float ux, float uy,
                  float uz) override;

  // Between a shader slot's begin and end: the programs transform meshes.
  bool slot_open = false;

 private:
  // The projection last handed to OpenGL's fixed-function pipeline.
  mox23_matrix loaded_projection = {};
  bool projection_loaded = false;
};
