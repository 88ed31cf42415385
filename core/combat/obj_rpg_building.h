#pragma once
// A building of a strategy mode: it rises out of the ground while it is
// built, then stands, shoots arrows at enemy squads and buildings in range,
// farms into a counter its owner keeps, produces one squad at a time and
// rebuilds itself at each of its three levels.
#include <cstdint>

#include "common/export.h"
#include "core/combat/rpg_stats.h"
#include "core/world/obj_world.h"

class MOX_EXPORT obj_rpg_building : public obj_world, public rpg_stats {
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
  int team = 0;
  uint32_t last_time = 0;
  int attack_cooldown = 0;
  int build_left = 0;
  int build_total = 0;
  float time_step = 0;
  float yaw = 0;
  int frame = 0, next_frame = 1;
  float frame_fraction = 0;
  float health = 0;
  int building_id = 0;
  int32_t* resource_counter = nullptr;  // not owned
  int farm = 0;
  int farm_resources[kRpgLevels] = {};
  int farm_time[kRpgLevels] = {};
  int farm_timer = 0;
  // The squad to produce: the controller's until it enters the world, and
  // forgotten should the controller delete it first.
  world_link<obj_world> pending_unit;
  int production_left = 0;
  uint8_t producing = 0;

 private:
  void standing_update(int ms);
  void sink_by(float share);
  // Whether a squad waits outside the world list (so that appending it
  // links it once, at the tail).
  bool outside_the_world(obj_world* unit);
};
