#pragma once
// The shader interface of the fixed-function back-ends: no Cg context and no
// programs, so every operation does nothing and the error names the mode.
#include "engine/mox23.h"

class no_program_shader : public mox23_shader {
 public:
  int32_t init() override { return 1; }
  void set_param4(CGparameter, float, float, float, float) override {}
  void set_material(const material_colors*) override {}
  int32_t reserved(int32_t, int32_t) override { return -1; }
  const char* get_error() override { return error_text_; }

 protected:
  explicit no_program_shader(const char* error_text) : error_text_(error_text) {}

 private:
  const char* error_text_;
};
