#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/core_factories.h"
#include "core/world/obj_colmodel.h"
#include "core/world/obj_root.h"
#include "core/world/obj_kit.h"
#include "core/world/model_triangles.h"
#include "core/world/obj_fields.h"
#include "core/world/obj_pose.h"
#include "core/world/obj_world.h"
#include "core/world/world_names.h"

namespace {

// A class that answers only its type: every other slot is the default.
class plain_obj : public obj_world {
 public:
  explicit plain_obj(Vector3 p = Vector3()) : obj_world(p) {}
  int getType() override { return OBJ_PLANE; }
};

// A class with a heading and health, using the shared bodies, that counts
// its kills and the commands it handles.
class prop_obj : public obj_world {
 public:
  prop_obj() : obj_world(Vector3(1, 2, 3)) {}
  int getType() override { return OBJ_STATUE; }
  void kill() override {
    ++kills;
    state = OBJ_DEAD;
  }
  void damage(float amount) override { obj_statue_damage(this, health, amount); }
  void command(int code) override {
    if (code == CMD_START) ++starts;
  }
  float getFloat(int id) override;
  void setFloat(int id, float value) override;

  float yaw = 0;
  float health = 10;
  int kills = 0;
  int starts = 0;
};

const obj_fields<prop_obj> kPropFields{{.attr = ATTR_YAW, .value = &prop_obj::yaw, .settable = true}};
float prop_obj::getFloat(int id) { return kPropFields.get_float(*this, id); }
void prop_obj::setFloat(int id, float value) { kPropFields.set_float(*this, id, value); }

// What the game reads of an object directly, to compare before and after.
struct visible_state {
  Vector3 position, direction;
  int state;
  free_camera* view;
  CollisionModel3D* col_model;
  obj_world *next, *attached, *owner;
  bool operator==(const visible_state& o) const {
    return position.x == o.position.x && position.y == o.position.y && position.z == o.position.z &&
           direction.x == o.direction.x && direction.y == o.direction.y && direction.z == o.direction.z &&
           state == o.state && view == o.view && col_model == o.col_model && next == o.next &&
           attached == o.attached && owner == o.owner;
  }
};

visible_state seen(plain_obj& o) {
  return {o.position, o.direction, o.state, o.view, o.colModel, o.next, o.attached.get(), o.owner.get()};
}

// A class that answers only its type lives on whatever it is told: every
// other slot leaves it where, as and linked as it was, what is set on it
// reads back as nothing, and the collision pass offers it every object.
TEST(WorldObject, AClassThatAnswersOnlyItsTypeKeepsAsItWas) {
  plain_obj other;
  const visible_state other_before = seen(other);
  const struct {
    const char* slot;
    void (*call)(plain_obj&, plain_obj&);
  } slots[] = {
      {"kill", [](plain_obj& o, plain_obj&) { o.kill(); }},
      {"damage", [](plain_obj& o, plain_obj&) { o.damage(100); }},
      {"draw", [](plain_obj& o, plain_obj&) { o.draw(); }},
      {"buildCollision", [](plain_obj& o, plain_obj&) { o.buildCollision(); }},
      {"placeCollision", [](plain_obj& o, plain_obj&) { o.placeCollision(); }},
      {"drawHud", [](plain_obj& o, plain_obj&) { o.drawHud(); }},
      {"update", [](plain_obj& o, plain_obj&) { o.update(); }},
      {"setView", [](plain_obj& o, plain_obj& x) { o.setView(&x); }},
      {"move", [](plain_obj& o, plain_obj&) { o.move(1); }},
      {"turn", [](plain_obj& o, plain_obj&) { o.turn(-1); }},
      {"command", [](plain_obj& o, plain_obj&) { o.command(CMD_PLAY); }},
      {"collide", [](plain_obj& o, plain_obj& x) { o.collide(&x); }},
      {"fire", [](plain_obj& o, plain_obj& x) { o.fire(&x); }},
      {"setString", [](plain_obj& o, plain_obj&) { o.setString(ATTR_NAME, "x"); }},
      {"setInt", [](plain_obj& o, plain_obj&) { o.setInt(ATTR_TEAM, 2); }},
      {"setFloat", [](plain_obj& o, plain_obj&) { o.setFloat(ATTR_YAW, 90); }},
  };
  for (const auto& s : slots) {
    SCOPED_TRACE(s.slot);
    plain_obj o(Vector3(4, 5, 6));
    const visible_state before = seen(o);
    s.call(o, other);
    EXPECT_TRUE(seen(o) == before);
    EXPECT_EQ(o.getString(ATTR_NAME), nullptr);
    EXPECT_EQ(o.getInt(ATTR_TEAM), 0);
    EXPECT_EQ(o.getFloat(ATTR_YAW), 0.0f);
  }
  EXPECT_TRUE(seen(other) == other_before);

  const collide_reach reach = plain_obj().reach();
  EXPECT_EQ(reach.anywhere, ~uint64_t{0});
  EXPECT_EQ(reach.nearby, 0u);
}

TEST(WorldObject, RootIsAtTheOriginWithTypeOne) {
  obj_world* root = new_root();
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->getType(), OBJ_ROOT);
  EXPECT_EQ(root->position.x, 0);
  EXPECT_EQ(root->position.y, 0);
  EXPECT_EQ(root->position.z, 0);
  EXPECT_EQ(root->getInt(ATTR_TRANSPARENT), 0);
  delete root;
}

TEST(WorldObject, AttributesAndCommandsReachOnlyTheirHandler) {
  prop_obj p;
  struct Case {
    int id;
    float value;
    float yaw_after;
  } cases[] = {{ATTR_YAW, 90, 90}, {ATTR_YAW2, 45, 90}, {ATTR_SPEED, 3, 90}, {ATTR_YAW, -10, -10}};
  for (const auto& c : cases) {
    p.setFloat(c.id, c.value);
    EXPECT_EQ(p.getFloat(ATTR_YAW), c.yaw_after) << std::hex << c.id;
  }
  EXPECT_EQ(p.getFloat(ATTR_HEALTH), 0.0f);

  // Unused and unknown codes change nothing; CMD_START is handled.
  for (int code : {3, 4, 5, 26, 0, -1, 1000}) p.command(code);
  EXPECT_EQ(p.starts, 0);
  EXPECT_EQ(p.state, OBJ_ALIVE);
  p.command(CMD_START);
  EXPECT_EQ(p.starts, 1);
}

TEST(WorldObject, DamageKillsThroughTheKillSlotAtZero) {
  prop_obj p;
  p.damage(4);
  EXPECT_EQ(p.health, 6);
  EXPECT_EQ(p.kills, 0);
  p.damage(6);  // exactly 0 is dead
  EXPECT_EQ(p.health, 0);
  EXPECT_EQ(p.kills, 1);
  EXPECT_EQ(p.state, OBJ_DEAD);
}

TEST(WorldList, AppendLinksAtTheTail) {
  obj_root root;
  plain_obj a, b, c, d;
  EXPECT_EQ(root.append(&a), &root);  // the root alone: a becomes its next
  EXPECT_EQ(root.next, &a);
  EXPECT_EQ(root.append(&b), &a);
  EXPECT_EQ(a.next, &b);

  // A chain c -> d goes in whole; its own link is kept.
  c.next = &d;
  EXPECT_EQ(root.append(&c), &b);
  EXPECT_EQ(b.next, &c);
  EXPECT_EQ(c.next, &d);
  EXPECT_EQ(d.next, nullptr);

  // Appending from the middle still reaches the tail.
  plain_obj e;
  EXPECT_EQ(a.append(&e), &d);
  EXPECT_EQ(d.next, &e);
}

TEST(WorldList, DeletedObjectsLeaveNoLinksToThem) {
  auto* shooter = new plain_obj;
  auto* sound = new plain_obj;
  auto* rocket = new plain_obj;
  auto* bystander = new plain_obj;
  rocket->owner = shooter;
  rocket->attached = sound;
  shooter->attached = sound;
  bystander->owner = rocket;

  delete shooter;
  EXPECT_EQ(rocket->owner, nullptr);
  EXPECT_EQ(rocket->attached, sound);
  delete sound;
  EXPECT_EQ(rocket->attached, nullptr);
  EXPECT_EQ(bystander->owner, rocket);
  delete rocket;
  EXPECT_EQ(bystander->owner, nullptr);
  delete bystander;

  // An object that points at itself goes without trouble.
  auto* self = new plain_obj;
  self->owner = self;
  self->attached = self;
  delete self;
}

// Links follow the object they name now, and a link that goes first leaves
// nothing behind in its object's list.
TEST(WorldList, LinksMovedOrGoneFirstAreForgotten) {
  auto* a = new plain_obj;
  auto* b = new plain_obj;
  auto* holders = new plain_obj[3];
  for (int i = 0; i < 3; ++i) holders[i].owner = a;
  holders[1].owner = b;  // moved from a to b
  world_link<plain_obj> own;
  own = a;
  delete[] holders;  // three links to a and b gone before them
  EXPECT_EQ(own.get(), a);
  auto* c = new plain_obj;
  c->owner = b;
  delete a;
  EXPECT_EQ(own.get(), nullptr);
  EXPECT_EQ(c->owner, b);
  delete b;
  EXPECT_EQ(c->owner, nullptr);
  delete c;
}

TEST(WorldCollision, PlacementIsYawThenTranslation) {
  struct Case {
    float yaw;
    Vector3 point, expected;
  } cases[] = {
      {0, {1, 0, 0}, {11, 20, 30}},
      {90, {1, 0, 0}, {10, 20, 29}},   // +x turns toward -z, as the renderer's yaw
      {90, {0, 0, 1}, {11, 20, 30}},
      {180, {1, 2, 3}, {9, 22, 27}},
  };
  for (const auto& c : cases) {
    float m[16];
    obj_pose(Vector3(10, 20, 30)).yaw(c.yaw).world_matrix(m);
    const Vector3& p = c.point;
    const Vector3 r(p.x * m[0] + p.y * m[4] + p.z * m[8] + m[12],
                    p.x * m[1] + p.y * m[5] + p.z * m[9] + m[13],
                    p.x * m[2] + p.y * m[6] + p.z * m[10] + m[14]);
    EXPECT_NEAR(r.x, c.expected.x, 1e-4) << c.yaw;
    EXPECT_NEAR(r.y, c.expected.y, 1e-4) << c.yaw;
    EXPECT_NEAR(r.z, c.expected.z, 1e-4) << c.yaw;
    EXPECT_EQ(m[3], 0);
    EXPECT_EQ(m[7], 0);
    EXPECT_EQ(m[11], 0);
    EXPECT_EQ(m[15], 1);
  }
}

// An upright arm reaching 10 units along the model's +x, and a wall across
// the model's z = 0 plane; the arm meets the wall only when its placement
// turns and moves it through the wall's placed plane.
TEST(WorldCollision, PlacedModelsMeetWhereTheirPlacementPutsThem) {
  CollisionModel3D* arm = obj_colmodel_new();
  CollisionModel3D* wall = obj_colmodel_new();
  ASSERT_NE(arm, nullptr);
  ASSERT_NE(wall, nullptr);
  const float a0[] = {0, -1, 0}, a1[] = {10, 0, 0}, a2[] = {0, 1, 0};
  const float w0[] = {-20, -20, 0}, w1[] = {20, -20, 0}, w2[] = {0, 20, 0};
  obj_colmodel_add_triangle(arm, a0, a1, a2);
  obj_colmodel_add_triangle(wall, w0, w1, w2);
  obj_colmodel_finalise(arm);
  obj_colmodel_finalise(wall);

  struct Case {
    Vector3 arm_at;
    float arm_yaw;
    Vector3 wall_at;
    bool meet;
  } cases[] = {
      {{0, 0, 0}, 0, {0, 0, -5}, false},
      {{0, 0, 0}, 90, {0, 0, -5}, true},   // +x turned toward -z reaches the wall
      {{0, 0, 0}, -90, {0, 0, -5}, false},
      {{0, 0, 0}, 90, {0, 0, -25}, false},
      {{3, 0, -20}, 90, {0, 0, -25}, true},
      {{0, 0, 0}, 270, {0, 0, -5}, false},
  };
  for (const auto& c : cases) {
    obj_pose(c.arm_at).yaw(c.arm_yaw).place(arm);
    obj_pose(c.wall_at).place(wall);
    EXPECT_EQ(obj_colmodel_collides(arm, wall), c.meet) << c.arm_yaw << " " << c.wall_at.z;
    EXPECT_EQ(obj_colmodel_collides(wall, arm), c.meet) << c.arm_yaw << " " << c.wall_at.z;
  }
  EXPECT_FALSE(obj_colmodel_collides(arm, nullptr));
  EXPECT_FALSE(obj_colmodel_collides(nullptr, wall));

  obj_colmodel_destroy(arm);
  EXPECT_EQ(arm, nullptr);
  obj_colmodel_destroy(arm);  // nothing left: harmless
  obj_colmodel_destroy(wall);
}

TEST(WorldCollision, ObjectWithoutAModelGetsAnEmptyCollisionModel) {
  auto* o = new plain_obj;
  obj_build_colmodel(o, nullptr);
  ASSERT_NE(o->colModel, nullptr);
  obj_pose(Vector3(1, 2, 3)).place(o->colModel);
  EXPECT_FALSE(obj_colmodel_collides(o->colModel, o->colModel));
  delete o;  // the model that kill never released goes with the object
}

TEST(WorldNames, NamesAndIds) {
  struct Case {
    int id;
    const char* name;
  } names[] = {{0, "OBJ_UNKNOWN"},   {1, "OBJ_ROOT"},          {8, "OBJ_SND_NOLOOP3D"},
               {14, "OBJ_WPN_VIEW"}, {30, "OBJ_SKYBOX2"},      {37, "OBJ_KDX_AI"},
               {38, "OBJ_UNKNOWN"},  {-1, "OBJ_UNKNOWN"},      {1 << 30, "OBJ_UNKNOWN"}};
  for (const auto& c : names) EXPECT_STREQ(core_getobjname(c.id), c.name) << c.id;

  struct IdCase {
    const char* name;
    int id;
  } ids[] = {{"obj_root", 1},      {"OBJ_KDX_AI", 37}, {"Obj_Heightmap", 11}, {"OBJ_UNKNOWN", 0},
             {"OBJ_ROOT ", 0},     {"house", 0},       {"", 0},               {nullptr, 0}};
  for (const auto& c : ids) EXPECT_EQ(core_getobjid(c.name), c.id) << (c.name ? c.name : "null");

  // Every name leads back to its id.
  for (int id = 0; id < OBJ_TYPE_COUNT; ++id) EXPECT_EQ(core_getobjid(core_getobjname(id)), id);
}

}  // namespace
