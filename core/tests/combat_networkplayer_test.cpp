/*
 * Tests of the network player, the mover that carries a camera and is built from a playerchars
 * file: its attributes, walking along its camera, jumping, flying, standing on water and bricks,
 * dying, drawing, and what is left when its file or team is missing. Each test builds one player
 * and runs frames through the fixture. A frame first gathers contacts with collide() and then
 * calls tick(), so the update always sees the ground of that frame. The shared camera sits at the
 * origin looking along +z, with +y up and its side vector set to +x.
 */
#include "core/combat/combat_factories.h"
#include "core/combat/obj_brick.h"
#include "core/combat/obj_networkplayer.h"
#include "core/free_camera.h"
#include "core/tests/combat_fixture.h"

namespace {

using namespace combat_test;

// Player file that every test here reads; head gives the camera's eye height, 1.7.
const char* kSoldier =
    "colmodel models\\small.ms3d\n"
    "model_hun models\\robot.ms3d\n"
    "model_ussr models\\box.ms3d\n"
    "speed_walk 5\n"
    "speed_run 9\n"
    "head 1.7\n"
    "headfire 1.5\n";

// Water whose surface gives a floor one unit below its level.
class fake_water : public obj_world {
 public:
  explicit fake_water(float level_) : obj_world(Vector3()), level(level_) {}
  int getType() override { return OBJ_WATER; }
  // Only the water level is answered; every other float attribute reads 0.
  float getFloat(int id) override { return id == ATTR_WATER_LEVEL ? level : 0.0f; }
  float level;
};

class Player : public CombatTest {
 protected:
  void SetUp() override {
    CombatTest::SetUp();
    put("playerchars/soldier", kSoldier);
    // The side vector is set on its own line because side steps follow it.
    cam_.camera_set(0, 0, 0, 0, 0, 1, 0, 1, 0);
    cam_.side = Vector3(1, 0, 0);
  }
  // One frame: contacts gathered, then the update.
  void frame(obj_networkplayer& p, uint32_t ms, obj_world* ground = nullptr) {
    // With no ground the player gathers no contacts, so the update moves it alone.
    if (ground) p.collide(ground);
    tick(p, ms);
  }
  free_camera cam_;
  // A level of 1 gives a floor at y = 0, which is where each player here starts.
  fake_water floor_{1};  // floor at y = 0
};

TEST_F(Player, ReadsItsFileAndAnswersItsAttributes) {
  obj_networkplayer p("soldier", "Anna", 100, 1, 0, 0, 0, Vector3(9, 9, 9));
  EXPECT_EQ(p.getType(), OBJ_NETWORKPLAYER);
  EXPECT_STREQ(p.getString(ATTR_NAME), "Anna");
  EXPECT_STREQ(p.getString(ATTR_KILLER_NAME), "");
  EXPECT_FLOAT_EQ(p.getFloat(ATTR_SPEED), 5);
  // The player file gives no ground offset, yet 0.6 is expected from the start.
  EXPECT_FLOAT_EQ(p.getFloat(ATTR_GROUND_OFFSET), 0.6f);
  EXPECT_EQ(p.getInt(ATTR_ONGROUND), 1);
  EXPECT_EQ(p.getInt(ATTR_VISIBLE), 0);
  EXPECT_EQ(p.getInt(ATTR_TEAM), 1);
  EXPECT_EQ(p.animLast, 8);
  EXPECT_NE(p.colModel, nullptr);

  p.setInt(ATTR_SCORE_ADD, 3);
  p.setInt(ATTR_SCORE_ADD, 3);
  EXPECT_EQ(p.getInt(ATTR_SCORE), 6);
  // A flag value of 0x101 is expected to read back as 1.
  p.setInt(ATTR_FLY, 0x101);
  EXPECT_EQ(p.getInt(ATTR_FLY), 1);
  p.setString(ATTR_KILLER_NAME, "Boris");
  EXPECT_STREQ(p.getString(ATTR_KILLER_NAME), "Boris");
  // A null name is expected to read back as an empty string, not as null.
  p.setString(ATTR_KILLER_NAME, nullptr);
  EXPECT_STREQ(p.getString(ATTR_KILLER_NAME), "");
  for (int id : {ATTR_HEALTH, ATTR_HEALTH_MAX, ATTR_YAW2, ATTR_GROUND_OFFSET}) {
    p.setFloat(id, 42);
    EXPECT_FLOAT_EQ(p.getFloat(id), 42) << id;
  }

  // Carrying the camera sets both of its eye offsets to the file's head height.
  p.setView(&cam_);
  EXPECT_FLOAT_EQ(cam_.eye_offset.y, 1.7f);
  EXPECT_FLOAT_EQ(cam_.eye_offset_copy.y, 1.7f);
}

TEST_F(Player, StandsOnFlatGroundAndCarriesItsCamera) {
  obj_networkplayer p("soldier", "Anna", 100, 1, 0, 0, 0, Vector3());
  p.setView(&cam_);
  for (int i = 0; i < 10; ++i) frame(p, 20, &floor_);
  EXPECT_NEAR(p.position.y, 0, 1e-3);
  EXPECT_EQ(p.on_ground, 1);
  EXPECT_FLOAT_EQ(cam_.position.y, p.position.y);
  EXPECT_TRUE(p.contacts.empty());
}

TEST_F(Player, WalksAlongTheFlattenedViewDirection) {
  obj_networkplayer p("soldier", "Anna", 100, 1, 0, 0, 0, Vector3());
  // The view points partly downward, but the walk must stay level: at speed_walk 5, one 20 ms
  // frame gives 5 * 0.02 = 0.1 along z and nothing along y.
  cam_.direction = Vector3(0, -1, 1);  // looking down at 45 degrees
  p.setView(&cam_);
  frame(p, 20, &floor_);
  p.move(1);
  frame(p, 20, &floor_);
  EXPECT_NEAR(p.position.z, 0.1f, 1e-3);
  EXPECT_NEAR(p.position.y, 0, 1e-3);
  p.turn(1);  // a side step along the camera's side vector
  frame(p, 20, &floor_);
  EXPECT_NEAR(p.position.x, 0.1f, 1e-3);
}

TEST_F(Player, JumpsOnlyFromTheGroundAndFalls) {
  obj_networkplayer p("soldier", "Anna", 100, 1, 0, 0, 0, Vector3());
  frame(p, 100, &floor_);
  // A jump works only from the ground; the second jump, made in the air, must leave the rising
  // speed as it was.
  p.command(CMD_JUMP);
  EXPECT_EQ(p.on_ground, 0);
  EXPECT_FLOAT_EQ(p.fall_velocity.y, 0.11f);
  p.command(CMD_JUMP);
  EXPECT_FLOAT_EQ(p.fall_velocity.y, 0.11f);
  frame(p, 100);
  EXPECT_NEAR(p.fall_velocity.y, 0.11f - 0.06f, 1e-6);
  EXPECT_NEAR(p.position.y, 0.05f, 1e-5);
}

TEST_F(Player, FliesWithoutGravity) {
  obj_networkplayer p("soldier", "Anna", 100, 1, 0, 0, 0, Vector3());
  p.setInt(ATTR_FLY, 1);
  frame(p, 20);
  p.command(CMD_JUMP);
  frame(p, 20);
  // The rise is 25 units a second over one 20 ms frame: 0.5.
  EXPECT_NEAR(p.position.y, 25 * 0.02f, 1e-5);
  frame(p, 20);  // released: the rise stops at once
  EXPECT_NEAR(p.position.y, 25 * 0.02f, 1e-5);
  EXPECT_EQ(p.getInt(ATTR_ONGROUND), 0);
}

TEST_F(Player, RemotePlayersRunNoMotionOfTheirOwn) {
  obj_networkplayer p("soldier", "Anna", 100, 1, 0, 5, 0, Vector3());
  p.setInt(ATTR_REMOTE, 1);
  p.on_ground = 0;
  // Half a second with a floor under it still leaves a remote player where it was placed, and it
  // gathers no contacts.
  frame(p, 500, &floor_);
  EXPECT_FLOAT_EQ(p.position.y, 5);
  EXPECT_TRUE(p.contacts.empty());
}

TEST_F(Player, StandsOnALivingBrick) {
  obj_brick brick("models\\box.ms3d", 10, 0, 0, 0, 0);  // top at y = 2
  obj_networkplayer p("soldier", "Anna", 100, 1, 0, 2.0f, 0, Vector3());
  for (int i = 0; i < 10; ++i) frame(p, 20, &brick);
  EXPECT_NEAR(p.position.y, 2, 0.05);
  EXPECT_EQ(p.on_ground, 1);

  // Damage 20 is more than the brick's health of 10, so the dead brick no longer offers the player
  // ground.
  brick.damage(20);
  p.collide(&brick);
  EXPECT_TRUE(p.contacts.empty());
}

TEST_F(Player, DiesWithoutStoppingAndStaysDead) {
  obj_networkplayer p("soldier", "Anna", 10, 1, 0, 0, 0, Vector3());
  // Health 10 less 15 gives -5; further damage while dying must change nothing.
  p.damage(15);
  EXPECT_EQ(p.state, OBJ_DYING);
  EXPECT_FLOAT_EQ(p.health, -5);
  EXPECT_EQ(p.animFirst, 25);
  p.damage(15);
  EXPECT_FLOAT_EQ(p.health, -5);
  // Killing releases the collision shape, and later damage leaves the player dead.
  p.kill();
  EXPECT_EQ(p.colModel, nullptr);
  p.damage(1);
  EXPECT_EQ(p.state, OBJ_DEAD);
}

TEST_F(Player, DrawsOnlyWhenVisible) {
  obj_networkplayer p("soldier", "Anna", 10, 1, 1, 2, 3, Vector3());
  fake::calls().clear();
  // While invisible the player makes only the placing calls, with no model.
  p.draw();
  EXPECT_EQ(fake::calls(), (std::vector<std::string>{"push", "translate 1 2 3", "rotate 0 0 1 0", "pop"}));
  p.setInt(ATTR_VISIBLE, 1);
  fake::calls().clear();
  p.draw();
  EXPECT_GT(fake::calls().size(), 4u);
}

TEST_F(Player, MissingFileOrTeamLeavesAHarmlessPlayer) {
  // The factory still returns a player for a file that does not exist.
  std::unique_ptr<obj_world> nobody(new_networkplayer("nobody", "X", 10, 1, Vector3(0, 2, 0), Vector3()));
  obj_networkplayer odd("soldier", "Y", 10, 7, 0, 2, 0, Vector3());  // no model for team 7
  obj_brick brick("models\\box.ms3d", 10, 0, 0, 0, 0);               // top at y = 2
  for (obj_world* p : {nobody.get(), static_cast<obj_world*>(&odd)}) {
    SCOPED_TRACE(p->getString(ATTR_NAME));
    EXPECT_EQ(p->getType(), OBJ_NETWORKPLAYER);
    // With no model there is no radius; below, it makes no model draw call and gathers no contact
    // from the brick.
    EXPECT_EQ(p->getFloat(ATTR_RADIUS), 0);
    // It draws nothing, though visible, and places no shape.
    p->setInt(ATTR_VISIBLE, 1);
    fake::calls().clear();
    p->draw();
    EXPECT_EQ(fake::calls(), (std::vector<std::string>{"push", "translate 0 2 0", "rotate 0 0 1 0", "pop"}));
    // Without a model of its own it takes no ground from models.
    p->collide(&brick);
    EXPECT_TRUE(static_cast<obj_networkplayer*>(p)->contacts.empty());
    // It walks with its camera and takes damage as any player does.
    p->setView(&cam_);
    cam_.position = Vector3(0, 2, 0);
    tick(*p, 20);
    p->move(1);
    tick(*p, 20);
    EXPECT_EQ(p->state, OBJ_ALIVE);
    p->damage(4);
    EXPECT_FLOAT_EQ(p->getFloat(ATTR_HEALTH), 6);
    p->damage(6);
    EXPECT_EQ(p->state, OBJ_DYING);
    p->setView(nullptr);
  }
  // Team 7 has no model, yet the speed from the file still applies.
  EXPECT_FLOAT_EQ(odd.getFloat(ATTR_SPEED), 5);  // its file was read all the same
}

}  // namespace
