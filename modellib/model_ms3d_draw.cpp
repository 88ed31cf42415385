// ModelMS3D: loading, drawing between keyframes and per-vertex animation.
#include "modellib/model_internal.h"
#include "modellib/model_ms3d.h"

ModelMS3D::ModelMS3D(const char* name, const char* file) {
  bool ok = load(file);
  if (ok) resolve_materials(*this, name, kModelMaxMaterials);
  log_summary(name, *this, ok);
}

bool ModelMS3D::load(const char* file) {
  std::vector<uint8_t> data;
  char why[kWhySize] = "";
  if (!read_model_file(file, data, why, sizeof why) || !ms3d_read(*this, data.data(), data.size(), why, sizeof why)) {
    mlib_log("^1Model file^5 %s^1: %s", file, why);
    return false;
  }
  build_engine_meshes(*this, false);
  return true;
}

void ModelMS3D::draw() {
  if (!model_engine) return;
  model_engine->shader->set_material(nullptr);
  for (int i = 0; i < numMeshes; ++i) drawMesh(i);
  model_engine->shader->set_material(nullptr);
}

void ModelMS3D::drawFrame(int keyA, int keyB, float t) {
  if (!model_engine) return;
  mox23_render* render = model_engine->render;
  model_engine->shader->set_material(nullptr);
  // A keyframe the model does not have (a jointless prop has none) draws the
  // mesh where it stands.
  bool posed = meshPoses && keyA >= 0 && keyB >= 0 && keyA < numPoses && keyB < numPoses;
  for (int i = 0; i < numMeshes; ++i) {
    if (meshes[i].numTriangles == 0) continue;  // nothing to place
    render->push_state();
    if (posed) {
      const ModelMeshPose a = meshPose(i, keyA);
      const ModelMeshPose b = meshPose(i, keyB);
      Vector3 r = a.rotation + (b.rotation - a.rotation) * t;
      Vector3 d = a.translation + (b.translation - a.translation) * t;
      render->translate(d.x, d.y, d.z);
      render->rotate(r.x, 1, 0, 0);
      render->rotate(r.y, 0, 1, 0);
      render->rotate(r.z, 0, 0, 1);
    }
    drawMesh(i);
    render->pop_state();
  }
  model_engine->shader->set_material(nullptr);
}

namespace {

// The value of keys[k], blended towards keys[next] by f; false when a key
// asked for is not there, so the joint contributes nothing of this kind.
bool key_value(const ModelKeyframe* keys, int count, int k, int next, bool blend, float f, Vector3& out) {
  if (k < 0 || k >= count) return false;
  out = keys[k].value;
  if (!blend) return true;
  if (next < 0 || next >= count) return false;
  out += (keys[next].value - out) * f;
  return true;
}

}  // namespace

void ModelMS3D::animate(float time, int nextKey, int interpolate) {
  // Truncation of a value outside int's range is undefined; such times have no key.
  int k = (time > -1.0f && time < 65536.0f) ? static_cast<int>(time) : -1;
  float f = time - static_cast<float>(k);
  for (int i = 0; i < numVertices; ++i) {
    ModelVertex& v = vertices[i];
    if (v.boneId < 0 || v.boneId >= numJoints) continue;
    const ModelJoint& j = joints[v.boneId];
    Vector3 d(0, 0, 0), r(0, 0, 0);
    if (!key_value(j.translationKeys, j.numTranslationKeys, k, nextKey, interpolate != 0, f, d)) d = Vector3(0, 0, 0);
    if (!key_value(j.rotationKeys, j.numRotationKeys, k, nextKey, interpolate != 0, f, r)) r = Vector3(0, 0, 0);
    Vector3 origin(j.position[0], j.position[1], j.position[2]);
    Vector3 p = vec_rotate_xyz(Vector3(v.position[0], v.position[1], v.position[2]) - origin, r.x, r.y, r.z) + origin + d;
    v.animatedPosition[0] = p.x;
    v.animatedPosition[1] = p.y;
    v.animatedPosition[2] = p.z;
  }
}
