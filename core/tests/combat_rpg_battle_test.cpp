// A squad and an enemy building fight with the arrows the core makes, in a
// world list driven the way the game drives it: every object collides with
// every object, the dead are unlinked and deleted, then every object updates.
#include "core/combat/obj_arrow.h"
#include "core/combat/obj_rpg_building.h"
#include "core/combat/obj_rpg_unit.h"
#include "core/tests/combat_fixture.h"

namespace {

using namespace combat_test;

class Battle : public CombatTest {
 protected:
  void SetUp() override {
    CombatTest::SetUp();
    put("rpg_units/archers",
        "num_soldiers 2\nname Archers\nmodel0 models\\small.ms3d\nhealth 50 50 50\n"
        "pos 0 0 0\npos 1 2 0\ndamage_min 5 5 5\ndamage_max 10 10 10\ndamage_type 1\n"
        "attack_delay 1000\nmissle_range 20\nmissle_speed 30\nhitrecovery 2000\n");
    put("rpg_buildings/keep",
        "name Keep\nmodel0 models\\tall.ms3d\nhealth 100 100 100\ndamage_min 5 5 5\n"
        "damage_max 10 10 10\nmissle_range 30\nmissle_speed 40\nattack_delay 1500\n"
        "hitrecovery 1000\n");
  }
  void TearDown() override {
    while (obj_world* o = root_.next) {
      root_.next = o->next;
      delete o;
    }
    CombatTest::TearDown();
  }

  void frame(uint32_t ms) {
    std::vector<obj_world*> all;
    for (obj_world* o = root_.next; o; o = o->next) all.push_back(o);
    for (obj_world* p : all)
      for (obj_world* q : all) q->collide(p);
    for (obj_world* prev = &root_; prev->next;) {
      obj_world* o = prev->next;
      if (o->state == OBJ_DEAD) {
        prev->next = o->next;
        delete o;
      } else {
        prev = o;
      }
    }
    input_.now += ms;
    for (obj_world* o = root_.next; o; o = o->next) o->update();
  }

  struct head : obj_world {
    head() : obj_world(Vector3()) {}
    int getType() override { return OBJ_ROOT; }
  } root_;
};

TEST_F(Battle, SquadAndBuildingWoundEachOtherWithRealArrows) {
  auto* keep = new obj_rpg_building("keep", 2, 0, 0, 0);
  keep->command(CMD_FINISH_BUILD);
  auto* squad = new obj_rpg_unit("archers", 1, 0, 0, 15);
  root_.append(keep);
  root_.append(squad);
  squad->attached = keep;
  squad->command(CMD_ATTACK);

  float keep_lowest = keep->health;
  bool squad_hit = false;
  int squad_arrows = 0, keep_arrows = 0;
  for (int i = 0; i < 200; ++i) {  // four seconds
    frame(20);
    keep_lowest = std::min(keep_lowest, keep->health);
    squad_hit = squad_hit || squad->hit_recovery_left > 0;
    int from_squad = 0, from_keep = 0;
    for (obj_world* o = root_.next; o; o = o->next) {
      if (o->getType() != OBJ_ARROW) continue;
      auto* arrow = dynamic_cast<obj_arrow*>(o);
      ASSERT_NE(arrow, nullptr);
      EXPECT_NE(arrow->state, OBJ_DEAD);  // an arrow that hit is gone
      ASSERT_TRUE(arrow->owner == squad || arrow->owner == keep);
      EXPECT_EQ(arrow->kind, arrow->owner == squad ? 1 : 0);
      (arrow->owner == squad ? from_squad : from_keep)++;
    }
    squad_arrows = std::max(squad_arrows, from_squad);
    keep_arrows = std::max(keep_arrows, from_keep);
  }
  EXPECT_GE(squad_arrows, 2);  // a volley: one arrow per soldier
  EXPECT_GE(keep_arrows, 1);
  EXPECT_LE(keep_lowest, 100 - 2 * 5);  // at least one volley struck home
  EXPECT_TRUE(squad_hit);
  EXPECT_EQ(squad->mode, 2);  // the keep still stands: the squad fights on
}

}  // namespace
