// The ground the movers stand on. A network player and a vehicle are dropped
// onto every kind of object that carries them; turned objects stand at 45
// degrees and are met near a corner of their roof, where only the turned
// shape lies under the mover.
#include <functional>

#include "combat_fixture.h"
#include "core/combat/obj_brick.h"
#include "core/combat/obj_gate.h"
#include "core/combat/obj_headquarter.h"
#include "core/combat/obj_networkplayer.h"
#include "core/combat/obj_npc.h"
#include "core/combat/obj_ship.h"
#include "core/combat/obj_vehicle.h"
#include "core/world/obj_heightmap.h"
#include "core/world/obj_props.h"
#include "core/world/obj_water.h"

using namespace combat_test;

namespace {

// The 4-unit box (target.ms3d) turned by 45 degrees covers |x| + |z| < 2.83;
// unturned it reaches x = 2 only. A mover's sphere (radius 0.6) at x = 2.75
// finds the roof only when the box is turned.
constexpr float kTurn = 45.0f;
constexpr float kCornerX = 2.75f;

// A 24-bit TGA of one red value.
std::string flat_tga(int side, uint8_t red) {
  std::string b(18, '\0');
  b[2] = 2;
  b[12] = static_cast<char>(side), b[14] = static_cast<char>(side);
  b[16] = 24;
  b[17] = 0x20;
  for (int i = 0; i < side * side; ++i) b += std::string{'\0', '\0', static_cast<char>(red)};
  return b;
}

struct ground_kind {
  const char* name;
  float top;             // height of the surface under the mover
  bool carries_vehicle;  // vehicles bump vehicles and ignore network players
  std::function<obj_world*()> make;
};

class Ground : public CombatTest {
 protected:
  void SetUp() override {
    CombatTest::SetUp();
    engine_.texture = &texture_;
    texture_.engine = &engine_;
    write_text("vehicles/plain.dat",
               "name Plain\nmodel models\\target.ms3d\nspeed 30\nspeed_back 8\nyaw 1\nhealth 100\nfuel 50\n");
    write_text("ships/raft.dat", "name Raft\nmodel models\\target.ms3d\nspeed 20\nhealth 100\nfuel 100\n");
    write_text("headquarters/base", "name Base\nmodel_work1team models\\target.ms3d\n");
    write_text("npc/giant", "name Giant\nmodel models\\target.ms3d\nhealth 50\n");
    write_text("playerchars/soldier",
               "colmodel models\\fragment.ms3d\nmodel_hun models\\target.ms3d\nmodel_ussr models\\target.ms3d\n"
               "speed_walk 5\n");
    write_text("heightmaps/flat.tga", flat_tga(8, 128));  // height 128 * 4 / 256 = 2
    write_text("heightmaps/flat.dat", "tga_map flat\nheight 4\nsize 40 40\n");
    write_text("heightmaps/lake.dat", "water_level 3.5\nwater_size 40 40\n");
  }

  std::vector<ground_kind> kinds() {
    auto turned_player = [this] {
      auto* p = new obj_networkplayer("soldier", "Other", 100, 1, 0, 0, 0, Vector3());
      p->setFloat(ATTR_YAW2, kTurn);
      return p;
    };
    auto turned_npc = [] {
      auto* n = new obj_npc("giant", 0, 0, 0);
      n->yaw = kTurn;
      n->speed = n->current_speed = 0;
      return n;
    };
    return {
        {"brick", 4, true, [] { return new obj_brick("models\\target.ms3d", 10, kTurn, 0, 0, 0); }},
        {"decor", 4, true, [] { return new obj_decor("models\\target.ms3d", kTurn, Vector3()); }},
        {"static", 4, true, [] { return new obj_static("models\\target.ms3d", kTurn, Vector3()); }},
        {"house", 4, true, [] { return new obj_house("models\\target.ms3d", "", 10, kTurn, Vector3()); }},
        {"gate", 4, true, [] { return new obj_gate("models\\target.ms3d", 1, kTurn, 10, 0, 0, 0); }},
        {"headquarter", 4, true, [] { return new obj_headquarter("base", 1, 0, 10, kTurn, 0, 0, 0); }},
        {"npc", 4, true, turned_npc},
        {"ship", 4, true, [] { return new obj_ship("raft", kTurn, Vector3()); }},
        {"vehicle", 4, false, [] { return new obj_vehicle("plain", kTurn, Vector3()); }},
        {"network player", 4, false, turned_player},
        {"heightmap", 2, true, [] { return new obj_heightmap("flat", Vector3()); }},
        {"water", 2.5f, true, [] { return new obj_water("lake"); }},
    };
  }

  // Drops the mover from just above the surface: 25 frames of 20 ms with its
  // contacts gathered from the ground alone.
  void drop(obj_world* mover, obj_world* ground) {
    for (int i = 0; i < 25; ++i) {
      mover->collide(ground);
      advance(20);
      mover->update();
    }
  }

  fake::null_texture texture_;
};

TEST_F(Ground, EveryMoverStandsOnEveryGroundThatCarriesIt) {
  for (const ground_kind& kind : kinds()) {
    SCOPED_TRACE(kind.name);
    std::unique_ptr<obj_world> ground(kind.make());
    const Vector3 start(kCornerX, kind.top + 0.3f, 0);

    obj_networkplayer player("soldier", "Anna", 100, 1, start.x, start.y, start.z, Vector3());
    drop(&player, ground.get());
    EXPECT_NEAR(player.position.y, kind.top, 0.05f);
    EXPECT_EQ(player.getInt(ATTR_ONGROUND), 1);

    if (!kind.carries_vehicle) continue;
    obj_vehicle vehicle("plain", 0, start);
    drop(&vehicle, ground.get());
    EXPECT_NEAR(vehicle.position.y, kind.top, 0.05f);
    EXPECT_EQ(vehicle.on_ground, 1);
  }
}

TEST_F(Ground, TurnedObjectsAnswerTheYawTheyAreDrawnWith) {
  for (const ground_kind& kind : kinds()) {
    if (kind.top != 4) continue;  // the flat grounds are not turned
    SCOPED_TRACE(kind.name);
    std::unique_ptr<obj_world> ground(kind.make());
    EXPECT_FLOAT_EQ(ground->getFloat(ATTR_YAW), kTurn);
  }
}

}  // namespace
