/*
 * Hands out a pending compile report once, else the runtime's error.
 */
#include "engine/cg_shader.h"

const char* cg_shader::get_error() {
  if (pending_.empty()) return cgGetErrorString(cgGetError());
  reported_.swap(pending_);
  pending_.clear();
  return reported_.c_str();
}
