/*
 * Copies a material's ambient, diffuse and specular rows and its shininess into the block handed
 * to the shader programs, zeroing its three padding floats.
 */
#include "modellib/model_internal.h"

#include <cstring>

void set_material_colors(material_colors& colors, const ModelMaterial& mat) {
  std::memcpy(colors.ambient, mat.ambient, sizeof colors.ambient);
  std::memcpy(colors.diffuse, mat.diffuse, sizeof colors.diffuse);
  std::memcpy(colors.specular, mat.specular, sizeof colors.specular);
  colors.shininess = mat.shininess;
  colors.unused[0] = colors.unused[1] = colors.unused[2] = 0;
}
