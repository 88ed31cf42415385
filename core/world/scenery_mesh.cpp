/*
 * Keeps the meshes in the order they were added, so index i is the i-th add, and frees them
 * together.
 */
#include "core/world/scenery_mesh.h"

#include "core/world/obj_kit.h"
#include "engine/mox23.h"

mox23_mesh* scenery_meshes::add(int32_t count, int32_t type) {
  mox23_render* render = obj_render();
  mox23_mesh* mesh = render ? render->create_mesh() : nullptr;
  if (!mesh) return nullptr;
  mesh->init(count, type);
  meshes_.push_back(mesh);
  return mesh;
}

void scenery_meshes::release() {
  for (mox23_mesh* mesh : meshes_) {
    mesh->destroy();
    delete mesh;
  }
  // Clearing the list makes a later release, or the destructor, do nothing.
  meshes_.clear();
}
