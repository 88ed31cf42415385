/*
 * Checks obj_rpg_unit squads read from an archers definition: formation, walking in game time,
 * arrow hits per soldier with armour, the hit pause, upgrades, attacking, the HUD and the no-file
 * case. A squad holds a vector of soldiers, and its own attributes are derived from them, for
 * instance ATTR_HEALTH as the number of soldiers alive.
 */
#include "core/combat/obj_rpg_unit.h"
#include "core/tests/combat_fixture.h"

namespace {

using namespace combat_test;

// Each pos line is a soldier index and its x and z offset. Index 9 does not exist with
// num_soldiers 2, and armour kind 12 is unknown, so both are reported. The armor line for kind 3
// lowers damage by 0.1, 0.5 and 0.9 per level.
const char* kArchers =
    "num_soldiers 2\n"
    "name Archers\n"
    "model0 models\\small.ms3d\n"
    "model1 models\\box.ms3d\n"
    "model2 models\\tall.ms3d\n"
    "health 50 80 120\n"
    "pos 0 0 0\n"
    "pos 1 2 0\n"
    "pos 9 1 1\n"
    "speed 2\n"
    "damage_min 5 6 7\n"
    "damage_max 10 12 14\n"
    "damage_type 1\n"
    "armor 3 0.1 0.5 0.9\n"
    "armor 12 1 1 1\n"
    "attack_delay 1000\n"
    "missle_range 20\n"
    "missle_speed 30\n"
    "hitrecovery 2000\n"
    "createtime 3000\n"
    "replenish_life 5\n"
    "unit_id 7\n"
    "unit_type 2\n";

class Squad : public CombatTest {
 protected:
  void SetUp() override {
    CombatTest::SetUp();
    put("rpg_units/archers", kArchers);
  }
};

TEST_F(Squad, ReadsItsFileAndStandsInFormation) {
  obj_rpg_unit squad("archers", 1, 1, 0, 1);
  EXPECT_EQ(squad.getType(), OBJ_RPG_UNIT);
  EXPECT_STREQ(squad.getString(ATTR_NAME), "Archers");
  ASSERT_EQ(squad.soldiers.size(), 2u);
  // The squad is at (1, 0, 1) and soldier 1's offset is (2, 0), which puts it at x 3, z 1.
  EXPECT_FLOAT_EQ(squad.soldiers[1].position.x, 3);
  EXPECT_FLOAT_EQ(squad.soldiers[1].position.z, 1);
  EXPECT_FLOAT_EQ(squad.soldiers[0].health, 50);
  EXPECT_EQ(squad.getInt(ATTR_TEAM), 1);
  EXPECT_EQ(squad.getInt(ATTR_ID), 7);
  EXPECT_EQ(squad.getInt(ATTR_UNIT_TYPE), 2);
  EXPECT_EQ(squad.getInt(ATTR_LEVEL), 1);
  EXPECT_EQ(squad.getInt(ATTR_CREATETIME), 3000);
  // Two soldiers alive, so health reads 2.
  EXPECT_FLOAT_EQ(squad.getFloat(ATTR_HEALTH), 2);
  EXPECT_GT(squad.getFloat(ATTR_RADIUS), 0);
  // The place of a soldier it does not have and an unknown armour kind are
  // reported and skipped.
  EXPECT_EQ(messages().size(), 2u);
}

TEST_F(Squad, WalksInFormationTurnedToItsDestination) {
  // Offsets turn with the heading: at 90 degrees, soldier 1's (2, 0) becomes (0, -2) around the
  // goal.
  const struct {
    Vector3 destination;
    Vector3 goal0, goal1;
    float heading;
  } cases[] = {
      {Vector3(0, 0, 10), Vector3(0, 0, 10), Vector3(2, 0, 10), 0},
      {Vector3(10, 0, 0), Vector3(10, 0, 0), Vector3(10, 0, -2), 90},
  };
  for (const auto& c : cases) {
    obj_rpg_unit squad("archers", 1, 0, 0, 0);
    squad.direction = c.destination;
    squad.command(CMD_MOVE);
    EXPECT_EQ(squad.mode, 1);
    EXPECT_NEAR(squad.getFloat(ATTR_YAW), c.heading, 1e-3);
    // At speed 2, a soldier covers 0.2 units per 100 ms tick, so the 10 units take 5 seconds of
    // the 8 run.
    for (int i = 0; i < 80; ++i) tick(squad, 100);
    EXPECT_EQ(squad.mode, 0);
    // Each stops within one step (0.2 units) beyond its goal.
    EXPECT_NEAR((squad.soldiers[0].position - c.goal0).length(), 0, 0.2001);
    EXPECT_NEAR((squad.soldiers[1].position - c.goal1).length(), 0, 0.2001);
    EXPECT_EQ(squad.soldiers[1].direction.lengthSquared(), 0);
    EXPECT_FLOAT_EQ(squad.position.x, squad.soldiers[0].position.x);
  }
}

TEST_F(Squad, WalksInGameTime) {
  // Half scale means 1000 real ms is 500 game ms, so speed 2 covers 1 unit.
  core_time_scale = 0.5f;
  obj_rpg_unit squad("archers", 1, 0, 0, 0);
  squad.direction = Vector3(0, 0, 100);
  squad.command(CMD_MOVE);
  tick(squad, 1000);
  EXPECT_NEAR(squad.soldiers[0].position.z, 1, 1e-5);
}

TEST_F(Squad, ArrowsHitBySoldierAndArmour) {
  obj_rpg_unit squad("archers", 1, 0, 0, 0);
  squad.command(CMD_UPGRADE);  // level 2: full soldiers go to 80
  ASSERT_FLOAT_EQ(squad.soldiers[0].health, 80);
  // An arrow from the squad itself passes through, but an arrow from another squad hits even when
  // both squads are on team 1.
  obj_arrow own = arrow_at(&squad, 10, 3, Vector3());
  squad.collide(&own);
  EXPECT_EQ(own.state, OBJ_ALIVE);

  obj_rpg_unit other("archers", 1, 50, 0, 0);  // same team: still hits
  obj_arrow hit = arrow_at(&other, 10, 3, Vector3(0.1f, 0, 0));
  squad.collide(&hit);
  EXPECT_EQ(hit.state, OBJ_DEAD);
  // The hit lands on soldier 0, the nearest: 10 * (1 - 0.5) at level 2 is 5, so 80 becomes 75. The
  // hit also starts the 2000 ms hitrecovery.
  EXPECT_FLOAT_EQ(squad.soldiers[0].health, 75);
  EXPECT_FLOAT_EQ(squad.soldiers[1].health, 80);
  EXPECT_EQ(squad.hit_recovery_left, 2000);

  obj_arrow odd_kind = arrow_at(&other, 10, 42, Vector3(4, 0, 0));  // no armour for it
  squad.collide(&odd_kind);
  // With no armour for kind 42, soldier 1, the nearest, takes the full 10.
  EXPECT_FLOAT_EQ(squad.soldiers[1].health, 70);
}

TEST_F(Squad, HitPauseHidesTheCountAndStopsHealing) {
  obj_rpg_unit squad("archers", 1, 0, 0, 0);
  // Kind 0 has no armour line, so 60 kills soldier 0 (50 health) and the graze leaves soldier 1 at
  // 40. During the 2000 ms pause, health reads 0 and nothing heals; after it, 1 soldier is counted
  // and replenish_life has added 5.
  obj_arrow hit = arrow_at(nullptr, 60, 0, Vector3());
  squad.collide(&hit);  // soldier 0 falls
  obj_arrow graze = arrow_at(nullptr, 10, 0, Vector3(2, 0, 0));
  squad.collide(&graze);
  tick(squad, 1000);
  EXPECT_EQ(squad.getFloat(ATTR_HEALTH), 0.0f);
  EXPECT_FLOAT_EQ(squad.soldiers[1].health, 40);
  tick(squad, 1000);  // the pause is over: counted and healed again
  EXPECT_FLOAT_EQ(squad.getFloat(ATTR_HEALTH), 1);
  EXPECT_FLOAT_EQ(squad.soldiers[1].health, 45);
  EXPECT_EQ(squad.state, OBJ_ALIVE);

  // Fallen soldiers are not drawn.
  fake::calls().clear();
  squad.draw();
  EXPECT_EQ(std::count(fake::calls().begin(), fake::calls().end(), "translate 2 0 0"), 1);
  EXPECT_EQ(std::count(fake::calls().begin(), fake::calls().end(), "translate 0 0 0"), 0);
}

TEST_F(Squad, UpgradesUpToLevelThree) {
  obj_rpg_unit squad("archers", 1, 0, 0, 0);
  squad.soldiers[1].health = 30;
  // An upgrade raises only soldiers at full health to the new maximum; the wounded soldier keeps
  // 30. The third upgrade stays at level 3.
  squad.command(CMD_UPGRADE);
  EXPECT_EQ(squad.getInt(ATTR_LEVEL), 2);
  EXPECT_FLOAT_EQ(squad.soldiers[0].health, 80);
  EXPECT_FLOAT_EQ(squad.soldiers[1].health, 30);
  squad.command(CMD_UPGRADE);
  squad.command(CMD_UPGRADE);
  EXPECT_EQ(squad.getInt(ATTR_LEVEL), 3);
  EXPECT_FLOAT_EQ(squad.soldiers[0].health, 120);
}

TEST_F(Squad, AttacksEnemiesInRangeOnly) {
  obj_rpg_unit squad("archers", 1, 0, 0, 0);
  list_tail shots(squad);
  team_target friend_(OBJ_RPG_UNIT, 1, Vector3(0, 0, 5));
  squad.attached = &friend_;
  squad.command(CMD_ATTACK);
  // CMD_ATTACK on a same-team target is refused and the mode stays 0. An enemy 10 away, within
  // missle_range 20, sets mode 2.
  EXPECT_EQ(squad.mode, 0);

  team_target enemy(OBJ_RPG_UNIT, 2, Vector3(0, 0, 10));
  squad.attached = &enemy;
  squad.command(CMD_ATTACK);
  EXPECT_EQ(squad.mode, 2);
  tick(squad, 100);
  // One arrow per soldier, linked directly after the squad, of damage_type 1, speed 30, damage in
  // [5, 10). It starts at height 1, the top of the 1-high model.
  ASSERT_EQ(arrows_behind(squad).size(), 2u);  // one per soldier
  obj_arrow& a = *arrows_behind(squad)[0];
  EXPECT_EQ(a.owner, &squad);
  EXPECT_EQ(a.getInt(ATTR_ARROW_KIND), 1);
  EXPECT_FLOAT_EQ(a.getFloat(ATTR_SPEED), 30);
  EXPECT_GE(a.getFloat(ATTR_DAMAGE), 5);
  EXPECT_LT(a.getFloat(ATTR_DAMAGE), 10);
  EXPECT_FLOAT_EQ((a.position - a.direction * 3).y, 1);  // shot from the model's top
  EXPECT_GT(a.getFloat(ATTR_RADIUS), 0);                  // the arrow's own model
  EXPECT_EQ(squad.next, &a);
  tick(squad, 100);
  EXPECT_EQ(arrows_behind(squad).size(), 2u);  // cooling down

  enemy.health = 0;
  // attack_delay 1000 lets one more volley go, and then the squad drops its dead target and
  // returns to mode 0.
  tick(squad, 1000);
  EXPECT_EQ(arrows_behind(squad).size(), 4u);
  EXPECT_EQ(squad.attached, nullptr);
  EXPECT_EQ(squad.mode, 0);
}

TEST_F(Squad, HudListsEverySoldier) {
  obj_rpg_unit squad("archers", 1, 0, 0, 0);
  squad.soldiers[1].health = 12.7f;
  squad.drawHud();
  // The HUD lists each soldier's health cut to a whole number, so 12.7 shows as 12.
  EXPECT_EQ(text_.lines, (std::vector<std::string>{"1 1020 50 2 Soldiers:", "0 1020 70 2 Max HP: 50",
                                                  "0 1020 90 2 #0: 50", "0 1020 110 2 #1: 12"}));
}

TEST_F(Squad, WithoutAFileItHasNoSoldiersAndGoes) {
  // With no file the squad has no soldiers: hits, drawing and the HUD do nothing, and it dies on
  // its first update.
  obj_rpg_unit squad("nobody", 1, 0, 0, 0);
  EXPECT_TRUE(squad.soldiers.empty());
  obj_arrow hit = arrow_at(nullptr, 10, 0, Vector3());
  squad.collide(&hit);
  squad.draw();
  squad.drawHud();
  EXPECT_TRUE(text_.lines.empty());
  tick(squad, 100);
  EXPECT_EQ(squad.state, OBJ_DEAD);
  EXPECT_EQ(squad.getFloat(ATTR_RADIUS), 0);
}

}  // namespace
