/*
 * Thin wrappers over the collision library's CollisionModel3D. Each one checks for a null model
 * before touching it, so an object whose model was never built can still be asked without effect.
 */
#include "core/world/obj_colmodel.h"

#include "collision/coldet.h"

CollisionModel3D* obj_colmodel_new() { return newCollisionModel3D(false); }

void obj_colmodel_add_triangle(CollisionModel3D* model, const float* a, const float* b,
                               const float* c) {
  if (model) model->add_triangle(a, b, c);
}

void obj_colmodel_finalise(CollisionModel3D* model) {
  if (model) model->finalise();
}

void obj_colmodel_set_transform(CollisionModel3D* model, const float* matrix) {
  if (model) model->set_transform(matrix);
}

bool obj_colmodel_collides(CollisionModel3D* model, CollisionModel3D* other) {
  // Only the yes-or-no answer of the library's test is kept; a null on either side gives false.
  return model && other && model->collides_with(other, -1, 0, nullptr);
}

// Taken by reference so the caller's own pointer is cleared, which makes a second call on the same
// pointer do nothing.
void obj_colmodel_destroy(CollisionModel3D*& model) {
  if (model) model->destroy(1);
  model = nullptr;
}
