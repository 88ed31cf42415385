#pragma once
// A squad of soldiers of a strategy mode. A controller writes the destination
// into `direction` or the target into `attached` and sends commands; the squad
// walks in formation, shoots arrows, takes arrow hits soldier by soldier and
// regenerates after a pause that every hit starts.
#include <cstdint>
#include <vector>

#include "common/export.h"
#include "core/world/obj_world.h"

class Model;

struct rpg_soldier {
  Vector3 position;
  Vector3 direction;  // unit walking direction, zero when standing
  float yaw = 0;      // degrees
  Vector3 goal;
  Vector3 offset;  // place in the formation, from the squad's destination
  float health = 0;
  int attackCooldown = 0;  // ms
};

// Most soldiers a squad may have.
constexpr int kMaxSoldiers = 64;

// Arrow kinds and levels of the armour tables.
constexpr int kRpgArmorKinds = 8;
constexpr int kRpgLevels = 3;

class MOX_EXPORT obj_rpg_unit : public obj_world {
 public:
  // Reads rpg_units\<file>; a missing file leaves a squad without soldiers.
  obj_rpg_unit(const char* file, int team, float x, float y, float z);

  int getType() override { return OBJ_RPG_UNIT; }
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
  void setFloat(int id, float value) override;

  std::vector<rpg_soldier> soldiers;
  int mode = 0;  // 0 idle, 1 moving, 2 attacking
  char name[255] = {};
  int team = 0;
  uint32_t lastTime = 0;
  int attackDelay = 0;
  int hitRecoveryLeft = 0;
  int hitRecovery = 0;
  int createTime = 0;
  float timeStep = 0;
  float heading = 0;  // degrees
  float healthMax[kRpgLevels] = {};
  Model* currentModel = nullptr;
  Model* models[kRpgLevels] = {};
  float damageMin[kRpgLevels] = {};
  float damageMax[kRpgLevels] = {};
  int damageType = 0;
  float armor[kRpgArmorKinds][kRpgLevels] = {};
  float replenishLife = 0;
  float speed = 0;
  float missileRange = 0;
  float missileSpeed = 0;
  int soldierCount = 0;
  Vector3 headingVector;
  int unitId = 0;
  int unitType = 0;
  int level = 1;
  int living = 0;

 private:
  void readData(const char* file);
  void plan();
  void halt();
  void act();
  void volley();
};

// The share of an arrow's damage that armour lets through; a kind outside
// the table is not resisted.
float rpg_damage_taken(const float (&armor)[kRpgArmorKinds][kRpgLevels], int kind, int level,
                       float damage);
