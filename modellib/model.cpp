// The parts of Model that both file formats share: construction, the
// release of its arrays, and drawing one mesh through its shader slot.
#include <utility>

#include "common/memory/memory_ledger.h"
#include "modellib/model_internal.h"

Model::Model()
    : numMeshes(0), meshes(nullptr), numMaterials(0), materials(nullptr),
      numTriangles(0), triangles(nullptr), numVertices(0), vertices(nullptr),
      fps(0), totalFrames(0), min(0, 0, 0), max(0, 0, 0), center(0, 0, 0),
      bound_radius(0), bound_cradius(0), transparency(0), loaded(0),
      numJoints(0), joints(nullptr), totalTime(0), materialColors(nullptr),
      meshBuffers(nullptr), meshPoses(nullptr), numPoses(0), meshPoseCounts(nullptr), poseStore(nullptr),
      memoryHeld(0) {
  reset();
}

Model::~Model() {
  releaseAnimation();
  release();
}

void Model::reset() {
  if (loaded == 1) return;
  numMeshes = 0;
  meshes = nullptr;
  numMaterials = 0;
  materials = nullptr;
  numTriangles = 0;
  triangles = nullptr;
  numVertices = 0;
  vertices = nullptr;
  loaded = 1;
}

void Model::release() {
  if (memoryHeld) memory_release(memory_use::model, std::exchange(memoryHeld, size_t{0}));
  if (!loaded) return;
  releaseMeshBuffers();
  for (int i = 0; i < numMeshes; ++i) delete[] meshes[i].triangleIndices;
  for (int i = 0; i < numMaterials; ++i) {
    if (materials[i].materialId >= 0 && release_material_cb) release_material_cb(materials[i].materialId);
    delete[] materials[i].textureName;
    delete[] materials[i].name;
  }
  delete[] meshes;
  delete[] materials;
  delete[] triangles;
  delete[] vertices;
  delete[] materialColors;
  meshes = nullptr;
  materials = nullptr;
  triangles = nullptr;
  vertices = nullptr;
  materialColors = nullptr;
  numMeshes = numMaterials = numTriangles = numVertices = 0;
  loaded = 0;
}

void Model::releaseAnimation() {
  for (int i = 0; i < numJoints; ++i) {
    delete[] joints[i].name;
    delete[] joints[i].rotationKeys;
    delete[] joints[i].translationKeys;
  }
  delete[] joints;
  joints = nullptr;
  numJoints = 0;
  releaseMeshBuffers();
  numPoses = 0;
}

void Model::releaseMeshBuffers() {
  // Sized by numMeshes, so they go before the mesh array and its count.
  if (meshBuffers) {
    for (int i = 0; i < numMeshes; ++i) {
      if (!meshBuffers[i]) continue;
      meshBuffers[i]->destroy();
      delete meshBuffers[i];
    }
  }
  delete[] meshBuffers;
  delete[] meshPoses;
  delete[] meshPoseCounts;
  delete[] poseStore;
  meshBuffers = nullptr;
  meshPoses = nullptr;
  meshPoseCounts = nullptr;
  poseStore = nullptr;
}

ModelMeshPose Model::meshPose(int mesh, int key) const {
  if (!meshPoses || mesh < 0 || mesh >= numMeshes || !meshPoses[mesh] || key < 0 || key >= meshPoseCounts[mesh])
    return ModelMeshPose{};
  return meshPoses[mesh][key];
}

void Model::drawMesh(int i) {
  if (!meshBuffers || !meshBuffers[i] || !model_engine) return;
  mox23_render* render = model_engine->render;
  mox23_texture* texture = model_engine->texture;
  int material = meshes[i].materialIndex;
  int id = (material >= 0 && material < numMaterials) ? materials[material].materialId : -1;
  // A mesh without a material, or whose material got no shader slot, is
  // drawn plain: never through a slot, nor with a texture left bound by
  // whatever was drawn before.
  if (id >= 0)
    texture->begin_shader(id);
  else
    texture->set_texturing(0);
  render->draw_mesh(meshBuffers[i]);
  if (id >= 0) texture->end_shader(id);
}
