/*
 * Creates the Cg context and picks the newest vertex and fragment profiles; sets four-float
 * parameters only for non-null handles; a null material selects the default.
 */
#include "engine/gl/gl_shader.h"

#include <Cg/cgGL.h>

#include "engine/shader_slots.h"

int32_t gl_shader::init() {
  vertex_profile = cgGLGetLatestProfile(CG_GL_VERTEX);
  fragment_profile = cgGLGetLatestProfile(CG_GL_FRAGMENT);
  cg_context = cgCreateContext();
  material = &default_material;
  return 1;
}

void gl_shader::set_param4(CGparameter param, float x, float y, float z, float w) {
  if (param) cgGLSetParameter4f(param, x, y, z, w);
}

void gl_shader::set_material(const material_colors* colors) {
  material = colors ? colors : &default_material;
}
