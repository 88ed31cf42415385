#pragma once
// The scene the 3DS chunk reader builds and the converter turns into a
// Model; it lives only while a 3DS file loads.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "common/memory/memory_ledger.h"

struct MaterialGroup3DS {
  std::string name;
  int32_t materID = -1;  // index into the scene's materials once resolved
  std::vector<uint16_t> faces;
};

struct Face3DS {
  uint16_t a, b, c, flags;
};

struct Object3DS {
  std::vector<Face3DS> faces;
  std::vector<float> vertices;  // x, y, z per vertex
  std::vector<float> texcoords;  // u, v per vertex
  bool hasMatrix = false;
  float axes[12] = {};
  char name[16] = {};
  std::vector<MaterialGroup3DS> groups;
  int vertexCount() const { return static_cast<int>(vertices.size() / 3); }
  int texcoordCount() const { return static_cast<int>(texcoords.size() / 2); }
};

struct Material3DS {
  std::string name;         // at most 255 characters
  std::string textureName;  // at most 255 characters; empty without a map
  float ambient[4] = {};
  float diffuse[4] = {};
  float specular[4] = {};
  float shininess = 0;
};

struct Scene3DS {
  // What the scene's records take, beside the file's own bytes, held in the
  // race's memory budget while the scene lives.
  memory_hold held;
  size_t recordBytes = 0;
  std::vector<Object3DS> objects;
  std::vector<Material3DS> materials;
  bool hasMasterScale = false;
  float masterScale = 0;
};

// Reads the main chunk at the start of `data`. Null (with the reason in
// `why`) when the file is not a 3DS file, breaks its own chunk structure or
// names more objects, materials or material groups than the race's memory
// budget has room for: a record of the scene takes many times the few bytes
// of its chunk, so what the records take is reserved as they are read.
Scene3DS* model3ds_parse(const uint8_t* data, size_t size, char* why, size_t why_size);
void model3ds_free(Scene3DS* scene);
