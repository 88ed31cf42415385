/*
 * Checks obj_rpg_building read from definition files: rising out of the ground during
 * construction, deferred death, farming into a caller's counter, producing one pending squad at a
 * time, upgrading, shooting arrows at enemies and taking armoured hits. run steps a building in
 * 100 ms ticks, and arrows_behind lists the arrows linked after it.
 */
#include "core/combat/obj_rpg_building.h"
#include "core/combat/obj_rpg_unit.h"
#include "core/tests/combat_fixture.h"

namespace {

using namespace combat_test;

// Lines holding three values are per level 1 to 3. The armor line gives an arrow kind and then a
// damage reduction per level, so a kind 0 arrow of 200 at level 1 does 200 * (1 - 0.25) = 150. The
// level 1, 2 and 3 models are 4, 2 and 1 high.
const char* kTower =
    "name Tower\n"
    "model0 models\\tall.ms3d\n"
    "model1 models\\box.ms3d\n"
    "model2 models\\small.ms3d\n"
    "health 100 200 300\n"
    "buildtime 10000\n"
    "armor 0 0.25 0.5 0.75\n"
    "damage_min 5 5 5\n"
    "damage_max 10 10 10\n"
    "missle_range 30\n"
    "missle_speed 40\n"
    "attack_delay 2000\n"
    "farm 1\n"
    "farm_res 5 6 7\n"
    "farm_time 1000 900 800\n"
    "hitrecovery 1000\n"
    "replenish_life 2\n"
    "building_id 4\n";

class Building : public CombatTest {
 protected:
  void SetUp() override {
    CombatTest::SetUp();
    put("rpg_buildings/tower", kTower);
    // Adds a later buildtime 0 to the tower text; the test of it shows this building standing
    // after one tick.
    put("rpg_buildings/instant", std::string(kTower) + "buildtime 0\n");
    put("rpg_units/squad", "num_soldiers 1\nname Spearmen\nmodel0 models\\small.ms3d\n"
                           "health 10 10 10\ncreatetime 3000\n");
  }
  // Runs updates of `ms` until `total` milliseconds have passed.
  void run(obj_rpg_building& b, int total, int ms = 100) {
    // For example, total 5000 with the default ms runs 50 ticks of 100 ms.
    for (int t = 0; t < total; t += ms) tick(b, ms);
  }
};

TEST_F(Building, RisesOutOfTheGroundWhileBuilt) {
  obj_rpg_building tower("tower", 1, 3, 0, 4);
  EXPECT_EQ(tower.getType(), OBJ_RPG_BUILDING);
  EXPECT_STREQ(tower.getString(ATTR_NAME), "Tower");
  EXPECT_EQ(tower.getInt(ATTR_ID), 4);
  EXPECT_FLOAT_EQ(tower.getFloat(ATTR_HEALTH), 100);
  // The building starts sunk by its model's height, 4, and rises in step with construction: half
  // of the 10000 ms buildtime leaves y at -2, and the HUD shows 50%.
  EXPECT_FLOAT_EQ(tower.position.y, -4);
  run(tower, 5000);
  EXPECT_FLOAT_EQ(tower.position.y, -2);
  EXPECT_EQ(tower.phase, 0);
  tower.drawHud();
  EXPECT_EQ(text_.lines, (std::vector<std::string>{"0 1020 50 2 Max HP: 100", "0 1020 70 2 100",
                                                  "0 1020 30 2 50%"}));
  run(tower, 5000);
  EXPECT_EQ(tower.phase, 1);
  EXPECT_FLOAT_EQ(tower.position.y, 0);
}

TEST_F(Building, NoBuildTimeStandsAtOnce) {
  obj_rpg_building tower("instant", 1, 0, 0, 0);
  tower.drawHud();
  EXPECT_EQ(text_.lines.back(), "0 1020 30 2 100%");
  tick(tower, 10);
  EXPECT_EQ(tower.phase, 1);
  EXPECT_FLOAT_EQ(tower.position.y, 0);
}

TEST_F(Building, WoundedWhileBuiltDiesOnceItStands) {
  obj_rpg_building tower("tower", 1, 0, 0, 0);
  // 200 damage minus 25% armour is 150, leaving 100 - 150 = -50. Death waits until construction
  // has ended: alive at 10000 ms, dead on the tick after.
  obj_arrow arrow = arrow_at(nullptr, 200, 0, Vector3(0, 0, 0));
  tower.collide(&arrow);
  EXPECT_FLOAT_EQ(tower.health, -50);
  run(tower, 9900);
  EXPECT_EQ(tower.state, OBJ_ALIVE);
  tick(tower, 100);  // the last bit of construction
  EXPECT_EQ(tower.state, OBJ_ALIVE);
  tick(tower, 100);
  EXPECT_EQ(tower.state, OBJ_DEAD);
  EXPECT_EQ(tower.getFloat(ATTR_RADIUS), 0);
}

TEST_F(Building, FarmsIntoItsCounterDroppingTheRest) {
  int32_t counter = 0;
  obj_rpg_building tower("tower", 1, 0, 0, 0);
  tower.command(CMD_FINISH_BUILD);
  // The counter's address is handed over as an integer attribute; the building adds farmed
  // resources through it.
  tower.setInt(ATTR_RESOURCE_PTR, reinterpret_cast<intptr_t>(&counter));
  // farm_time 1000 and farm_res 5 at level 1. Time beyond a full period is dropped, not carried:
  // after 1200 ms, 5 is added and the other 200 ms are lost, so the count rises every second 600
  // ms tick (0, 5, 5, 10, 10, 15).
  const int expected[] = {0, 5, 5, 10, 10, 15};
  for (int want : expected) {
    tick(tower, 600);
    EXPECT_EQ(counter, want);
  }
  // Once killed, the building farms nothing more.
  tower.kill();
  tick(tower, 2000);
  EXPECT_EQ(counter, 15);

  obj_rpg_building no_counter("tower", 1, 0, 0, 0);
  no_counter.command(CMD_FINISH_BUILD);
  run(no_counter, 3000);  // farms into nothing, harmlessly
}

TEST_F(Building, ProducesOneSquadAtATime) {
  obj_rpg_building tower("tower", 1, 0, 0, 0);
  obj_rpg_unit squad("squad", 1, 5, 0, 5);
  obj_rpg_unit other("squad", 1, 6, 0, 6);
  tower.command(CMD_FINISH_BUILD);
  tower.command(CMD_PRODUCE);  // nothing handed over yet
  EXPECT_EQ(tower.producing, 0);

  // The pending squad's createtime (3000) becomes the production time once CMD_PRODUCE is given.
  tower.setInt(ATTR_PENDING_UNIT, reinterpret_cast<intptr_t>(&squad));
  EXPECT_EQ(tower.getInt(ATTR_CREATETIME), 3000);
  tower.command(CMD_PRODUCE);
  EXPECT_EQ(tower.getInt(ATTR_PRODUCTION_LEFT), 3000);
  EXPECT_STREQ(tower.getString(ATTR_PENDING_NAME), "Spearmen");
  // While producing, a new pending unit is refused, and CMD_UPGRADE is ignored.
  tower.setInt(ATTR_PENDING_UNIT, reinterpret_cast<intptr_t>(&other));
  EXPECT_EQ(tower.pending_unit.get(), &squad);
  tower.command(CMD_UPGRADE);
  EXPECT_EQ(tower.getInt(ATTR_LEVEL), 1);

  run(tower, 1000);
  EXPECT_EQ(tower.getInt(ATTR_PRODUCTION_LEFT), 2000);
  run(tower, 2000);
  // The count reaches 0 after 3000 ms, but the squad is linked behind the building only on the
  // following tick, and production then resets.
  EXPECT_EQ(tower.next, nullptr);
  tick(tower, 100);
  EXPECT_EQ(tower.next, &squad);
  EXPECT_EQ(tower.producing, 0);
  EXPECT_EQ(tower.getString(ATTR_PENDING_NAME), nullptr);
  tower.next = nullptr;
}

TEST_F(Building, APendingSquadDeletedElsewhereIsForgotten) {
  obj_rpg_building tower("tower", 1, 0, 0, 0);
  tower.command(CMD_FINISH_BUILD);
  auto* squad = new obj_rpg_unit("squad", 1, 5, 0, 5);
  tower.setInt(ATTR_PENDING_UNIT, reinterpret_cast<intptr_t>(squad));
  tower.command(CMD_PRODUCE);
  // pending_unit.get() is null once the squad is deleted, so name, createtime and production all
  // read as empty.
  delete squad;  // the controller lets it go
  EXPECT_EQ(tower.pending_unit.get(), nullptr);
  EXPECT_EQ(tower.getString(ATTR_PENDING_NAME), nullptr);
  EXPECT_EQ(tower.getInt(ATTR_CREATETIME), 0);
  run(tower, 4000);
  EXPECT_EQ(tower.next, nullptr);
  EXPECT_EQ(tower.producing, 0);
}

TEST_F(Building, OnlyASquadWaitingOutsideTheWorldIsTakenAsPending) {
  obj_rpg_building tower("tower", 1, 0, 0, 0);
  obj_rpg_unit squad("squad", 1, 5, 0, 5);
  obj_rpg_unit in_world("squad", 1, 6, 0, 6);
  obj_rpg_building other("tower", 2, 9, 0, 9);
  tower.next = &in_world;  // already linked behind the building
  // Refused: an address that is not an object, an arbitrary integer, the building itself, another
  // building, and a squad already linked as tower.next. Each refusal logs the same warning.
  const intptr_t not_an_object = reinterpret_cast<intptr_t>(&squad) + 1;
  for (intptr_t value : {not_an_object, intptr_t{12345}, reinterpret_cast<intptr_t>(&tower),
                         reinterpret_cast<intptr_t>(&other), reinterpret_cast<intptr_t>(&in_world)}) {
    messages().clear();
    tower.setInt(ATTR_PENDING_UNIT, value);
    EXPECT_EQ(tower.pending_unit.get(), nullptr);
    EXPECT_TRUE(object_test::said(
        "^3WARNING^4 OBJ_RPG_BUILDING Tower: pending unit refused, not a squad waiting outside the world"));
  }
  tower.setInt(ATTR_PENDING_UNIT, reinterpret_cast<intptr_t>(&squad));
  EXPECT_EQ(tower.pending_unit.get(), &squad);
  // 0 clears the pending unit.
  tower.setInt(ATTR_PENDING_UNIT, 0);  // none
  EXPECT_EQ(tower.pending_unit.get(), nullptr);
  tower.next = nullptr;
}

TEST_F(Building, CancelForgetsThePendingSquad) {
  obj_rpg_building tower("tower", 1, 0, 0, 0);
  obj_rpg_unit squad("squad", 1, 5, 0, 5);
  tower.command(CMD_FINISH_BUILD);
  tower.setInt(ATTR_PENDING_UNIT, reinterpret_cast<intptr_t>(&squad));
  tower.command(CMD_PRODUCE);
  tower.command(CMD_CANCEL_PRODUCTION);
  EXPECT_EQ(tower.pending_unit.get(), nullptr);
  EXPECT_EQ(tower.getInt(ATTR_PRODUCTION_LEFT), 0);
  run(tower, 4000);
  EXPECT_EQ(tower.next, nullptr);
}

TEST_F(Building, UpgradeRebuildsAtTheNextLevel) {
  obj_rpg_building tower("tower", 1, 0, 0, 0);
  // An upgrade is ignored while under construction. After it, level 2 starts construction again at
  // 200 health, sunk by the 2-high level 2 model, with the full 10000 ms buildtime.
  tower.command(CMD_UPGRADE);  // not while under construction
  EXPECT_EQ(tower.level, 1);
  tower.command(CMD_FINISH_BUILD);
  tower.command(CMD_UPGRADE);
  EXPECT_EQ(tower.level, 2);
  EXPECT_FLOAT_EQ(tower.health, 200);
  EXPECT_EQ(tower.phase, 0);
  EXPECT_FLOAT_EQ(tower.position.y, -2);  // the level-2 model is 2 high
  EXPECT_EQ(tower.build_left, 10000);
}

TEST_F(Building, ShootsEnemiesInRangeOncePerDelay) {
  obj_rpg_building tower("tower", 1, 0, 0, 0);
  list_tail shots(tower);
  team_target own(OBJ_RPG_UNIT, 1, Vector3(0, 0, 10));
  team_target enemy(OBJ_RPG_UNIT, 2, Vector3(0, 0, 10));
  team_target far_enemy(OBJ_RPG_BUILDING, 2, Vector3(0, 0, 100));
  tower.command(CMD_FINISH_BUILD);
  // No arrow until attack_delay (2000 ms) has passed after the building stands.
  tower.collide(&enemy);
  EXPECT_TRUE(arrows_behind(tower).empty());  // first one delay after standing
  run(tower, 2000);
  // Own-team targets and targets beyond missle_range 30 (100 away) draw no shot. Two collisions
  // with the enemy give one arrow, since one shot is made per delay.
  tower.collide(&own);
  tower.collide(&far_enemy);
  EXPECT_TRUE(arrows_behind(tower).empty());
  tower.collide(&enemy);
  tower.collide(&enemy);
  ASSERT_EQ(arrows_behind(tower).size(), 1u);
  const obj_arrow& a = *arrows_behind(tower)[0];
  EXPECT_EQ(a.owner, &tower);
  // Stepping back 3 along the direction gives the starting height of 4, the top of the level 1
  // model.
  EXPECT_FLOAT_EQ((a.position - a.direction * 3).y, 4);  // shot from the model's top
  EXPECT_FLOAT_EQ(a.speed, 40);
  EXPECT_EQ(a.kind, 0);
  // Aiming from the top (0, 4, 0) to (0, 0, 10) gives the vector (0, -4, 10), whose length is
  // sqrt(116).
  EXPECT_NEAR(a.direction.z, 10 / std::sqrt(116.0f), 1e-5);
  run(tower, 2000);
  tower.collide(&enemy);
  EXPECT_EQ(arrows_behind(tower).size(), 2u);
}

TEST_F(Building, ArrowsWoundThroughArmourAndPauseHealing) {
  obj_rpg_building tower("tower", 1, 0, 0, 0);
  tower.command(CMD_FINISH_BUILD);
  // The building's own arrow passes through it. A foreign kind 0 arrow of 20 does 20 * 0.75 = 15,
  // leaving 85, and healing resumes only after the 1000 ms hitrecovery.
  obj_arrow own = arrow_at(&tower, 20, 0, Vector3());
  tower.collide(&own);
  EXPECT_EQ(own.state, OBJ_ALIVE);
  obj_arrow arrow = arrow_at(nullptr, 20, 0, Vector3(1, 0, 0));
  tower.collide(&arrow);
  EXPECT_EQ(arrow.state, OBJ_DEAD);
  EXPECT_FLOAT_EQ(tower.health, 85);
  tick(tower, 500);
  EXPECT_FLOAT_EQ(tower.health, 85);
  tick(tower, 500);
  EXPECT_FLOAT_EQ(tower.health, 86);
}

TEST_F(Building, WithoutAFileNothingBreaks) {
  obj_rpg_building shed("nothing", 1, 0, 0, 0);
  shed.draw();
  shed.drawHud();
  run(shed, 1000);
  // With no file there is no health, so the building dies on update, and it never shoots.
  EXPECT_EQ(shed.state, OBJ_DEAD);  // no health
  team_target enemy(OBJ_RPG_UNIT, 2, Vector3());
  shed.collide(&enemy);
  EXPECT_TRUE(arrows_behind(shed).empty());
}

}  // namespace
