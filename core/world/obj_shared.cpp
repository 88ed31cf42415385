/*
 * Helpers shared by the world-object classes: one builds a collision model from a model's rest
 * triangles, and the others make the yaw-and-position matrix that places it.
 */
#include "core/world/obj_shared.h"

#include <cmath>

#include "core/world/obj_colmodel.h"
#include "modellib/modellib.h"

namespace {

// Index check for the indices read from the model. Triangles or vertices outside 0 to count-1 are
// skipped; for example, vertex 100 in a 100-vertex model is skipped.
bool in_range(int32_t index, int32_t count) { return index >= 0 && index < count; }

}  // namespace

void obj_build_colmodel(obj_base* obj, const Model* model) {
  obj->colModel = obj_colmodel_new();
  if (model) {
    for (int32_t m = 0; m < model->numMeshes; ++m) {
      const ModelMesh& mesh = model->meshes[m];
      for (int32_t t = 0; t < mesh.numTriangles; ++t) {
        const int32_t tri = mesh.triangleIndices[t];
        if (!in_range(tri, model->numTriangles)) continue;
        const int32_t* v = model->triangles[tri].vertexIndices;
        if (!in_range(v[0], model->numVertices) || !in_range(v[1], model->numVertices) ||
            !in_range(v[2], model->numVertices))
          continue;
        obj_colmodel_add_triangle(obj->colModel, model->vertices[v[0]].position,
                                  model->vertices[v[1]].position, model->vertices[v[2]].position);
      }
    }
  }
  // The collision model is finalised even with no model or no valid triangle, so it is usable
  // while empty.
  obj_colmodel_finalise(obj->colModel);
}

void obj_placement_matrix(Vector3 position, float yaw, float out[16]) {
  // Converts degrees to radians; at 90 degrees, c is 0 and s is 1.
  const float a = yaw * 0.017453292f;
  const float c = std::cos(a), s = std::sin(a);
  const float m[16] = {c, 0, -s, 0,  //
                       0, 1, 0,  0,  //
                       s, 0, c,  0,  //
                       position.x, position.y, position.z, 1};
  for (int i = 0; i < 16; ++i) out[i] = m[i];
}

void obj_place_colmodel(CollisionModel3D* model, Vector3 position) {
  obj_place_colmodel_yaw(model, position, 0.0f);
}

void obj_place_colmodel_yaw(CollisionModel3D* model, Vector3 position, float yaw) {
  // Objects without a collision model may call this, and it then does nothing.
  if (!model) return;
  float matrix[16];
  obj_placement_matrix(position, yaw, matrix);
  obj_colmodel_set_transform(model, matrix);
}

void obj_set_yaw_attr(float& yaw, int id, float value) {
  // Any other id is ignored.
  if (id == ATTR_YAW) yaw = value;
}
