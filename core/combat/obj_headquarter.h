#pragma once
// A team's base: a ruin of team 0 once its health is gone, rebuilt on command.
#include "common/export.h"
#include "core/world/obj_world.h"

class Model;

class MOX_EXPORT obj_headquarter : public obj_world {
 public:
  // Reads headquarters\<name>; a file that is missing or empty throws.
  obj_headquarter(const char* name, int team, int indestructible, float health, float yaw, float x,
                  float y, float z);

  int getType() override { return OBJ_HEADQUARTER; }
  void kill() override;
  void damage(float amount) override;
  void draw() override;
  void buildCollision() override;
  void placeCollision() override;
  void command(int code) override;
  const char* getString(int id) override;
  int getInt(int id) override;
  float getFloat(int id) override;
  void setInt(int id, intptr_t value) override;
  void setFloat(int id, float value) override;

  float health = 0;
  float health_max = 0;
  char name[255] = {};
  int team = 0;
  int indestructible = 0;
  float yaw = 0;
  Model* current_model = nullptr;
  Model* ruin_model = nullptr;
  Model* building_model = nullptr;  // loaded and kept; nothing draws it
  Model* team1_model = nullptr;
  Model* team2_model = nullptr;

 private:
  Model* team_model() const { return team == 1 ? team1_model : team2_model; }
};
