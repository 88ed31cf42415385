#pragma once
// Where the render interfaces keep their matrices. camera_render, under all
// four back-ends, keeps the camera of the last set_camera and hands out its
// view matrix. transform_render adds, for the back-ends that build their own
// matrices (all but the fixed-function OpenGL one, which hands every
// transform to OpenGL's modelview stack), the transform state behind push,
// pop, reset, rotate and translate, the world matrix made from it, and the
// zoom.
#include <cstring>

#include "common/vector3.h"
#include "engine/matrix_math.h"
#include "engine/mox23.h"
#include "engine/render_state.h"
#include "engine/render_stats.h"

// Copies the matrix's 16 floats to out unless out is null.
inline void copy_matrix(const mox23_matrix& m, float* out) {
  if (out) std::memcpy(out, m.m, sizeof m.m);
}

class camera_render : public stats_render {
 public:
  float* get_view_matrix(float* out) override {
    copy_matrix(view_matrix, out);
    return out;
  }

  // The look-at vectors and view matrix of the last set_camera.
  Vector3 look_eye, look_target, look_up;
  mox23_matrix view_matrix = {};

 protected:
  // Keeps the camera and builds the view matrix.
  void keep_camera(float ex, float ey, float ez, float tx, float ty, float tz, float ux, float uy,
                   float uz) {
    eye = Vector3(ex, ey, ez);
    target = Vector3(tx, ty, tz);
    look_eye = eye, look_target = target, look_up = Vector3(ux, uy, uz);
    view_matrix = matrix_look_at_rh(look_eye, look_target, look_up);
  }
};

// Base is camera_render or a class derived from it.
template <class Base>
class transform_render : public Base {
 public:
  // The view is the identity until a camera is set, as Direct3D's is.
  void init() override {
    transforms.init();
    this->view_matrix = matrix_identity();
  }
  // The window builds its projection again from the new field of view.
  void set_zoom(float factor) override {
    this->fov = this->base_fov / factor;
    this->engine->window->resize();
  }
  void pop_state() override { transforms.pop(); }
  void push_state() override { transforms.push(); }
  void reset_state() override { transforms.reset(); }
  void rotate(float angle, float x, float y, float z) override { transforms.rotate(angle, x, y, z); }
  void translate(float x, float y, float z) override { transforms.translate(x, y, z); }
  void get_model_matrix(float* out) override {
    model_matrix = transforms.world();
    copy_matrix(model_matrix, out);
  }
  float* get_world_matrix(float* out) override {
    copy_matrix(transforms.world(), out);
    return out;
  }

  transform_stack transforms;
  mox23_matrix model_matrix = {};
};
