/*
 * Tests of the projectiles and blasts: fragments, two kinds of rocket, bullets, arrows, killing
 * spheres and timed bombs. They check what the factories build, how each one flies and how long it
 * lives, which victims each hurts on contact, how the owner is credited, what a rocket or a bomb
 * leaves behind when it bursts, and how each one draws. Victims are stand_in objects of a chosen
 * type, given a box and placed where the projectile starts. keep() is applied to each projectile,
 * and keep_chain() to whatever a burst left after it.
 */
#include <cmath>
#include <limits>

#include "combat_fixture.h"
#include "core/combat/combat_factories.h"
#include "core/combat/obj_arrow.h"
#include "core/combat/obj_bullet.h"
#include "core/combat/obj_fragment.h"
#include "core/combat/obj_killingsphere.h"
#include "core/combat/obj_rocket.h"
#include "core/combat/obj_rocket2.h"
#include "core/combat/obj_timedbomb.h"
#include "core/world/obj_sound.h"

using namespace combat_test;

namespace {

using Calls = std::vector<std::string>;

class Projectiles : public CombatTest {};

TEST_F(Projectiles, FactoriesMakeTheirClassesAndMendDamage) {
  const Vector3 p(0, 0, 0), d(0, 0, 1);
  // Damages of 0, -3 and NaN are all passed in, and each object must still report damage 1.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    obj_world* obj;
    int type;
  } cases[] = {
      {new_fragment("models\\fragment.ms3d", nullptr, 0.0f, 5.5f, p), OBJ_FRAGMENT},
      {new_rocket("models\\rocket.ms3d", nullptr, -3.0f, 10, p, d), OBJ_ROCKET},
      {new_rocket2("models\\rocket.ms3d", nullptr, nan, 10, p, d), OBJ_ROCKET2},
      {new_bullet("models\\bullet.ms3d", nullptr, 0.0f, 1, 10, p, d), OBJ_BULLET},
      {new_arrow("models\\bullet.ms3d", nullptr, 0.0f, 2, 1, 10, p, d), OBJ_ARROW},
      {new_killingsphere(nullptr, 0.0f, 7, 0.5f, p), OBJ_KILLINGSPHERE},
      {new_timedbomb("models\\rocket.ms3d", nullptr, nan, 7, 5, p), OBJ_TIMEDBOMB},
  };
  for (const Case& c : cases) {
    keep(c.obj);
    EXPECT_EQ(c.obj->getType(), c.type);
    EXPECT_EQ(c.obj->getFloat(ATTR_DAMAGE), 1.0f) << c.type;
    EXPECT_EQ(c.obj->state, OBJ_ALIVE);
  }
  // Only the arrow keeps the kind it was given; a bullet reports 0.
  EXPECT_EQ(cases[4].obj->getInt(ATTR_ARROW_KIND), 2);
  EXPECT_EQ(cases[3].obj->getInt(ATTR_ARROW_KIND), 0);
  // Projectiles answer speed and their model's radius; blasts only damage.
  EXPECT_EQ(cases[1].obj->getFloat(ATTR_SPEED), 10.0f);
  EXPECT_GT(cases[1].obj->getFloat(ATTR_RADIUS), 0.0f);
  cases[1].obj->setFloat(ATTR_SPEED, 4.0f);
  EXPECT_EQ(cases[1].obj->getFloat(ATTR_SPEED), 4.0f);
  // A killing sphere answers no speed.
  EXPECT_EQ(cases[5].obj->getFloat(ATTR_SPEED), 0.0f);
}

TEST_F(Projectiles, FragmentRisesFromItsStartFliesAndEnds) {
  for (int i = 0; i < 20; ++i) {
    // Twenty fragments, each with its own direction: a unit vector that never points down, with
    // the start raised to 1 plus that direction's y.
    auto* f = keep(new obj_fragment("models\\fragment.ms3d", nullptr, 4, 5.5f, Vector3()));
    EXPECT_NEAR(f->direction.length(), 1.0f, 1e-5f);
    EXPECT_GE(f->direction.y, 0.0f);
    EXPECT_FLOAT_EQ(f->position.y, 1.0f + f->direction.y);
    EXPECT_NE(f->colModel, nullptr);
  }
  auto* f = keep(new obj_fragment("models\\fragment.ms3d", nullptr, 4, 5.5f, Vector3()));
  const Vector3 start = f->position;
  advance(1000);
  f->update();
  // One second of flight adds one gravity step plus the direction times the speed of 5.5.
  const Vector3 expected = start + core_gravity + f->direction * 5.5f;
  EXPECT_NEAR((f->position - expected).length(), 0.0f, 1e-4f);
  EXPECT_EQ(f->state, OBJ_ALIVE);
  // By 1.5 s the fragment has ended and released its shape.
  advance(500);
  f->update();
  EXPECT_EQ(f->state, OBJ_DEAD);
  EXPECT_EQ(f->colModel, nullptr);
}

TEST_F(Projectiles, RocketStartsAheadFliesWithItsSoundAndAims) {
  auto* r = keep(new obj_rocket("models\\rocket.ms3d", nullptr, 30, 10, Vector3(), Vector3(0, 0, 2)));
  // The rocket starts ahead of the given origin along its direction, level, and carries a looping
  // 3D sound that is already playing and that moves with it.
  EXPECT_FLOAT_EQ(r->position.z, 6.0f);
  EXPECT_FLOAT_EQ(r->yaw, 0.0f);
  EXPECT_FLOAT_EQ(r->pitch, 0.0f);
  auto* sound = dynamic_cast<obj_snd_loop3d*>(r->attached.get());
  ASSERT_NE(sound, nullptr);
  EXPECT_TRUE(sound->sound->isPlaying());
  advance(1000);
  r->update();
  EXPECT_FLOAT_EQ(r->position.z, 26.0f);
  EXPECT_FLOAT_EQ(sound->position.z, 26.0f);

  auto* up = keep(new obj_rocket("models\\rocket.ms3d", nullptr, 30, 10, Vector3(), Vector3(0, 1, 0)));
  // Pointing straight up gives a pitch of -90 degrees; pointing along +x gives a yaw of 90.
  EXPECT_FLOAT_EQ(up->pitch, -90.0f);
  auto* side = keep(new obj_bullet("models\\bullet.ms3d", nullptr, 1, 1, 10, Vector3(), Vector3(1, 0, 0)));
  EXPECT_FLOAT_EQ(side->yaw, 90.0f);
}

TEST_F(Projectiles, LifeTimesAndDamageShortenThem) {
  auto* bullet = keep(new obj_bullet("models\\bullet.ms3d", nullptr, 1, 1, 1, Vector3(), Vector3(0, 0, 1)));
  auto* rocket2 = keep(new obj_rocket2("models\\rocket.ms3d", nullptr, 1, 0, Vector3(), Vector3(0, 0, 1)));
  // After 9.5 damage the bullet still flies at 400 ms and is gone by 600 ms.
  bullet->damage(9.5f);
  advance(400);
  bullet->update();
  EXPECT_EQ(bullet->state, OBJ_ALIVE);
  advance(200);
  bullet->update();
  EXPECT_EQ(bullet->state, OBJ_DEAD);
  // A rocket2 ignores damage, never times out and sinks at twice gravity.
  rocket2->update();
  const float y0 = rocket2->position.y;
  rocket2->damage(1000);
  for (int i = 0; i < 30; ++i) {
    advance(1000);
    rocket2->update();
  }
  EXPECT_EQ(rocket2->state, OBJ_ALIVE);
  // Thirty one-second updates sink it by 30 * 2 * gravity.y.
  EXPECT_NEAR(rocket2->position.y, y0 + 30 * 2 * core_gravity.y, 1e-3f);
}

TEST_F(Projectiles, ContactRuleHurtsLiveVictimsOnly) {
  struct Case {
    const char* what;
    int victim_type;
    int victim_state;
    int projectile;  // 0 fragment, 1 rocket2, 2 bullet
    bool hit;
  } cases[] = {
      {"house hit by bullet", OBJ_HOUSE, OBJ_ALIVE, 2, true},
      {"dead house", OBJ_HOUSE, OBJ_DEAD, 2, false},
      {"decor hit by fragment", OBJ_DECOR, OBJ_ALIVE, 0, true},
      {"ship hit by rocket2", OBJ_SHIP, OBJ_ALIVE, 1, true},
      {"statue is no victim", OBJ_STATUE, OBJ_ALIVE, 2, false},
      {"fragment by fragment", OBJ_FRAGMENT, OBJ_ALIVE, 0, false},
      {"fragment by rocket2", OBJ_FRAGMENT, OBJ_ALIVE, 1, false},
      {"fragment by bullet", OBJ_FRAGMENT, OBJ_ALIVE, 2, true},
  };
  for (const Case& c : cases) {
    obj_projectile* p = nullptr;
    if (c.projectile == 0) {
      p = keep(new obj_fragment("models\\fragment.ms3d", nullptr, 7, 0, Vector3()));
    } else if (c.projectile == 1) {
      p = keep(new obj_rocket2("models\\rocket.ms3d", nullptr, 7, 0, Vector3(), Vector3(0, 0, 0.001f)));
    } else {
      p = keep(new obj_bullet("models\\bullet.ms3d", nullptr, 7, 1, 0, Vector3(), Vector3(0, 0, 0.001f)));
    }
    // The victim stands at the projectile's start, inside its box, so every case here is in reach.
    auto* victim = keep(new stand_in(c.victim_type, p->position));
    victim->state = c.victim_state;
    victim->give_box("models\\target.ms3d");
    // Colliding with itself must leave the projectile alive.
    p->collide(p);
    EXPECT_EQ(p->state, OBJ_ALIVE) << c.what;
    p->collide(victim);
    keep_chain(p);  // what an exploding projectile left behind it
    // A hit passes the full 7 damage and ends the projectile; a miss leaves both untouched.
    EXPECT_EQ(victim->taken, c.hit ? 7.0f : 0.0f) << c.what;
    EXPECT_EQ(p->state, c.hit ? OBJ_DEAD : OBJ_ALIVE) << c.what;
  }
  // Out of reach nothing happens.
  auto* b = keep(new obj_bullet("models\\bullet.ms3d", nullptr, 7, 1, 0, Vector3(), Vector3(0, 0, 1)));
  auto* far_house = keep(new stand_in(OBJ_HOUSE, Vector3(50, 0, 0)));
  far_house->give_box("models\\target.ms3d");
  // At 50 units away the box is out of reach.
  b->collide(far_house);
  EXPECT_EQ(far_house->taken, 0.0f);
}

// Every type, met where it stands: whom a killing sphere, a bullet (and a
// rocket) and a fragment (and a second-kind rocket) hurt. A local network
// player is hurt by all three.
TEST_F(Projectiles, EachWeaponHurtsItsOwnSetOfTypes) {
  struct Row {
    int type;
    bool sphere, bullet, fragment;
  };
  const Row rows[] = {
      {OBJ_UNKNOWN, 0, 0, 0},       {OBJ_ROOT, 0, 0, 0},          {OBJ_MAP_MS3D, 0, 0, 0},
      {OBJ_NPC, 1, 1, 1},           {OBJ_ROCKET, 0, 0, 0},        {OBJ_VEHICLE, 1, 1, 1},
      {OBJ_SND_NOLOOP, 0, 0, 0},    {OBJ_SND_LOOP, 0, 0, 0},      {OBJ_SND_NOLOOP3D, 0, 0, 0},
      {OBJ_SND_LOOP3D, 0, 0, 0},    {OBJ_NETWORKPLAYER, 1, 1, 1}, {OBJ_HEIGHTMAP, 0, 0, 0},
      {OBJ_SKYBOX, 0, 0, 0},        {OBJ_WPN_WORLD, 0, 0, 0},     {OBJ_WPN_VIEW, 0, 0, 0},
      {OBJ_BULLET, 0, 0, 0},        {OBJ_BRICK, 1, 1, 1},         {OBJ_FRAGMENT, 0, 1, 0},
      {OBJ_KILLINGSPHERE, 0, 0, 0}, {OBJ_TIMEDBOMB, 0, 0, 0},     {OBJ_HEADQUARTER, 1, 1, 1},
      {OBJ_GATE, 1, 1, 1},          {OBJ_PLANE, 1, 1, 1},         {OBJ_HOUSE, 1, 1, 1},
      {OBJ_STATUE, 0, 0, 0},        {OBJ_WATER, 0, 0, 0},         {OBJ_RPG_UNIT, 0, 0, 0},
      {OBJ_RPG_BUILDING, 0, 0, 0},  {OBJ_ARROW, 0, 0, 0},         {OBJ_DECOR, 0, 1, 1},
      {OBJ_SKYBOX2, 0, 0, 0},       {OBJ_STATIC, 0, 0, 0},        {OBJ_SHIP, 1, 1, 1},
      {OBJ_ROCKET2, 0, 0, 0},       {OBJ_KDX_MARK, 0, 0, 0},      {OBJ_KDX_CAR, 0, 0, 0},
      {OBJ_KDX_RACEORDER, 0, 0, 0}, {OBJ_KDX_AI, 0, 0, 0},
  };
  // There is one row per type, in enum order. A new type makes this check fail until a row is
  // added, and the check in the loop catches rows that are out of order.
  ASSERT_EQ(std::size(rows), static_cast<size_t>(OBJ_TYPE_COUNT));
  auto* sphere = keep(new obj_killingsphere(nullptr, 10, 5, 1.0f, Vector3()));
  advance(100);
  // A first 100 ms update gives the sphere a time step, so its contacts deal damage.
  sphere->update();
  for (int i = 0; i < OBJ_TYPE_COUNT; ++i) {
    const Row& r = rows[i];
    ASSERT_EQ(r.type, i);
    // A distance of 1 lies inside the sphere's radius of 5.
    auto* near_sphere = keep(new stand_in(r.type, Vector3(1, 0, 0)));
    sphere->collide(near_sphere);
    EXPECT_EQ(near_sphere->taken > 0.0f, r.sphere) << "sphere, type " << r.type;
    // Bullets and fragments are tried one after the other, each against a new victim of the same
    // type.
    for (const bool bullet : {true, false}) {
      obj_projectile* p =
          bullet ? static_cast<obj_projectile*>(keep(new obj_bullet("models\\bullet.ms3d", nullptr, 7, 1, 0, Vector3(),
                                                                     Vector3(0, 0, 0.001f))))
                 : keep(new obj_fragment("models\\fragment.ms3d", nullptr, 7, 0, Vector3()));
      auto* victim = keep(new stand_in(r.type, p->position));
      victim->give_box("models\\target.ms3d");
      p->collide(victim);
      keep_chain(p);
      EXPECT_EQ(victim->taken > 0.0f, bullet ? r.bullet : r.fragment)
          << (bullet ? "bullet" : "fragment") << ", type " << r.type;
    }
  }
}

TEST_F(Projectiles, NetworkPlayersCreditTheOwnerOnEveryLiveHit) {
  stand_in* shooter = keep(new stand_in(OBJ_VEHICLE, Vector3(0, 0, -50)));
  shooter->name = "tank";
  struct Case {
    const char* what;
    bool owned;
    int remote;
    bool hurt;
    int score;
  } cases[] = {
      {"owned hit", true, 0, true, 50},
      {"unowned hit", false, 0, true, 0},
      {"remote player", true, 1, false, 0},
  };
  for (const Case& c : cases) {
    shooter->score = 0;
    // Each case uses a new rocket, and the score is reset so no case carries over into the next.
    auto* r = keep(new obj_rocket("models\\rocket.ms3d", c.owned ? shooter : nullptr, 20, 0,
                                  Vector3(), Vector3(0, 0, 0.001f)));
    auto* player = keep(new stand_in(OBJ_NETWORKPLAYER, r->position));
    player->remote = c.remote;
    player->give_box("models\\target.ms3d");
    r->collide(player);
    keep_chain(r);
    // An owned hit on a local player pays 50 and names the shooter as killer. An unowned hit hurts
    // but pays nothing. A remote player is not hurt, and the rocket survives.
    EXPECT_EQ(player->taken, c.hurt ? 20.0f : 0.0f) << c.what;
    EXPECT_EQ(r->state, c.hurt ? OBJ_DEAD : OBJ_ALIVE) << c.what;
    EXPECT_EQ(shooter->score, c.score) << c.what;
    EXPECT_EQ(player->killer, c.score ? "tank" : "") << c.what;
  }
}

TEST_F(Projectiles, RocketExplodesIntoSoundFragmentsAndSphere) {
  stand_in* shooter = keep(new stand_in(OBJ_VEHICLE, Vector3(0, 0, -50)));
  auto* r = keep(new obj_rocket("models\\rocket.ms3d", shooter, 30, 10, Vector3(), Vector3(0, 0, 1)));
  auto* flight = dynamic_cast<obj_snd_loop3d*>(r->attached.get());
  ASSERT_NE(flight, nullptr);
  const Vector3 at = r->position;
  // Killing the rocket chains after it a one-shot 3D sound, 6 to 10 fragments and, last of all, a
  // killing sphere.
  r->kill();
  std::vector<obj_world*> made = chain(r);
  keep_chain(r);
  ASSERT_GE(made.size(), 8u);
  ASSERT_LE(made.size(), 12u);
  // n counts the fragments that lie between the sound and the sphere.
  const size_t n = made.size() - 2;
  EXPECT_EQ(made.front()->getType(), OBJ_SND_NOLOOP3D);
  for (size_t i = 1; i <= n; ++i) {
    EXPECT_EQ(made[i]->getType(), OBJ_FRAGMENT);
    // The rocket's 30 damage is shared out per three fragments: n = 6 gives 15 each, and n = 9
    // gives 10.
    EXPECT_FLOAT_EQ(made[i]->getFloat(ATTR_DAMAGE), 30.0f / (n / 3.0f));
    EXPECT_EQ(made[i]->owner, shooter);
  }
  auto* sphere = dynamic_cast<obj_killingsphere*>(made.back());
  ASSERT_NE(sphere, nullptr);
  // The sphere deals 75 a second within radius 7 for 0.5 s, at the rocket's place and for the same
  // owner.
  EXPECT_FLOAT_EQ(sphere->damage_per_second, 75.0f);
  EXPECT_FLOAT_EQ(sphere->radius, 7.0f);
  EXPECT_FLOAT_EQ(sphere->life, 0.5f);
  EXPECT_EQ(sphere->owner, shooter);
  EXPECT_NEAR((sphere->position - at).length(), 0.0f, 1e-5f);
  EXPECT_EQ(r->state, OBJ_DEAD);
  EXPECT_EQ(r->colModel, nullptr);
  EXPECT_EQ(r->attached, nullptr);
  // The dead rocket has dropped its shape, its sound and its owner.
  EXPECT_EQ(r->owner, nullptr);
  // Killed again, it makes nothing more.
  r->kill();
  // A second kill must add nothing to the chain.
  EXPECT_EQ(r->next, nullptr);
}

TEST_F(Projectiles, DeletedOwnerLeavesNoDanglingLink) {
  auto* shooter = new stand_in(OBJ_VEHICLE, Vector3());
  auto* b = keep(new obj_bullet("models\\bullet.ms3d", shooter, 5, 1, 1, Vector3(), Vector3(0, 0, 1)));
  auto* s = keep(new obj_killingsphere(shooter, 5, 3, 1, Vector3()));
  // Deleting the owner must clear the owner links of everything it fired.
  delete shooter;
  EXPECT_EQ(b->owner, nullptr);
  EXPECT_EQ(s->owner, nullptr);
}

TEST_F(Projectiles, KillingSphereHurtsByStepAndPaysPerFrame) {
  stand_in* shooter = keep(new stand_in(OBJ_VEHICLE, Vector3(0, 0, -50)));
  // Damage 10 a second within radius 5 for 1 s; the 20 ms update sets the step that each contact
  // is paid with.
  auto* s = keep(new obj_killingsphere(shooter, 10, 5, 1.0f, Vector3()));
  advance(20);
  s->update();
  // The point (3, 4) lies at exactly 5, on the edge, and counts as inside; (3, 4.1) lies about
  // 5.08 away.
  auto* npc = keep(new stand_in(OBJ_NPC, Vector3(3, 0, 4)));          // distance 5: inside
  auto* far_npc = keep(new stand_in(OBJ_NPC, Vector3(3, 0, 4.1f)));   // outside
  auto* decor = keep(new stand_in(OBJ_DECOR, Vector3()));             // no victim
  auto* dead_brick = keep(new stand_in(OBJ_BRICK, Vector3()));        // state not asked
  dead_brick->state = OBJ_DEAD;
  auto* player = keep(new stand_in(OBJ_NETWORKPLAYER, Vector3(1, 0, 0)));
  auto* remote = keep(new stand_in(OBJ_NETWORKPLAYER, Vector3(1, 0, 0)));
  remote->remote = 1;
  for (int frame = 0; frame < 3; ++frame)
    for (obj_world* o : {static_cast<obj_world*>(npc), static_cast<obj_world*>(far_npc),
                         static_cast<obj_world*>(decor), static_cast<obj_world*>(dead_brick),
                         static_cast<obj_world*>(player), static_cast<obj_world*>(remote)})
      s->collide(o);
  // Three frames of 10 * 0.02 = 0.2 make 0.6.
  EXPECT_NEAR(npc->taken, 0.6f, 1e-5f);
  EXPECT_EQ(far_npc->taken, 0.0f);
  EXPECT_EQ(decor->taken, 0.0f);
  // The sphere does not check the victim's state, so a dead brick is hurt too.
  EXPECT_NEAR(dead_brick->taken, 0.6f, 1e-5f);
  EXPECT_NEAR(player->taken, 0.6f, 1e-5f);
  EXPECT_EQ(remote->taken, 0.0f);
  // Over the three frames the owner's score is expected to reach 150.
  EXPECT_EQ(shooter->score, 150);
  advance(1000);
  // One second later the sphere's 1 s life is over.
  s->update();
  EXPECT_EQ(s->state, OBJ_DEAD);
}

TEST_F(Projectiles, TimedBombBurstsOnceWhenItsTimeRunsOut) {
  auto* bomb = keep(new obj_timedbomb("models\\rocket.ms3d", nullptr, 8, 6, 5, Vector3(1, 2, 3)));
  // After 3 damage the bomb still stands at 1.9 s and has burst by 2.01 s.
  bomb->damage(3);
  advance(1900);
  bomb->update();
  EXPECT_EQ(bomb->state, OBJ_ALIVE);
  advance(110);
  bomb->update();
  EXPECT_EQ(bomb->state, OBJ_DEAD);
  std::vector<obj_world*> made = chain(bomb);
  // The burst leaves ten parts of damage 2, then a killing sphere dealing 8 a second within radius
  // 6 for 2.5 s.
  ASSERT_EQ(made.size(), 11u);
  for (int i = 0; i < 10; ++i) EXPECT_FLOAT_EQ(made[i]->getFloat(ATTR_DAMAGE), 2.0f);
  auto* sphere = dynamic_cast<obj_killingsphere*>(made.back());
  ASSERT_NE(sphere, nullptr);
  EXPECT_FLOAT_EQ(sphere->damage_per_second, 8.0f);
  EXPECT_FLOAT_EQ(sphere->radius, 6.0f);
  EXPECT_FLOAT_EQ(sphere->life, 2.5f);
  // Left in the list a frame longer, a burst bomb does not burst again.
  advance(100);
  // A further update and a kill after the burst must add nothing to the chain.
  bomb->update();
  bomb->kill();
  EXPECT_EQ(chain(bomb).size(), 11u);
  keep_chain(bomb);
}

TEST_F(Projectiles, DrawsTurnPlaceAndSkipWhatIsHidden) {
  auto* r = keep(new obj_rocket("models\\rocket.ms3d", nullptr, 1, 0, Vector3(0, 0, 0), Vector3(1, 0, 1)));
  calls().clear();
  r->draw();
  // From the origin along (1, 0, 1) the rocket is placed at (3, 0, 3), turned by a yaw of 45 about
  // y and a pitch of -0 about x, and then its model is drawn.
  EXPECT_EQ(calls(), (Calls{"push", "translate 3 0 3", "rotate 45 0 1 0", "rotate -0 1 0 0", "model", "pop"}));

  auto* hidden = keep(new obj_bullet("models\\bullet.ms3d", nullptr, 1, 0, 0, Vector3(), Vector3(0, 0, 1)));
  calls().clear();
  hidden->draw();
  // This bullet makes every placing call but no model call.
  EXPECT_EQ(calls(), (Calls{"push", "translate 0 0 3", "rotate 0 0 1 0", "rotate -0 1 0 0", "pop"}));

  // With the camera turned away, the fragment makes only three calls, the last of them a pop.
  core_camera.direction = Vector3(0, 0, -1);  // everything lies behind
  auto* f = keep(new obj_fragment("models\\fragment.ms3d", nullptr, 1, 0, Vector3()));
  calls().clear();
  f->draw();
  ASSERT_EQ(calls().size(), 3u);
  EXPECT_EQ(calls().back(), "pop");

  auto* bomb = keep(new obj_timedbomb("models\\rocket.ms3d", nullptr, 1, 1, 1, Vector3(1, 2, 3)));
  calls().clear();
  bomb->draw();  // no visibility test
  // A timed bomb is placed but not turned, and it draws its model.
  EXPECT_EQ(calls(), (Calls{"push", "translate 1 2 3", "model", "pop"}));

  // Released projectiles draw nothing.
  r->kill();
  keep_chain(r);
  calls().clear();
  r->draw();
  // Once killed, the rocket makes no draw call at all.
  EXPECT_TRUE(calls().empty());
}

TEST_F(Projectiles, MissingModelGivesAHarmlessProjectile) {
  auto* b = keep(new obj_bullet("models\\nothing.ms3d", nullptr, 5, 1, 10, Vector3(), Vector3(0, 0, 1)));
  // A missing model leaves a radius of 0; the bullet hurts nothing on contact and makes no draw
  // call when drawn or updated.
  EXPECT_EQ(b->model, nullptr);
  EXPECT_EQ(b->getFloat(ATTR_RADIUS), 0.0f);
  auto* house = keep(new stand_in(OBJ_HOUSE, b->position));
  house->give_box("models\\target.ms3d");
  b->collide(house);
  calls().clear();
  b->draw();
  advance(100);
  b->update();
  EXPECT_TRUE(calls().empty());
  EXPECT_EQ(house->taken, 0.0f);
}

}  // namespace
