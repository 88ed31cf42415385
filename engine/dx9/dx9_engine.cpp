#include "engine/dx9/dx9_render.h"
#include "engine/dx9/dx9_shader.h"
#include "engine/dx9/dx9_sprite.h"
#include "engine/dx9/dx9_text.h"
#include "engine/dx9/dx9_texture.h"
#include "engine/dx9/dx9_window.h"
#include "engine/engine_factory.h"
#include "engine/input_impl.h"
#include "engine/shader_compiler.h"

class dx9_input : public input_impl {};

mox23_engine* create_dx9_engine() {
  // The shader compiler program starts now, before the window and its
  // renderer fill the game's memory: the system counts what the game holds
  // when a program starts into that program's own peak.
  start_shader_compiler();
  return build_engine_record<dx9_window, dx9_texture, dx9_shader, dx9_input, dx9_sprite, dx9_render,
                             dx9_text>();
}
