/*
 * Makes a fresh collision model for the object, adds every triangle of the model at the chosen
 * pose scaled by `scale`, and finalises it so tests can run.
 */
#include "core/world/model_triangles.h"

#include "core/world/obj_colmodel.h"
#include "core/world/obj_world.h"

void obj_build_colmodel(obj_base* obj, const Model* model, model_pose pose, float scale) {
  obj->colModel = obj_colmodel_new();
  if (model)
    model_each_triangle(*model, pose, [&](Vector3 a, Vector3 b, Vector3 c) {
      obj_colmodel_add_triangle(obj->colModel, a * scale, b * scale, c * scale);
    });
  obj_colmodel_finalise(obj->colModel);
}
