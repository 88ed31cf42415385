#pragma once
// A whole level as one MS3D model, "maps\<name>.ms3d", drawn from engine
// meshes of its own (one per model mesh) with a collision model of every
// triangle.
#include "core/world/obj_world.h"
#include "core/world/scenery_mesh.h"

class Model;

class MOX_EXPORT obj_map_ms3d : public obj_world {
 public:
  // Throws obj_load_error when the model cannot be loaded.
  explicit obj_map_ms3d(const char* name);

  int getType() override { return OBJ_MAP_MS3D; }
  collide_reach reach() override { return kReachesNothing; }
  void kill() override;
  void draw() override;
  void buildCollision() override;
  void placeCollision() override;

  float scale = 1.0f;
  Model* model = nullptr;  // belongs to the model table
  scenery_meshes buffers;  // one per model mesh, in mesh order

 private:
  void fill_buffers();
};
