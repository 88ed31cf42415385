#pragma once
// A building of a strategy mode: it rises out of the ground while it is
// built, then stands, shoots arrows at enemy squads and buildings in range,
// farms into a counter its owner keeps, produces one squad at a time and
// rebuilds itself at each of its three levels.
#include <cstdint>

#include "common/export.h"
#include "core/combat/obj_rpg_unit.h"
#include "core/world/obj_world.h"

class Model;

class MOX_EXPORT obj_rpg_building : public obj_world {
 public:
  // Reads rpg_buildings\<file>; a missing file leaves every key unset.
  obj_rpg_building(const char* file, int team, float x, float y, float z);

  int getType() override { return OBJ_RPG_BUILDING; }
  void kill() override;
  void draw() override;
  void buildCollision() override;
  void placeCollision() override;
  void drawHud() override;
  void update() override;
  void command(int code) override;
  void collide(obj_world* other) override;
  const char* getString(int id) override;
  int getInt(int id) override;
  float getFloat(int id) override;
  void setInt(int id, intptr_t value) override;
  void setFloat(int id, float value) override;

  int phase = 0;  // 0 under construction, 1 standing
  char name[255] = {};
  int team = 0;
  uint32_t lastTime = 0;
  int attackDelay = 0;
  int attackCooldown = 0;
  int buildLeft = 0;
  int buildTotal = 0;
  int hitRecoveryLeft = 0;
  int hitRecovery = 0;
  float timeStep = 0;
  float yaw = 0;
  int frame = 0, nextFrame = 1;
  float frameFraction = 0;
  float health = 0;
  float healthMax[kRpgLevels] = {};
  Model* currentModel = nullptr;
  Model* models[kRpgLevels] = {};
  float damageMin[kRpgLevels] = {};
  float damageMax[kRpgLevels] = {};
  float missileRange = 0;
  float missileSpeed = 0;
  int damageType = 0;
  float armor[kRpgArmorKinds][kRpgLevels] = {};
  float replenishLife = 0;
  int buildingId = 0;
  int level = 1;
  int32_t* resourceCounter = nullptr;  // not owned
  int farm = 0;
  int farmResources[kRpgLevels] = {};
  int farmTime[kRpgLevels] = {};
  int farmTimer = 0;
  // The squad to produce: the controller's until it enters the world, and
  // forgotten should the controller delete it first.
  world_link<obj_world> pendingUnit;
  int productionLeft = 0;
  uint8_t producing = 0;

 private:
  void readData(const char* file);
  void standingUpdate(int ms);
  void shootAt(obj_world* other);
  void sinkBy(float share);
  // Whether a squad waits outside the world list (so that appending it
  // links it once, at the tail).
  bool outsideTheWorld(obj_world* unit);
};
