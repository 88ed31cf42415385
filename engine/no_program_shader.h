#pragma once
// What the fixed-function back-ends have in place of Cg: a shader interface
// without context or programs, whose operations do nothing and whose error
// names the mode, and shader slots that load no programs.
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

// The program operations of a texture interface whose slots only bind their
// colour map: every load answers 0 and nothing is kept.
template <class Texture>
class no_program_texture : public Texture {
 public:
  int32_t bind_shader_params(int32_t) override { return 0; }
  int32_t load_shader_program(int32_t, const char*, int32_t) override { return 0; }
  void set_shader_radii(int32_t, float, float, float, float) override {}
};
