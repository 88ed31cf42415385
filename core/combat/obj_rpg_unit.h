#pragma once
// A squad of soldiers of a strategy mode. A controller writes the destination
// into `direction` or the target into `attached` and sends commands; the squad
// walks in formation, shoots arrows, takes arrow hits soldier by soldier and
// regenerates after a pause that every hit starts.
#include <cstdint>
#include <vector>

#include "common/export.h"
#include "core/combat/rpg_stats.h"
#include "core/world/obj_world.h"

struct rpg_soldier {
  Vector3 position;
  Vector3 direction;  // unit walking direction, zero when standing
  float yaw = 0;      // degrees
  Vector3 goal;
  Vector3 offset;  // place in the formation, from the squad's destination
  float health = 0;
  int attack_cooldown = 0;  // ms
};

// Most soldiers a squad may have.
constexpr int kMaxSoldiers = 64;

class MOX_EXPORT obj_rpg_unit : public obj_world, public rpg_stats {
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
  int team = 0;
  uint32_t last_time = 0;
  int create_time = 0;
  float time_step = 0;
  float heading = 0;  // degrees
  float speed = 0;
  int soldier_count = 0;
  Vector3 heading_vector;
  int unit_id = 0;
  int unit_type = 0;
  int living = 0;

 private:
  void plan();
  void halt();
  void act();
  void volley();
};
