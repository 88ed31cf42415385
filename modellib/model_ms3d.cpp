// MS3D models: the whole file is read into memory and copied field by field
// into the model's arrays; every count and index is checked against the file
// and the arrays before it is used.
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <unordered_map>
#include <vector>

#include "common/text_utils.h"
#include "modellib/byte_reader.h"
#include "modellib/model_internal.h"
#include "modellib/model_ms3d.h"

namespace {

constexpr size_t kVertexSize = 15;
constexpr size_t kTriangleSize = 70;
constexpr size_t kMaterialSize = 361;
constexpr size_t kKeySize = 16;
constexpr size_t kMinGroupSize = 36;  // a group without triangles
constexpr size_t kMinJointSize = 93;  // a joint without keys
constexpr size_t kNameField = 32;
constexpr size_t kTextureField = 128;

// Fails the read with a reason.
bool refuse(char* why, size_t why_size, const char* format, long a = 0, long b = 0, long c = 0) {
  std::snprintf(why, why_size, format, a, b, c);
  return false;
}

bool read_vertices(Model& m, byte_reader& in, char* why, size_t why_size) {
  int count = in.u16();
  if (!in.has(count * kVertexSize)) return refuse(why, why_size, "%ld vertices run past the end of the file", count);
  m.vertices = alloc_array<ModelVertex>(count);
  m.numVertices = count;
  for (int i = 0; i < count; ++i) {
    ModelVertex& v = m.vertices[i];
    in.skip(1);  // flags
    in.floats(v.position, 3);
    v.boneId = in.i8();
    in.skip(1);  // reference count
    std::memcpy(v.animatedPosition, v.position, sizeof v.position);
  }
  return true;
}

bool read_triangles(Model& m, byte_reader& in, char* why, size_t why_size) {
  int count = in.u16();
  if (!in.has(count * kTriangleSize))
    return refuse(why, why_size, "%ld triangles run past the end of the file", count);
  m.triangles = alloc_array<ModelTriangle>(count);
  m.numTriangles = count;
  for (int i = 0; i < count; ++i) {
    ModelTriangle& t = m.triangles[i];
    in.skip(2);  // flags
    for (int c = 0; c < 3; ++c) {
      t.vertexIndices[c] = in.u16();
      if (t.vertexIndices[c] >= m.numVertices)
        return refuse(why, why_size, "triangle %ld uses vertex %ld of %ld", i, t.vertexIndices[c], m.numVertices);
    }
    for (int c = 0; c < 3; ++c) in.floats(t.normals[c], 3);
    in.floats(t.s, 3);
    in.floats(t.t, 3);
    for (float& v : t.t) v = 1.0f - v;
    in.skip(2);  // smoothing group, group index
  }
  return true;
}

bool read_groups(Model& m, byte_reader& in, char* why, size_t why_size) {
  int count = in.u16();
  if (!in.has(count * kMinGroupSize)) return refuse(why, why_size, "%ld groups run past the end of the file", count);
  m.meshes = alloc_array<ModelMesh>(count);
  m.numMeshes = count;
  // Each triangle a group lists becomes three engine vertices: groups may
  // list no more triangles in all than the file has.
  long listed = 0;
  for (int i = 0; i < count; ++i) {
    ModelMesh& mesh = m.meshes[i];
    mesh.materialIndex = -1;
    in.skip(1 + kNameField);  // flags, name
    int k = in.u16();
    if (!in.has(k * size_t(2) + 1)) return refuse(why, why_size, "group %ld runs past the end of the file", i);
    listed += k;
    if (listed > m.numTriangles)
      return refuse(why, why_size, "groups list more triangles than the %ld the file has", m.numTriangles);
    mesh.triangleIndices = alloc_array<int32_t>(k);
    mesh.numTriangles = k;
    for (int j = 0; j < k; ++j) {
      mesh.triangleIndices[j] = in.u16();
      if (mesh.triangleIndices[j] >= m.numTriangles)
        return refuse(why, why_size, "group %ld uses triangle %ld of %ld", i, mesh.triangleIndices[j], m.numTriangles);
    }
    mesh.materialIndex = in.i8();
  }
  return true;
}

bool read_materials(Model& m, byte_reader& in, char* why, size_t why_size) {
  int count = in.u16();
  if (!in.has(count * kMaterialSize))
    return refuse(why, why_size, "%ld materials run past the end of the file", count);
  m.materials = alloc_array<ModelMaterial>(count);
  m.materialColors = alloc_array<material_colors>(count);
  m.numMaterials = count;
  for (int i = 0; i < count; ++i) {
    ModelMaterial& mat = m.materials[i];
    mat.materialId = -1;  // until the material loader gives it a slot
    char text[kTextureField + 1];
    in.fixed_text(kNameField, text, sizeof text);
    mat.name = copy_text(text);
    in.floats(mat.ambient, 4);
    in.floats(mat.diffuse, 4);
    in.floats(mat.specular, 4);
    in.floats(mat.emissive, 4);
    mat.shininess = in.f32();
    mat.transparency = in.f32();
    in.skip(1);  // mode
    in.fixed_text(kTextureField, text, sizeof text);
    mat.textureName = copy_text(text);
    in.skip(kTextureField);  // alpha map
    set_material_colors(m.materialColors[i], mat);
  }
  for (int i = 0; i < m.numMeshes; ++i) {
    int material = m.meshes[i].materialIndex;
    if (material < -1 || material >= count)
      return refuse(why, why_size, "group %ld uses material %ld of %ld", i, material, count);
  }
  return true;
}

bool read_animation(Model& m, byte_reader& in, char* why, size_t why_size) {
  m.fps = in.f32();
  in.skip(4);  // current time
  m.totalFrames = in.i32();
  if (in.failed) return refuse(why, why_size, "the animation header is missing");
  m.totalTime = m.fps > 0 ? m.totalFrames * 1000.0f / m.fps : 0.0f;
  return true;
}

void read_keys(byte_reader& in, ModelKeyframe* keys, int count) {
  for (int i = 0; i < count; ++i) {
    keys[i].time = in.f32();
    keys[i].value.x = in.f32();
    keys[i].value.y = in.f32();
    keys[i].value.z = in.f32();
  }
}

bool read_joints(Model& m, byte_reader& in, char* why, size_t why_size) {
  int count = in.u16();
  if (!in.has(count * kMinJointSize)) return refuse(why, why_size, "%ld joints run past the end of the file", count);
  m.joints = alloc_array<ModelJoint>(count);
  m.numJoints = count;
  std::vector<std::array<char, kNameField + 1>> parents(count);
  for (int i = 0; i < count; ++i) {
    ModelJoint& j = m.joints[i];
    char name[kNameField + 1];
    in.skip(1);  // flags
    in.fixed_text(kNameField, name, sizeof name);
    j.name = copy_text(name);
    in.fixed_text(kNameField, parents[i].data(), parents[i].size());
    in.floats(j.rotation, 3);
    in.floats(j.position, 3);
    int r = in.u16(), p = in.u16();
    if (!in.has((r + p) * kKeySize)) return refuse(why, why_size, "joint %ld runs past the end of the file", i);
    j.numRotationKeys = r;
    j.numTranslationKeys = p;
    j.rotationKeys = alloc_array<ModelKeyframe>(r);
    j.translationKeys = alloc_array<ModelKeyframe>(p);
    read_keys(in, j.rotationKeys, r);
    read_keys(in, j.translationKeys, p);
  }
  // The first joint of each name, ignoring case.
  std::unordered_map<std::string, int> joint_named;
  for (int i = count - 1; i >= 0; --i) joint_named[str_fold_case(m.joints[i].name)] = i;
  for (int i = 0; i < count; ++i) {
    ModelJoint& j = m.joints[i];
    j.parentIndex = -1;
    if (parents[i][0] == 0) continue;
    const auto parent = joint_named.find(str_fold_case(parents[i].data()));
    if (parent == joint_named.end()) return refuse(why, why_size, "joint %ld names a parent that no joint has", i);
    j.parentIndex = parent->second;
  }
  return true;
}

// The joint that moves a mesh: that of its first triangle's first vertex;
// -1 for none.
int mesh_joint(const Model& m, const ModelMesh& mesh) {
  if (mesh.numTriangles == 0) return -1;
  int bone = m.vertices[m.triangles[mesh.triangleIndices[0]].vertexIndices[0]].boneId;
  return bone < m.numJoints ? bone : -1;
}

// One pose per keyframe for every mesh, taken from the joint that moves it.
// Meshes of one joint share its poses, and a joint's poses stop where its
// keys stop (the rest are zero): what the poses take is bounded by the keys
// the file holds, however many meshes and keyframes it claims. Meshes no
// joint moves share one block of zero poses, a whole animation long.
// Returns the poses held.
size_t build_poses(Model& m) {
  m.numPoses = m.numJoints ? m.joints[0].numTranslationKeys : 0;
  if (m.numMeshes == 0) return 0;
  m.meshPoses = alloc_array<ModelMeshPose*>(m.numMeshes);
  m.meshPoseCounts = alloc_array<int32_t>(m.numMeshes);
  if (m.numPoses == 0) return 0;
  // A vertex's bone is a signed byte: at most 128 joints move meshes.
  std::array<int, 128> start;
  start.fill(-1);
  auto poses_of = [&](const ModelJoint& j) {
    return std::min<int>(m.numPoses, std::max(j.numRotationKeys, j.numTranslationKeys));
  };
  size_t total = 0;
  int unmoved = -1;  // where the zero block starts
  for (int i = 0; i < m.numMeshes; ++i) {
    int bone = mesh_joint(m, m.meshes[i]);
    if (bone < 0) {
      if (unmoved < 0) {
        unmoved = static_cast<int>(total);
        total += m.numPoses;
      }
      continue;
    }
    if (start[bone] >= 0) continue;
    start[bone] = static_cast<int>(total);
    total += poses_of(m.joints[bone]);
  }
  m.poseStore = alloc_array<ModelMeshPose>(total);
  for (int bone = 0; bone < 128; ++bone) {
    if (start[bone] < 0) continue;
    const ModelJoint& j = m.joints[bone];
    ModelMeshPose* poses = m.poseStore + start[bone];
    for (int e = 0; e < poses_of(j); ++e) {
      if (e < j.numRotationKeys) poses[e].rotation = j.rotationKeys[e].value * (180.0f / 3.1415927f);
      if (e < j.numTranslationKeys) poses[e].translation = j.translationKeys[e].value;
    }
  }
  for (int i = 0; i < m.numMeshes; ++i) {
    int bone = mesh_joint(m, m.meshes[i]);
    m.meshPoses[i] = m.poseStore + (bone < 0 ? unmoved : start[bone]);
    m.meshPoseCounts[i] = bone < 0 ? m.numPoses : poses_of(m.joints[bone]);
  }
  return total;
}

// What the model read will take while it lives.
model_counts ms3d_counts(const Model& m, size_t poses) {
  model_counts c;
  c.poses = static_cast<int64_t>(poses);
  c.triangles = m.numTriangles;
  c.vertices = m.numVertices;
  c.meshes = m.numMeshes;
  c.materials = m.numMaterials;
  return c;
}

}  // namespace

bool ms3d_read(Model& m, const uint8_t* data, size_t size, char* why, size_t why_size) {
  byte_reader in(data, size);
  const uint8_t* id = in.take(10);
  int32_t version = in.i32();
  bool ok;
  if (!id || std::memcmp(id, "MS3D000000", 10) != 0) {
    ok = refuse(why, why_size, "not an MS3D file");
  } else if (version != 3 && version != 4) {
    ok = refuse(why, why_size, "version %ld is not 3 or 4", version);
  } else {
    try {
      ok = read_vertices(m, in, why, why_size) && read_triangles(m, in, why, why_size) &&
           read_groups(m, in, why, why_size) && read_materials(m, in, why, why_size) &&
           read_animation(m, in, why, why_size) && read_joints(m, in, why, why_size);
      ok = ok && charge_model(m, ms3d_counts(m, build_poses(m)), why, why_size);
    } catch (const std::bad_alloc&) {
      ok = refuse(why, why_size, "out of memory");
    }
  }
  if (!ok) {
    m.releaseAnimation();
    m.release();
    m.reset();
    m.fps = 0;
    m.totalFrames = 0;
    m.totalTime = 0;
    return false;
  }
  compute_bounds(m);
  m.transparency = 0;
  for (int i = 0; i < m.numMaterials; ++i)
    if (m.materials[i].transparency == 1.0f) m.transparency = 1;
  return true;
}
