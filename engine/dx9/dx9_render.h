#pragma once
// The render interface of the two Direct3D back-ends: frame, statistics,
// switches as render states, the transform state kept here, camera and
// meshes. dx9_render packs tangent frames for the Cg programs; dx9_ns_render
// (in dx9_ns/) lights, keeps its stack depth on reset and sets the world
// matrix itself when it draws.
#include <d3d9.h>

#include "engine/render_matrices.h"

class dx9_mesh;

class dx9_render_base : public transform_render<camera_render> {
 public:
  void init() override;
  void present() override;
  void clear_color() override;
  void clear_depth() override;
  void set_depth_test(uint8_t on) override;
  void set_solid(uint8_t on) override;
  void set_culling(uint8_t on) override;
  void set_lighting(uint8_t) override {}
  void set_line_smoothing(uint8_t on) override;
  void set_alpha_test(uint8_t on) override;
  void set_color(float, float, float) override {}
  void begin_scene() override;
  void end_scene() override;
  void upload_mesh(mox23_mesh* mesh) override;
  void draw_mesh(mox23_mesh* mesh) override;
  mox23_mesh* create_mesh() override;
  void set_camera(float ex, float ey, float ez, float tx, float ty, float tz, float ux, float uy,
                  float uz) override;

  int32_t vertex_stride = 36;
  mox23_matrix draw_world_matrix = {};  // the world matrix set for the last draw_mesh

 protected:
  IDirect3DDevice9* device() const;
  // Fills the vertex colours before the upload: packed tangent frames for the
  // Cg programs, or the colour the fixed-function stages modulate with.
  virtual void fill_vertex_colors(dx9_mesh& mesh) = 0;
};

class dx9_render : public dx9_render_base {
 protected:
  void fill_vertex_colors(dx9_mesh& mesh) override;
};
