/*
 * Builds the fixed-function OpenGL engine record from its seven interface classes.
 */
#include "engine/engine_factory.h"
#include "engine/gl_ns/gl_ns_classes.h"

mox23_engine* create_gl_ns_engine() {
  return build_engine_record<gl_ns_window, gl_ns_texture, gl_ns_shader, gl_ns_input, gl_ns_sprite,
                             gl_ns_render, gl_ns_text>();
}
