#pragma once
// Stand-ins for the projectile classes: arrows that answer their damage and
// kind, and an arrow maker that records what squads and buildings shoot.
#include <memory>
#include <vector>

#include "core/combat/object_assets.h"
#include "core/world/obj_world.h"

namespace combat_test {

class fake_arrow : public obj_world {
 public:
  fake_arrow(obj_world* owner_, float damage_, int kind_, Vector3 p, Vector3 dir = Vector3())
      : obj_world(p), damage(damage_), kind(kind_) {
    owner = owner_;
    direction = dir;
  }
  int getType() override { return OBJ_ARROW; }
  void kill() override { state = OBJ_DEAD; }
  int getInt(int id) override { return id == ATTR_ARROW_KIND ? kind : 0; }
  float getFloat(int id) override { return id == ATTR_DAMAGE ? damage : 0.0f; }
  float damage;
  int kind;
  float speed = 0;
};

// Every arrow made, owned here (the world list in the tests does not delete).
inline std::vector<std::unique_ptr<fake_arrow>>& arrows_made() {
  static std::vector<std::unique_ptr<fake_arrow>> a;
  return a;
}

inline obj_world* make_fake_arrow(const char*, obj_world* owner, float damage, int kind, int,
                                  float speed, Vector3 position, Vector3 direction) {
  arrows_made().push_back(std::make_unique<fake_arrow>(owner, damage, kind, position, direction));
  arrows_made().back()->speed = speed;
  return arrows_made().back().get();
}

// A target of some team and health.
class fake_target : public obj_world {
 public:
  fake_target(int type_, int team_, Vector3 p) : obj_world(p), type(type_), team(team_) {}
  int getType() override { return type; }
  int getInt(int id) override { return id == ATTR_TEAM ? team : 0; }
  float getFloat(int id) override { return id == ATTR_HEALTH ? health : 0.0f; }
  int type, team;
  float health = 10;
};

}  // namespace combat_test
