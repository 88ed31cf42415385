#pragma once
// A weapon lying in the world for a limited time. It does not look for
// collectors: whoever collects it reads the weapon and ammunition and kills it.
#include <cstdint>

#include "common/export.h"
#include "core/world/obj_world.h"

class Model;

class MOX_EXPORT obj_wpn_world : public obj_world {
 public:
  // Reads weapons\<name>; a file that is missing or empty throws.
  obj_wpn_world(const char* name, float x, float y, float z);

  int getType() override { return OBJ_WPN_WORLD; }
  void kill() override;
  void draw() override;
  void buildCollision() override;
  void placeCollision() override;
  void update() override;
  const char* getString(int id) override;
  int getInt(int id) override;
  float getFloat(int id) override;
  void setString(int id, const char* text) override;
  void setInt(int id, intptr_t value) override;

  uint32_t last_time = 0;
  int time_to_live = 0;  // milliseconds of game time
  float time_step = 0;   // real seconds
  char name[255] = {};
  int weapon_id = 0;
  int ammo = 0;
  Model* model = nullptr;
};
