#pragma once
// The model library: MS3D and 3DS models loaded into `Model` objects, kept in
// a table of named slots and drawn through the engine record. Each file
// format is a class of the library's own behind `Model`; which one reads a
// file is decided by its first bytes (modellib/model_readers.h).
//
// The core links this library, checks its version and supported types, hands
// it the engine record and its material loader, then looks models up by name
// (`modellib_get`) and loads the missing ones (`modellib_add`). The game and
// the world objects read the public fields of `Model`.
#include <cstddef>
#include <cstdint>

#include "common/export.h"
#include "common/vector3.h"
#include "engine/mox23.h"

// Model records. Arrays and texts are owned by the model that holds them.
// Every index a loaded model holds points inside its table: a mesh's
// triangle indices, a triangle's vertex indices and a mesh's material index
// (or -1). The loaders check each one and refuse a file that breaks one, so
// whoever walks a loaded model need not check them again.
struct ModelMesh {
  int32_t materialIndex;     // into Model::materials, -1 none
  int32_t numTriangles;
  int32_t* triangleIndices;  // into Model::triangles
};

struct ModelMaterial {
  char* name;
  float ambient[4];
  float diffuse[4];
  float specular[4];
  float emissive[4];
  float shininess;
  int32_t materialId;  // shader slot from the material loader; negative none
  char* textureName;   // MS3D only, null otherwise
  float transparency;
};

struct ModelTriangle {
  float normals[3][3];  // per corner
  float s[3];           // u per corner
  float t[3];           // v per corner
  int32_t vertexIndices[3];
};

struct ModelVertex {
  int8_t boneId;  // -1 none
  float position[3];
  float animatedPosition[3];
};

struct ModelKeyframe {
  float time;     // seconds
  Vector3 value;  // Euler angles (radians) or an offset
};

struct ModelJoint {
  char* name;
  int32_t parentIndex;  // -1 none
  float rotation[3];    // radians
  float position[3];
  uint16_t numRotationKeys;
  uint16_t numTranslationKeys;
  ModelKeyframe* rotationKeys;
  ModelKeyframe* translationKeys;
};

struct ModelMeshPose {
  Vector3 rotation;  // degrees
  Vector3 translation;
};

// One loaded model, whatever its file format. A model whose load failed has
// zero counts and no meshes; drawing and animating it do nothing.
class MOX_EXPORT Model {
 public:
  int32_t numMeshes;
  ModelMesh* meshes;
  int32_t numMaterials;
  ModelMaterial* materials;
  int32_t numTriangles;
  ModelTriangle* triangles;
  int32_t numVertices;
  ModelVertex* vertices;
  float fps;
  int32_t totalFrames;
  Vector3 min;  // the box always holds the origin
  Vector3 max;
  Vector3 center;
  float bound_radius;   // largest distance of a vertex from the origin
  float bound_cradius;  // distance from the origin of the vertex farthest from center
  uint8_t transparency;
  uint8_t loaded;
  int32_t numJoints;
  ModelJoint* joints;
  float totalTime;  // ms
  material_colors* materialColors;  // one per material
  mox23_mesh** meshBuffers;         // one per mesh; null for a mesh without triangles
  // Per mesh, its poses by keyframe (MS3D): those of the joint that moves the
  // mesh, shared by every mesh of that joint and held no further than the
  // joint's own keys; past them, and for a mesh no joint moves, the pose is
  // zero. Read them through meshPose.
  ModelMeshPose** meshPoses;
  int32_t numPoses;                 // keyframes of the animation
  int32_t* meshPoseCounts;          // poses each meshPoses array holds
  ModelMeshPose* poseStore;         // every pose, once per joint: the meshPoses arrays point into it
  size_t memoryHeld;                // of the race's memory budget, given back by release

  Model();
  Model(const Model&) = delete;
  Model& operator=(const Model&) = delete;

  virtual int typeID() = 0;
  virtual void draw() = 0;
  virtual void drawFrame(int keyA, int keyB, float t) = 0;
  virtual void animate(float time, int nextKey, int interpolate) = 0;
  virtual void prepare() = 0;
  virtual ~Model();

  // Mesh i's pose at keyframe `key` (0 to numPoses - 1).
  ModelMeshPose meshPose(int mesh, int key) const;

  void reset();
  void release();
  // Engine meshes, poses and joints (kept by MS3D models).
  void releaseAnimation();

 protected:
  // Draws mesh i through its material's shader slot.
  void drawMesh(int i);
  // The engine meshes and poses, one per mesh.
  void releaseMeshBuffers();
};

// The material loader the core lends: material or texture name -> shader
// slot (negative when none is left). It may rewrite the name in place.
typedef int (*modellib_material_proc)(char* name);
// Gives back a shader slot the loader handed out, when the model that held it
// is released.
typedef void (*modellib_release_material_proc)(int id);

// Materials an MS3D model may take shader slots for: its groups name their
// material with a signed byte. The rest draw without texture, and the log
// names the model. A 3DS model has no such limit: its materials share a
// slot per texture.
constexpr int32_t kModelMaxMaterials = 128;

extern "C" {
MOX_EXPORT unsigned int mlib_getVersion();
MOX_EXPORT const char* mlib_getSupportedModels();
MOX_EXPORT void mlib_setLoadMaterial(modellib_material_proc proc);
MOX_EXPORT void mlib_setReleaseMaterial(modellib_release_material_proc proc);
MOX_EXPORT void mlib_setEngineMOX23(mox23_engine* engine);
MOX_EXPORT void modellib_init(long count);
MOX_EXPORT Model* modellib_add(const char* name, const char* file);
MOX_EXPORT Model* modellib_get(const char* name);
MOX_EXPORT void modellib_remove(int slot);
}
