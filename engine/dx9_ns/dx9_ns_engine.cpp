/*
 * Builds the fixed-function Direct3D engine record from this back-end's seven classes.
 */
#include "engine/dx9_ns/dx9_ns_classes.h"
#include "engine/engine_factory.h"

mox23_engine* create_dx9_ns_engine() {
  return build_engine_record<dx9_ns_window, dx9_ns_texture, dx9_ns_shader, dx9_ns_input,
                             dx9_ns_sprite, dx9_ns_render, dx9_ns_text>();
}
