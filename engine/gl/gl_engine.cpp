#include "engine/engine_factory.h"
#include "engine/gl/gl_render.h"
#include "engine/gl/gl_shader.h"
#include "engine/gl/gl_sprite.h"
#include "engine/gl/gl_text.h"
#include "engine/gl/gl_texture.h"
#include "engine/gl/gl_window.h"
#include "engine/input_impl.h"
#include "engine/shader_compiler.h"

class gl_input : public input_impl {};

mox23_engine* create_gl_engine() {
  // The shader compiler program starts now, before the window and its
  // renderer fill the game's memory: the system counts what the game holds
  // when a program starts into that program's own peak.
  start_shader_compiler();
  return build_engine_record<gl_window, gl_texture, gl_shader, gl_input, gl_sprite, gl_render,
                             gl_text>();
}
