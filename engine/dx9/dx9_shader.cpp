/*
 * Sets up the Cg runtime on the engine's Direct3D device and keeps the material that the programs
 * read. A null material falls back to the default one. init must run before any parameter is set.
 */
#include "engine/dx9/dx9_shader.h"

#include <Cg/cgD3D9.h>

#include "engine/dx9/dx9_util.h"
#include "engine/shader_slots.h"

int32_t dx9_shader::init() {
  cg_context = cgCreateContext();
  cgD3D9SetDevice(device_of(engine));
  vertex_profile = cgD3D9GetLatestVertexProfile();
  fragment_profile = cgD3D9GetLatestPixelProfile();
  material = &default_material;
  return 1;
}

void dx9_shader::set_param4(CGparameter param, float x, float y, float z, float w) {
  if (!param) return;  // a parameter the program lacks
  const float v[4] = {x, y, z, w};
  cgD3D9SetUniform(param, v);
}

void dx9_shader::set_material(const material_colors* colors) {
  material = colors ? colors : &default_material;
}
