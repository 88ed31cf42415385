#pragma once
// The shader interface of the Direct3D back-ends: the Cg context and profiles
// on the device, parameters and the current material. The fixed-function one
// (dx9_ns_shader) has no programs.
#include "engine/cg_shader.h"

class dx9_shader : public cg_shader {
 public:
  int32_t init() override;
  void start_runtime() override;
  void set_param4(CGparameter param, float x, float y, float z, float w) override;
  void set_material(const material_colors* colors) override;
  int32_t reserved(int32_t, int32_t) override { return -1; }
};
