#pragma once
// The Direct3D fixed-function back-end: the shared Direct3D classes with what
// this back-end does differently.
#include "engine/dx9/dx9_render.h"
#include "engine/dx9/dx9_sprite.h"
#include "engine/dx9/dx9_text.h"
#include "engine/dx9/dx9_texture.h"
#include "engine/dx9/dx9_window.h"
#include "engine/input_impl.h"
#include "engine/no_program_shader.h"

class dx9_ns_window : public dx9_window {
 public:
  dx9_ns_window() : dx9_window(true) {}
};

class dx9_ns_input : public input_impl {};
class dx9_ns_sprite : public dx9_sprite {};
class dx9_ns_text : public dx9_text {};

class dx9_ns_shader : public no_program_shader {
 public:
  dx9_ns_shader() : no_program_shader("NoShader mode is active (DirectX9)") {}
};

// Slots without programs: a slot binds its colour map on stage 0.
class dx9_ns_texture : public no_program_texture<dx9_texture_base> {
 public:
  void begin_shader(int32_t slot) override;
  void end_shader(int32_t slot) override;
  void bind_texture(uint32_t id) override;

 protected:
  DWORD address_u() const override { return D3DTADDRESS_WRAP; }
};

class dx9_ns_render : public dx9_render_base {
 public:
  void set_lighting(uint8_t on) override;
  void reset_state() override { transforms.reset(true); }

 protected:
  void fill_vertex_colors(dx9_mesh& mesh) override;
};
