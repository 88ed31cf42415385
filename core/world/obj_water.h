#pragma once
// The water of a race: a flat animated surface at a fixed level, described
// by the "water_" keys of "heightmaps\<name>.dat". It hurts or destroys what
// sinks below it and keeps ships on it. It has no collision model: the race
// car reads getFloat(ATTR_WATER_LEVEL) and makes its own water plane.
#include <cstddef>
#include <cstdint>

#include "common/memory/memory_ledger.h"

#include "core/world/obj_world.h"
#include "core/world/scenery_mesh.h"

// Most grid points accepted across either side of the surface.
constexpr int32_t kWaterMaxSlices = 1024;

// What the surface holds per grid point, charged to the race's memory: two
// strip vertices of 48 bytes, in the mesh and in the renderer's buffer.
constexpr size_t kWaterBytesPerSlice = 192;

class MOX_EXPORT obj_water : public obj_world {
 public:
  // Throws obj_load_error when the description cannot be read.
  explicit obj_water(const char* name);
  ~obj_water() override;

  int getType() override { return OBJ_WATER; }
  void kill() override;
  void draw() override;
  void update() override;
  void collide(obj_world* other) override;
  collide_reach reach() override;
  const char* getString(int id) override;
  float getFloat(int id) override;

  Vector3 offset;  // the grid starts at -offset
  int material = -1;
  float cellX = 0, cellZ = 0;
  float sizeX = 0, sizeZ = 0;
  float damageRate = 0;  // per second under water
  float level = 0;
  float textureScale = 1;
  float speed = 2.0f;  // wave phase, radians per second
  float wave = 2.0f;   // wave amount for the shader
  int slicesX = 0, slicesZ = 0;
  scenery_meshes strips;
  float dt = 0;
  uint32_t lastTime = 0;
  float phase = 0;  // radians
  char name[255] = {};
  char texture[255] = {};  // the texture's name

 private:
  void fill_strips();

  memory_hold held_;  // the surface's share of the race's memory
};
