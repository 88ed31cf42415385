/*
 * Finds scenery models by name and turns their triangles into collision models, skipping any
 * triangle whose indices fall outside the model's arrays.
 */
#include "core/world/scenery_model.h"

#include "core/core_files.h"
#include "core/core_globals.h"
#include "core/world/obj_colmodel.h"
#include "core/world/obj_world.h"
#include "modellib/modellib.h"

namespace {

bool in_range(int32_t index, int32_t count) { return index >= 0 && index < count; }

}  // namespace

Model* scenery_find_model(const char* name) {
  if (!name || !name[0]) return nullptr;
  // A model already in the table is shared. Otherwise its file is resolved through the pack list
  // and added to the table.
  if (Model* model = modellib_get(name)) return model;
  return modellib_add(name, core_resolve_file(name, core_pack_list));
}

void scenery_build_colmodel(obj_base* obj, const Model* model, float scale, bool animated) {
  // Without a model, the result is an empty collision model that is still finalised.
  obj->colModel = obj_colmodel_new();
  for (int32_t m = 0; model && m < model->numMeshes; ++m) {
    const ModelMesh& mesh = model->meshes[m];
    for (int32_t t = 0; t < mesh.numTriangles; ++t) {
      const int32_t tri = mesh.triangleIndices[t];
      // A bad triangle index or vertex index drops only that triangle; the rest are still added.
      if (!in_range(tri, model->numTriangles)) continue;
      const int32_t* v = model->triangles[tri].vertexIndices;
      float corners[3][3];
      bool valid = true;
      for (int k = 0; k < 3 && valid; ++k) {
        valid = in_range(v[k], model->numVertices);
        if (!valid) break;
        const ModelVertex& vertex = model->vertices[v[k]];
        const float* p = animated ? vertex.animatedPosition : vertex.position;
        for (int axis = 0; axis < 3; ++axis) corners[k][axis] = p[axis] * scale;
      }
      if (valid) obj_colmodel_add_triangle(obj->colModel, corners[0], corners[1], corners[2]);
    }
  }
  // The model is finalised once, after every triangle is in.
  obj_colmodel_finalise(obj->colModel);
}

float scenery_model_radius(const Model* model) { return model ? model->bound_radius : 0.0f; }
