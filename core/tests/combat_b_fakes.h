#pragma once
// What the squad and building tests share: a stand-in target of some team,
// the real arrows a shooter has linked behind itself, and an owner for them.
#include <vector>

#include "core/combat/obj_arrow.h"
#include "core/world/obj_world.h"

namespace combat_test {

// A target of some type, team and health.
class team_target : public obj_world {
 public:
  team_target(int type_, int team_, Vector3 p) : obj_world(p), type(type_), team(team_) {}
  int getType() override { return type; }
  int getInt(int id) override { return id == ATTR_TEAM ? team : 0; }
  float getFloat(int id) override { return id == ATTR_HEALTH ? health : 0.0f; }
  int type, team;
  float health = 10;
};

// The arrows linked behind `shooter`, where squads and buildings put what
// they shoot, in order.
inline std::vector<obj_arrow*> arrows_behind(obj_world& shooter) {
  std::vector<obj_arrow*> arrows;
  for (obj_world* o = shooter.next; o; o = o->next)
    if (auto* a = dynamic_cast<obj_arrow*>(o)) arrows.push_back(a);
  return arrows;
}

// Deletes what is linked behind an object when the test ends, as the game's
// world list would.
class list_tail {
 public:
  explicit list_tail(obj_world& head) : head_(head) {}
  ~list_tail() {
    for (obj_world* o = head_.next; o;) {
      obj_world* following = o->next;
      delete o;
      o = following;
    }
    head_.next = nullptr;
  }

 private:
  obj_world& head_;
};

// An arrow standing still at p: what a squad or building takes as a hit.
inline obj_arrow arrow_at(obj_world* owner, float damage, int kind, Vector3 p) {
  return obj_arrow("models\\arrow.ms3d", owner, damage, kind, 1, 0, p, Vector3());
}

}  // namespace combat_test
