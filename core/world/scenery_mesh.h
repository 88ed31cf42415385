#pragma once
// The engine meshes a scenery object draws: made through the render
// interface, destroyed and freed together.
#include <cstddef>
#include <cstdint>
#include <vector>

class mox23_mesh;

class scenery_meshes {
 public:
  scenery_meshes() = default;
  scenery_meshes(const scenery_meshes&) = delete;
  scenery_meshes& operator=(const scenery_meshes&) = delete;
  ~scenery_meshes() { release(); }

  // A new mesh of `count` vertices (type 1 triangle list, 2 strip), kept at
  // the end; null (and nothing kept) while there is no engine.
  mox23_mesh* add(int32_t count, int32_t type);
  // Destroys and frees every mesh.
  void release();

  size_t size() const { return meshes_.size(); }
  mox23_mesh* operator[](size_t i) const { return meshes_[i]; }

 private:
  std::vector<mox23_mesh*> meshes_;
};
