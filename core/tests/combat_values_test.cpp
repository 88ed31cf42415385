// Values that come from outside (a peer, a script, a data file) are checked
// before a combat object takes them: scores saturate, numbers that are not
// finite are refused with a warning naming the object or file, counts have
// a cap.
#include <climits>
#include <cmath>
#include <functional>
#include <limits>

#include "core/combat/obj_projectile.h"
#include "core/world/obj_values.h"
#include "core/combat/obj_brick.h"
#include "core/combat/obj_gate.h"
#include "core/combat/obj_headquarter.h"
#include "core/combat/obj_networkplayer.h"
#include "core/combat/obj_rpg_building.h"
#include "core/combat/obj_rpg_unit.h"
#include "core/tests/combat_fixture.h"

namespace {

using namespace combat_test;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// True only when one captured message both contains the part and starts with the warning prefix,
// so a plain line with the same text does not count; where the message sits in the list does not
// matter.
bool warned(const std::string& part) {
  for (const std::string& m : messages())
    if (m.find(part) != std::string::npos && m.starts_with("^3WARNING")) return true;
  return false;
}

class Values : public CombatTest {
 protected:
  void SetUp() override {
    CombatTest::SetUp();
    put("playerchars/soldier", "model_hun models\\box.ms3d\nspeed_walk 5\n");
    put("headquarters/base", "name Base\nmodel_work1team models\\box.ms3d\n");
    put("rpg_units/archers", "num_soldiers 2\nname Archers\nmodel0 models\\small.ms3d\nhealth 50 50 50\n");
    put("rpg_buildings/tower", "name Tower\nmodel0 models\\tall.ms3d\nhealth 100 100 100\n"
                               "farm 1\nfarm_res 2000000000 0 0\nfarm_time 100 100 100\n");
  }
};

// Traced: INT_MAX plus 1 stays INT_MAX; adding INT64_MIN clamps to INT_MIN; adding -1 there stays
// INT_MIN; adding 3 gives INT_MIN + 3, so the floor holds without sticking; a direct set of 2^40
// clamps to INT_MAX.
TEST_F(Values, ScoresSaturateInsteadOfWrapping) {
  obj_networkplayer p("soldier", "Anna", 100, 1, 0, 0, 0, Vector3());
  p.setInt(ATTR_SCORE, INT_MAX);
  p.setInt(ATTR_SCORE_ADD, 1);
  EXPECT_EQ(p.getInt(ATTR_SCORE), INT_MAX);
  p.setInt(ATTR_SCORE_ADD, static_cast<intptr_t>(INT64_MIN));
  EXPECT_EQ(p.getInt(ATTR_SCORE), INT_MIN);
  p.setInt(ATTR_SCORE_ADD, -1);
  EXPECT_EQ(p.getInt(ATTR_SCORE), INT_MIN);
  p.setInt(ATTR_SCORE_ADD, 3);
  EXPECT_EQ(p.getInt(ATTR_SCORE), INT_MIN + 3);
  p.setInt(ATTR_SCORE, static_cast<intptr_t>(1) << 40);  // wider than an int
  EXPECT_EQ(p.getInt(ATTR_SCORE), INT_MAX);

  // The kill bonus on a hit does not wrap the shooter's score either.
  obj_networkplayer victim("soldier", "Boris", 100, 2, 5, 0, 0, Vector3());
  combat_credit_hit(&p, &victim);
  EXPECT_EQ(p.getInt(ATTR_SCORE), INT_MAX);
  EXPECT_STREQ(victim.getString(ATTR_KILLER_NAME), "Anna");

  // A farm's counter is held at the top too.
  int32_t counter = INT_MAX - 5;
  obj_rpg_building tower("tower", 1, 0, 0, 0);
  tower.command(CMD_FINISH_BUILD);
  // The building writes its harvest into this local int through the pointer, so the counter must
  // stay alive until after the tick.
  tower.setInt(ATTR_RESOURCE_PTR, reinterpret_cast<intptr_t>(&counter));
  tick(tower, 100);
  EXPECT_EQ(counter, INT_MAX);
}

// For every listed attribute, each non-finite value must leave the stored value as it was and
// print a warning. Messages are cleared before each try so a warning from an earlier try cannot
// pass this one. A finite 7 must then be taken.
TEST_F(Values, FloatsThatAreNotFiniteAreRefused) {
  struct setter_case {
    const char* name;
    std::function<obj_world*()> make;
    std::vector<int> attributes;
  } cases[] = {
      {"network player", [] { return new obj_networkplayer("soldier", "Anna", 100, 1, 0, 0, 0, Vector3()); },
       {ATTR_HEALTH, ATTR_SPEED, ATTR_HEALTH_MAX, ATTR_YAW2, ATTR_GROUND_OFFSET}},
      {"brick", [] { return new obj_brick("models\\box.ms3d", 10, 0, 0, 0, 0); }, {ATTR_SPEED, ATTR_YAW}},
      {"gate", [] { return new obj_gate("models\\gate.ms3d", 1, 0, 10, 0, 0, 0); }, {ATTR_HEALTH}},
      {"headquarter", [] { return new obj_headquarter("base", 1, 0, 10, 0, 0, 0, 0); }, {ATTR_HEALTH}},
      {"squad", [] { return new obj_rpg_unit("archers", 1, 0, 0, 0); }, {ATTR_YAW}},
      {"building", [] { return new obj_rpg_building("tower", 1, 0, 0, 0); }, {ATTR_YAW}},
  };
  for (const setter_case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each lambda returns a new object, and the unique_ptr deletes it when its case ends.
    std::unique_ptr<obj_world> o(c.make());
    for (int id : c.attributes) {
      const float before = o->getFloat(id);
      for (float bad : {kNaN, kInf, -kInf}) {
        messages().clear();
        o->setFloat(id, bad);
        EXPECT_EQ(o->getFloat(id), before) << id;
        EXPECT_TRUE(warned("refused, not a finite number")) << id;
      }
      o->setFloat(id, 7);  // a finite value is taken as before
      EXPECT_EQ(o->getFloat(id), 7) << id;
    }
  }
}

// A NaN health given to the constructor is refused with a warning that names the class, the player
// and the attribute code, and health starts at 0; a NaN would compare false against any death
// threshold.
TEST_F(Values, ANotANumberHealthNeverMakesAPlayerUndying) {
  obj_networkplayer p("soldier", "Anna", kNaN, 1, 0, 0, 0, Vector3());
  EXPECT_TRUE(warned("OBJ_NETWORKPLAYER Anna: attribute 0x4000 nan refused"));
  EXPECT_EQ(p.getFloat(ATTR_HEALTH), 0.0f);

  obj_networkplayer q("soldier", "Boris", 10, 1, 0, 0, 0, Vector3());
  q.setFloat(ATTR_HEALTH, kNaN);
  // Damage of NaN or -inf is refused, so health stays 10 and the player stays alive; a finite 15
  // then takes the 10 points below zero and the player starts dying.
  q.damage(kNaN);
  q.damage(-kInf);
  EXPECT_EQ(q.getFloat(ATTR_HEALTH), 10.0f);
  EXPECT_EQ(q.state, OBJ_ALIVE);
  q.damage(15);
  EXPECT_EQ(q.state, OBJ_DYING);

  obj_brick brick("models\\box.ms3d", 10, 0, 0, 0, 0);
  brick.damage(kNaN);
  brick.damage(kInf);  // a blow without end still ends it
  EXPECT_EQ(brick.state, OBJ_DYING);
}

// The count 100000 is clamped to kMaxSoldiers, which is 64 per the warning. The later "speed nan"
// is refused, so the earlier 3 stays, and "missle_range inf" leaves the range at 0. A negative
// count gives an empty squad.
TEST_F(Values, DataFilesBringFiniteNumbersAndBoundedCounts) {
  put("rpg_units/horde", "num_soldiers 100000\nname Horde\nspeed 3\nspeed nan\nmissle_range inf\n");
  obj_rpg_unit horde("horde", 1, 0, 0, 0);
  EXPECT_EQ(horde.soldiers.size(), static_cast<size_t>(kMaxSoldiers));
  EXPECT_TRUE(warned("rpg_units\\horde: num_soldiers 100000 is outside 0 to 64, 64 taken"));
  EXPECT_EQ(horde.speed, 3);
  EXPECT_TRUE(warned("rpg_units\\horde: speed nan refused"));
  EXPECT_EQ(horde.missile_range, 0);

  put("rpg_units/none", "num_soldiers -3\n");
  EXPECT_TRUE(obj_rpg_unit("none", 1, 0, 0, 0).soldiers.empty());

  // The value 1e99 is above the float maximum of about 3.4e38, so it reads as infinity and is
  // refused like any literal inf; "-nan" leaves walk_speed at 0.
  put("playerchars/odd", "model_hun models\\box.ms3d\nspeed_walk -nan\nhead 1e99\n");
  obj_networkplayer p("odd", "Anna", 10, 1, 0, 0, 0, Vector3());
  EXPECT_EQ(p.walk_speed, 0);
  EXPECT_EQ(p.head.y, 0);
  EXPECT_TRUE(warned("playerchars\\odd: head 1e99 refused"));
}

// A health of 1e30 is shown on the HUD as INT_MAX. obj_trunc clamps -1e30 to INT_MIN, maps NaN to
// 0 and cuts toward zero, so -2.7 gives -2.
TEST_F(Values, HugeNumbersShowHeldWithinRange) {
  put("rpg_units/giants", "num_soldiers 1\nname Giants\nmodel0 models\\small.ms3d\nhealth 1e30 1 1\n");
  obj_rpg_unit giants("giants", 1, 0, 0, 0);
  giants.drawHud();
  EXPECT_EQ(text_.lines[1], "0 1020 70 2 Max HP: 2147483647");
  EXPECT_EQ(obj_trunc(-1e30f), INT_MIN);
  EXPECT_EQ(obj_trunc(kNaN), 0);
  EXPECT_EQ(obj_trunc(-2.7f), -2);
}

}  // namespace
