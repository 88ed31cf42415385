#pragma once
// A small writer of MS3D and 3DS model files, for test fixtures, benchmarks
// and the demo data. Models are described as plain records and written
// byte for byte in little-endian order; the 3DS side also lets a caller build
// or edit the chunk tree itself to make unusual or broken files.
#include <cstdint>
#include <string>
#include <vector>

namespace modelgen {

using bytes = std::vector<uint8_t>;

// ----- MS3D

struct Ms3dVertex {
  float x = 0, y = 0, z = 0;
  int8_t bone = -1;
};

struct Ms3dTriangle {
  uint16_t v[3] = {0, 0, 0};
  float normals[3][3] = {{0, 1, 0}, {0, 1, 0}, {0, 1, 0}};
  float s[3] = {0, 0, 0};
  float t[3] = {0, 0, 0};
};

struct Ms3dGroup {
  std::string name = "group";
  std::vector<uint16_t> triangles;
  int8_t material = -1;
};

struct Ms3dMaterial {
  std::string name = "material";
  float ambient[4] = {0.2f, 0.2f, 0.2f, 1};
  float diffuse[4] = {0.8f, 0.8f, 0.8f, 1};
  float specular[4] = {0, 0, 0, 1};
  float emissive[4] = {0, 0, 0, 1};
  float shininess = 0;
  float transparency = 0;  // 1.0 puts the model in the alpha-tested pass
  std::string texture;
};

struct Ms3dKey {
  float time = 0;
  float x = 0, y = 0, z = 0;
};

struct Ms3dJoint {
  std::string name;
  std::string parent;  // empty: no parent
  float rotation[3] = {0, 0, 0};
  float position[3] = {0, 0, 0};
  std::vector<Ms3dKey> rotationKeys;
  std::vector<Ms3dKey> translationKeys;
};

struct Ms3dModel {
  int32_t version = 4;
  std::vector<Ms3dVertex> vertices;
  std::vector<Ms3dTriangle> triangles;
  std::vector<Ms3dGroup> groups;
  std::vector<Ms3dMaterial> materials;
  float fps = 24;
  int32_t totalFrames = 0;
  std::vector<Ms3dJoint> joints;
};

bytes write_ms3d(const Ms3dModel& model);

// ----- 3DS

// One chunk: id, its own data, then its children. The length field is
// computed unless `length` overrides it (to make broken files).
struct Chunk {
  uint16_t id = 0;
  bytes data;
  std::vector<Chunk> children;
  int64_t length = -1;

  Chunk() = default;
  explicit Chunk(uint16_t i) : id(i) {}
  Chunk& add(const Chunk& c) {
    children.push_back(c);
    return children.back();
  }
};

bytes write_chunk(const Chunk& chunk);

struct TdsFace {
  uint16_t a = 0, b = 0, c = 0;
};

struct TdsGroup {
  std::string material;
  std::vector<uint16_t> faces;
};

struct TdsObject {
  std::string name = "object";
  std::vector<float> vertices;   // x, y, z per vertex, in the file's axes
  std::vector<float> texcoords;  // u, v per vertex (may be shorter or empty)
  std::vector<TdsFace> faces;
  std::vector<TdsGroup> groups;
};

struct TdsMaterial {
  std::string name;
  uint8_t ambient[3] = {50, 50, 50};
  uint8_t diffuse[3] = {200, 200, 200};
  uint8_t specular[3] = {0, 0, 0};
  uint16_t shininess = 0;  // percent
  std::string texture;     // empty: no texture map chunk
  bool transparencyChunk = false;
};

struct TdsScene {
  bool hasMasterScale = true;
  float masterScale = 1;
  std::vector<TdsObject> objects;
  std::vector<TdsMaterial> materials;
};

// The main chunk of a scene (editor with master scale, materials and objects).
Chunk tds_main_chunk(const TdsScene& scene);
bytes write_3ds(const TdsScene& scene);

// ----- Fixtures

// A cube of edge `size` centred on (0, size / 2, 0): 8 vertices, 12 triangles,
// one group with material "box.tga".
Ms3dModel box_model(float size = 2);
// A wheel: a cylinder of `segments` sides about the x axis with caps; one
// group with material "wheel.tga".
Ms3dModel wheel_model(int segments = 16, float radius = 0.4f, float width = 0.3f);
// Two boxes on two joints ("root" and its child "arm"), 40 frames at 20 fps;
// the arm turns a quarter turn about y and moves up by 1 over the frames.
Ms3dModel jointed_model();
// A prop without joints or keyframes (a flat sign on a post).
Ms3dModel prop_model();
// A box whose group has no material (index -1).
Ms3dModel no_material_model();
// A flat grid of `triangles` triangles (at most 65535), one group.
Ms3dModel grid_ms3d(int triangles);

// A box in 3DS with two materials, "red" (texture "red.tga") used by every
// face and "blue" (texture "blue.tga") used by none.
TdsScene two_material_scene();
// Flat grids in 3DS with `triangles` triangles in objects of at most
// `per_object` faces (up to 65535), every face in one group of material "grid".
TdsScene grid_3ds(int triangles, int per_object = 32768);

// One object with a face per material; material k names texture
// "t<k % textures>.tga", or "none<k>.tga" when k + 1 is a multiple of
// `plain_every`.
TdsScene many_material_scene(int count, int textures, int plain_every);

bool write_file(const std::string& path, const bytes& data);

}  // namespace modelgen
