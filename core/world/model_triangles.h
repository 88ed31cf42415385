#pragma once
// The triangles of a loaded model, and the collision models built from them.
//
// The model library checks a file's indices when it loads it (modellib.h):
// every index a mesh or a triangle holds points inside its table. They are
// trusted here, and nowhere else walked by hand.
#include "common/export.h"
#include "common/vector3.h"
#include "modellib/modellib.h"

class obj_base;

// Which positions of the vertices a walk takes.
enum class model_pose {
  rest,      // the positions as loaded
  animated,  // the pose the last animate left
};

// Calls fn(triangle, corners) for each triangle of mesh `m`, in the order of
// the mesh's triangle indices; corners are the triangle's three vertices.
template <class Fn>
void model_mesh_triangles(const Model& model, int32_t m, Fn&& fn) {
  const ModelMesh& mesh = model.meshes[m];
  for (int32_t k = 0; k < mesh.numTriangles; ++k) {
    const ModelTriangle& t = model.triangles[mesh.triangleIndices[k]];
    const ModelVertex* corners[3] = {&model.vertices[t.vertexIndices[0]], &model.vertices[t.vertexIndices[1]],
                                     &model.vertices[t.vertexIndices[2]]};
    fn(t, corners);
  }
}

// Calls fn(a, b, c) with the three corner positions of every triangle of
// every mesh, mesh by mesh, in order.
template <class Fn>
void model_each_triangle(const Model& model, model_pose pose, Fn&& fn) {
  auto at = [pose](const ModelVertex* v) {
    const float* p = pose == model_pose::animated ? v->animatedPosition : v->position;
    return Vector3(p[0], p[1], p[2]);
  };
  for (int32_t m = 0; m < model.numMeshes; ++m)
    model_mesh_triangles(model, m, [&](const ModelTriangle&, const ModelVertex* const (&v)[3]) {
      fn(at(v[0]), at(v[1]), at(v[2]));
    });
}

// buildCollision from a model: a new collision model in obj->colModel (the
// old one is not freed) holding every triangle of the model, in order, at
// the pose's positions times `scale`; empty without a model.
MOX_EXPORT void obj_build_colmodel(obj_base* obj, const Model* model, model_pose pose = model_pose::rest,
                                   float scale = 1.0f);
