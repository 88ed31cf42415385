#pragma once
// The shader interface of the OpenGL back-end with Cg: context, profiles,
// single parameters and the current material.
#include "engine/cg_shader.h"

class gl_shader : public cg_shader {
 public:
  int32_t init() override;
  void start_runtime() override;
  void set_param4(CGparameter param, float x, float y, float z, float w) override;
  void set_material(const material_colors* colors) override;
  int32_t reserved(int32_t, int32_t) override { return -1; }
};
