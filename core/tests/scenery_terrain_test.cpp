/*
 * Tests heightmap terrain and water through the scenery fixture. Each object is built from
 * description files (and a TGA height image) written by the test, then checked through its
 * triangles and fake meshes, the call log of a draw, and collide on probe objects of each type.
 */
#include <cmath>

#include "core/tests/scenery_fixture.h"
#include "core/world/obj_heightmap.h"
#include "core/world/obj_water.h"
#include "core/world/scenery_factories.h"
#include "core/world/obj_kit.h"

namespace {

using namespace scenery_test;
using Calls = std::vector<std::string>;

class Heightmap : public SceneryTest {
 protected:
  // "heightmaps\hills.dat" over an image of the given size whose red
  // channel is red(col, row); height 256 makes a red value its height.
  template <class F>
  obj_heightmap* make(int width, int height, float size, F red, Vector3 at = Vector3()) {
    put_tga("heightmaps/hills_map.tga", width, height, red);
    put("heightmaps/hills.dat",
        "name Hills\r\ntga_map hills_map\r\ntexture grass.tga\r\nheight 256\r\nsize " +
            std::to_string(size) + " " + std::to_string(size) + "\r\ntexturescale 4\r\n");
    // The factory takes the terrain's position, and the height lookups below take it into account.
    return keep<obj_heightmap>(new_heightmap("hills", at));
  }
};

TEST_F(Heightmap, GridAroundTheOriginWithTwoTrianglesPerCell) {
  obj_heightmap* h = make(64, 64, 100, [](int, int) { return 0; });
  EXPECT_EQ(h->getType(), OBJ_HEIGHTMAP);
  EXPECT_STREQ(h->getString(ATTR_NAME), "Hills");
  EXPECT_EQ(h->getString(1), nullptr);
  // Cell width is size / image width: 100 / 64 = 1.5625, so there is one cell per pixel.
  EXPECT_FLOAT_EQ(h->cellX, 1.5625f);
  ASSERT_EQ(h->triangles.size(), 2u * 64 * 64);
  const terrain_triangle& first = h->triangles[0];
  // The grid is centred on the origin, so the first corner is at -size/2 = -50.
  EXPECT_FLOAT_EQ(first.a.x, -50);
  EXPECT_FLOAT_EQ(first.a.z, -50);
  // The radius is half the cell's diagonal.
  EXPECT_FLOAT_EQ(first.radius, std::sqrt(2.0f) * 1.5625f * 0.5f);
  // Triangles are stored column by column, 2 × 64 per column, so index 2·63·64 opens column 63, at
  // x = -50 + 63 × 1.5625.
  const terrain_triangle& last_column = h->triangles[2 * 63 * 64];
  EXPECT_FLOAT_EQ(last_column.a.x, 48.4375f);
  for (size_t i : {size_t(0), size_t(1), h->triangles.size() - 1}) {
    EXPECT_FLOAT_EQ(h->triangles[i].normal.y, 1.0f) << i;  // flat ground faces up
  }
  // The whole grid's collision model waits for what asks for it.
  EXPECT_EQ(h->colModel, nullptr);
  // collision_model builds the model on first request and returns that same model afterwards.
  CollisionModel3D* model = h->collision_model();
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(h->collision_model(), model);
}

TEST_F(Heightmap, HeightsInterpolateBetweenSamplesAndAreZeroOffTheImage) {
  // 4 x 4 cells of 1 unit: grid x = col - 2, z = row - 2; column 1 is 100 high.
  obj_heightmap* h = make(4, 4, 4, [](int col, int) { return col == 1 ? 100 : 0; });
  struct Case {
    float x, z, expected;
  } cases[] = {
      {-1, -2, 100},     // on a grid point: its sample
      {-1.5f, 0, 50},    // halfway between 0 and 100
      {-1.25f, 1, 75},
      {-0.5f, 0.5f, 50}, // halfway back down
      {-3, 0, 0},        // left of the terrain
      {-1, -3.5f, 0},    // in front of the terrain
      {1.5f, 0, 0},      // beyond the last column
  };
  // Heights are interpolated linearly between samples. Column 1 is at x = -1, so x = -1.5 is
  // halfway between 0 and 100, giving 50, and x = -1.25 gives 75. Any point off the image gives 0.
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(h->heightmap_height(c.x, c.z), c.expected) << c.x << ", " << c.z;
  // heightmap_sample takes the grid point below and left of (-0.5, 0), which is column 1, not an
  // interpolated value.
  EXPECT_FLOAT_EQ(h->heightmap_sample(-0.5f, 0), 100);  // the point below-left

  Vector3 point(-1, 7, 1);
  // setView puts the given point's y on the terrain height at its x and z; nullptr takes the point
  // away again.
  h->setView(&point);
  EXPECT_FLOAT_EQ(point.y, 100);
  h->setView(nullptr);
}

TEST_F(Heightmap, ATerrainAwayFromTheOriginLinesUpWithWhatItDraws) {
  obj_heightmap* h = make(4, 4, 4, [](int col, int) { return col == 1 ? 100 : 0; }, Vector3(10, 5, 20));
  // The lookup subtracts the position first: (9,18) becomes (-1,-2), so the height is 100 + 5. Off
  // the terrain, the height is the position's y.
  EXPECT_FLOAT_EQ(h->heightmap_height(9, 18), 105);
  EXPECT_FLOAT_EQ(h->heightmap_height(-1, -2), 5);  // the origin's spot is now off the terrain
  // The triangles stay in the terrain's own coordinates; gatherers add the position.
  EXPECT_FLOAT_EQ(h->triangles[0].a.x, -2);
}

TEST_F(Heightmap, StripsPerColumnDrawnButTheLast) {
  // A 3 × 2 image of size 3 gives cells 1 wide and 1.5 deep, and red is col × 10 + row.
  obj_heightmap* h = make(3, 2, 3, [](int col, int row) { return col * 10 + row; });
  ASSERT_EQ(engine_.r.made.size(), 3u);
  const fake::mesh& strip = *engine_.r.made[0];
  EXPECT_EQ(strip.vertex_count, 4);
  EXPECT_EQ(strip.mesh_type, 2);
  EXPECT_TRUE(strip.uploaded);
  // Vertex 2j is point (1, j), vertex 2j + 1 point (0, j).
  const fake::vertex& right = strip.data[2];
  // Point (1,1): x = 1 - 1.5 = -0.5 and y = 11.
  EXPECT_FLOAT_EQ(right.x, -0.5f);
  EXPECT_FLOAT_EQ(right.y, 11);
  EXPECT_FLOAT_EQ(right.z, 0);  // rows 1.5 apart
  // u = column × texturescale / width = 4/3, and v = row × 4 / height 2 = 2.
  EXPECT_FLOAT_EQ(right.u, 4.0f / 3.0f);
  EXPECT_FLOAT_EQ(right.v, 2.0f);
  EXPECT_FLOAT_EQ(strip.data[3].x, -1.5f);
  EXPECT_FLOAT_EQ(strip.data[3].y, 1);
  EXPECT_FLOAT_EQ(strip.data[3].ny, 1);

  calls().clear();
  h->draw();
  // One strip is made per column, but only the first two are drawn, since the last column has no
  // next column to strip to. The material is reset first, and the translate is the terrain's
  // position.
  EXPECT_EQ(calls(), (Calls{"material default", "push", "translate 0 0 0", "begin 10", "draw 0",
                            "draw 1", "end 10", "pop"}));
  EXPECT_EQ(texture_.names, (std::vector<std::string>{"grass.tga"}));

  ASSERT_NE(h->collision_model(), nullptr);
  // kill releases the collision model, the strips and the triangles, and a second draw or kill
  // does nothing.
  h->kill();
  EXPECT_EQ(h->state, OBJ_DEAD);
  EXPECT_EQ(h->collision_model(), nullptr);
  EXPECT_EQ(fake::meshes_deleted(), 3);
  EXPECT_TRUE(h->triangles.empty());
  EXPECT_EQ(h->colModel, nullptr);
  calls().clear();
  h->draw();
  h->kill();
  EXPECT_TRUE(calls().empty());
}

TEST_F(Heightmap, MissingOrOversizedDataFailsConstruction) {
  // Every refusal happens before any mesh is made: a missing description, a missing image, an
  // image wider than kHeightmapMaxSide, and an overlong name.
  EXPECT_THROW(new_heightmap("nowhere", Vector3()), obj_load_error);
  put("heightmaps/noimage.dat", "tga_map missing\nsize 10 10\n");
  EXPECT_THROW(new_heightmap("noimage", Vector3()), obj_load_error);
  put_tga("heightmaps/wide.tga", kHeightmapMaxSide + 1, 1, [](int, int) { return 0; });
  put("heightmaps/wide.dat", "tga_map wide\nsize 10 10\n");
  EXPECT_THROW(new_heightmap("wide", Vector3()), obj_load_error);
  EXPECT_THROW(new_heightmap(std::string(300, 'x').c_str(), Vector3()), obj_load_error);
  EXPECT_TRUE(engine_.r.made.empty());
}

// An image the reader refuses stops the terrain with the reader's reason: an
// 8-bit grey height image, as paint programs save one, is not a true-colour
// image.
TEST_F(Heightmap, ARefusedHeightImageSaysWhy) {
  std::string grey(18, '\0');
  grey[2] = 3, grey[12] = 4, grey[14] = 4, grey[16] = 8;
  put("heightmaps/grey.tga", grey + std::string(16, '\x40'));
  put("heightmaps/grey.dat", "tga_map grey\nsize 10 10\n");
  try {
    new_heightmap("grey", Vector3());
    ADD_FAILURE() << "a grey height image was taken";
  } catch (const obj_load_error& e) {
    // The message gives the image path with backslashes even though it was written with a slash,
    // followed by the reader's own reason.
    EXPECT_STREQ(e.what(), "Height image not loaded: heightmaps\\grey.tga: unsupported uncompressed pixel depth 8");
  }
}

TEST_F(Heightmap, CollidePlacesStandersSnapsVehiclesOnceAndKillsBuriedShots) {
  // The terrain is flat at height 10.
  obj_heightmap* h = make(4, 4, 4, [](int, int) { return 10; });
  struct Case {
    int type;
    float y;
    float expected_y;
    int expected_state;
  } cases[] = {
      {OBJ_NPC, 30, 10, OBJ_ALIVE},       {OBJ_PLANE, -5, 10, OBJ_ALIVE},
      {OBJ_HOUSE, 0, 10, OBJ_ALIVE},      {OBJ_ROCKET, 9.9f, 9.9f, OBJ_DEAD},
      {OBJ_BULLET, 10, 10, OBJ_ALIVE},    {OBJ_ROCKET2, 12, 12, OBJ_ALIVE},
      {OBJ_KDX_CAR, 3, 3, OBJ_ALIVE},     {OBJ_VEHICLE, 30, 30, OBJ_ALIVE},
  };
  for (const Case& c : cases) {
    // NPCs, planes and houses are put on the ground from above or below. A rocket even slightly
    // below the ground dies in place, while a bullet exactly at the ground lives. Rocket2, the car
    // and a vehicle without the snap flag are left where they are.
    probe p(c.type, Vector3(0.5f, c.y, 0.5f));
    h->collide(&p);
    EXPECT_FLOAT_EQ(p.position.y, c.expected_y) << c.type;
    EXPECT_EQ(p.state, c.expected_state) << c.type;
  }
  probe vehicle(OBJ_VEHICLE, Vector3(0, 30, 0));
  // With ATTR_SNAPGROUND set, a vehicle is snapped to the ground once and the flag is cleared, so
  // the next collide leaves it at 30.
  vehicle.ints[ATTR_SNAPGROUND] = 1;
  h->collide(&vehicle);
  EXPECT_FLOAT_EQ(vehicle.position.y, 10);
  EXPECT_EQ(vehicle.ints[ATTR_SNAPGROUND], 0);
  vehicle.position.y = 30;
  h->collide(&vehicle);
  EXPECT_FLOAT_EQ(vehicle.position.y, 30);

  // Colliding with itself changes nothing, and after kill, collide does nothing.
  h->collide(h);  // itself: nothing
  h->kill();
  probe npc(OBJ_NPC, Vector3(0, 30, 0));
  h->collide(&npc);
  EXPECT_FLOAT_EQ(npc.position.y, 30);
}

class Water : public SceneryTest {
 protected:
  obj_water* make(const std::string& extra) {
    put("heightmaps/lake.dat",
        "name Lake\nwater_name Blue\nwater_texture water.tga\nwater_texturescale 2\n"
        "water_size 40 30\nwater_level 5\nwater_damage 10\n" + extra);
    return keep<obj_water>(new_water("lake"));
  }
};

TEST_F(Water, DefaultWavesAndPhaseWrapping) {
  obj_water* w = make("water_slices 4 3\n");
  EXPECT_EQ(w->getType(), OBJ_WATER);
  EXPECT_STREQ(w->getString(ATTR_NAME), "Blue");
  EXPECT_FLOAT_EQ(w->getFloat(ATTR_WATER_LEVEL), 5);
  EXPECT_FLOAT_EQ(w->getFloat(ATTR_YAW), 0);
  // Without water_speed or water_wave, both default to 2.
  EXPECT_FLOAT_EQ(w->speed, 2.0f);
  EXPECT_FLOAT_EQ(w->wave, 2.0f);
  input_.now += 3000;
  w->update();
  // The phase is speed × dt: 2 × 3 = 6. The next 0.2 s takes it to 6.4, which wraps by 2π.
  EXPECT_FLOAT_EQ(w->phase, 6.0f);
  input_.now += 200;
  w->update();
  EXPECT_NEAR(w->phase, 6.4f - 6.2831855f, 1e-5);

  obj_water* fast = make("water_speed 4\nwater_wave 0.5\n");
  // The time scale halves dt, so 1000 ms counts as 0.5 s and the phase is 4 × 0.5 = 2.
  core_time_scale = 0.5f;
  input_.now += 1000;
  fast->update();
  EXPECT_FLOAT_EQ(fast->dt, 0.5f);
  EXPECT_FLOAT_EQ(fast->phase, 2.0f);
  EXPECT_FLOAT_EQ(fast->wave, 0.5f);
}

TEST_F(Water, StripsSpanTheGridAndTheLastStaysEmpty) {
  obj_water* w = make("water_slices 4 3\n");
  // Slices "4 3" over 40 × 30 give cells of 10, and each of the 4 strips has 2 vertices per row
  // over 3 rows.
  ASSERT_EQ(engine_.r.made.size(), 4u);
  const fake::mesh& strip = *engine_.r.made[1];
  EXPECT_EQ(strip.vertex_count, 6);
  EXPECT_TRUE(strip.uploaded);
  EXPECT_FLOAT_EQ(strip.data[4].x, 0);    // column 2: 2 * 10 - 20
  EXPECT_FLOAT_EQ(strip.data[4].z, 5);    // row 2: 2 * 10 - 15
  EXPECT_FLOAT_EQ(strip.data[4].y, 5);
  // u = column / slices × texturescale = 2/4 × 2 = 1, and y is the water level.
  EXPECT_FLOAT_EQ(strip.data[4].u, 1.0f);
  EXPECT_FLOAT_EQ(strip.data[5].x, -10);
  // The last strip is made but never uploaded, and the draw skips it.
  EXPECT_FALSE(engine_.r.made[3]->uploaded);

  input_.now += 500;
  w->update();
  calls().clear();
  w->draw();
  // "radii" carries material 10, the phase 2 × 0.5 = 1 and the wave 2.
  EXPECT_EQ(calls(), (Calls{"push", "begin 10", "radii 10 1 2 0 0", "draw 0", "draw 1", "draw 2",
                            "end 10", "pop"}));
  w->kill();
  EXPECT_EQ(fake::meshes_deleted(), 4);
  calls().clear();
  w->draw();
  EXPECT_TRUE(calls().empty());
}

TEST_F(Water, UnusableSlicesMakeNoMeshesButKeepTheLevel) {
  // Slices that are too many, negative or missing make no meshes, but the level is still read.
  // Only a missing description file throws.
  for (const char* slices : {"water_slices 5000 3\n", "water_slices -1 3\n", ""}) {
    engine_.r.made.clear();
    obj_water* w = make(slices);
    EXPECT_TRUE(engine_.r.made.empty()) << slices;
    EXPECT_FLOAT_EQ(w->level, 5);
  }
  EXPECT_THROW(new_water("dry"), obj_load_error);
}

TEST_F(Water, CollideHurtsSinksAndFloats) {
  obj_water* w = make("water_slices 2 2\n");
  input_.now += 100;
  w->update();  // dt 0.1: 1 damage per pass
  struct Case {
    int type;
    float y;
    int remote;
    float expected_y, expected_damage;
    int expected_state;
  } cases[] = {
      {OBJ_HOUSE, 4.9f, 0, 4.9f, 1, OBJ_ALIVE},
      {OBJ_VEHICLE, 5, 0, 5, 0, OBJ_ALIVE},
      {OBJ_FRAGMENT, 5, 0, 5, 0, OBJ_ALIVE},       // at the level: kept
      {OBJ_FRAGMENT, 4.99f, 0, 4.99f, 0, OBJ_DEAD},
      {OBJ_NETWORKPLAYER, 5, 0, 5, 1, OBJ_ALIVE},   // at the level counts
      {OBJ_NETWORKPLAYER, 2, 0, 5, 1, OBJ_ALIVE},   // lifted
      {OBJ_NETWORKPLAYER, 2, 1, 2, 0, OBJ_ALIVE},   // moved from outside: left alone
      {OBJ_SHIP, 2, 0, 5, 0, OBJ_ALIVE},
      {OBJ_SHIP, 9, 0, 5, 0, OBJ_ALIVE},
      {OBJ_KDX_CAR, 0, 0, 0, 0, OBJ_ALIVE},
      {OBJ_ROCKET2, 0, 0, 0, 0, OBJ_ALIVE},
  };
  for (const Case& c : cases) {
    probe p(c.type, Vector3(0, c.y, 0));
    p.ints[ATTR_REMOTE] = c.remote;
    w->collide(&p);
    EXPECT_FLOAT_EQ(p.position.y, c.expected_y) << c.type << " at " << c.y;
    EXPECT_FLOAT_EQ(p.damage_taken, c.expected_damage) << c.type << " at " << c.y;
    EXPECT_EQ(p.state, c.expected_state) << c.type << " at " << c.y;
  }
}

// Every type below the surface: whether the water hurts it, sinks it, lifts
// a hurt network player or floats a ship; its reach names exactly those.
TEST_F(Water, EachTypeBelowTheSurfaceMeetsItsRule) {
  enum rule { none, hurt, sink, lift, floats };
  const std::pair<int, rule> rows[] = {
      {OBJ_UNKNOWN, none},       {OBJ_ROOT, none},         {OBJ_MAP_MS3D, none},      {OBJ_NPC, hurt},
      {OBJ_ROCKET, sink},        {OBJ_VEHICLE, hurt},      {OBJ_SND_NOLOOP, none},    {OBJ_SND_LOOP, none},
      {OBJ_SND_NOLOOP3D, none},  {OBJ_SND_LOOP3D, none},   {OBJ_NETWORKPLAYER, lift}, {OBJ_HEIGHTMAP, none},
      {OBJ_SKYBOX, none},        {OBJ_WPN_WORLD, none},    {OBJ_WPN_VIEW, none},      {OBJ_BULLET, sink},
      {OBJ_BRICK, hurt},         {OBJ_FRAGMENT, sink},     {OBJ_KILLINGSPHERE, none}, {OBJ_TIMEDBOMB, none},
      {OBJ_HEADQUARTER, hurt},   {OBJ_GATE, hurt},         {OBJ_PLANE, hurt},         {OBJ_HOUSE, hurt},
      {OBJ_STATUE, none},        {OBJ_WATER, none},        {OBJ_RPG_UNIT, none},      {OBJ_RPG_BUILDING, none},
      {OBJ_ARROW, none},         {OBJ_DECOR, none},        {OBJ_SKYBOX2, none},       {OBJ_STATIC, none},
      {OBJ_SHIP, floats},        {OBJ_ROCKET2, none},      {OBJ_KDX_MARK, none},      {OBJ_KDX_CAR, none},
      {OBJ_KDX_RACEORDER, none}, {OBJ_KDX_AI, none},
  };
  // The table must name every type once, in type order; the size check and the per-row ASSERT_EQ
  // keep it from drifting when types are added.
  ASSERT_EQ(std::size(rows), static_cast<size_t>(OBJ_TYPE_COUNT));
  obj_water* w = make("water_slices 2 2\n");
  input_.now += 100;
  w->update();  // dt 0.1: 1 damage per pass
  // Water reaches no type through nearby, and its anywhere bitmask has a bit for exactly the types
  // that have a rule.
  const collide_reach reach = w->reach();
  EXPECT_EQ(reach.nearby, 0u);
  for (int i = 0; i < OBJ_TYPE_COUNT; ++i) {
    const auto [type, r] = rows[i];
    ASSERT_EQ(type, i);
    // At y 2 every probe is below the level of 5.
    probe p(type, Vector3(0, 2, 0));
    p.ints[ATTR_REMOTE] = 0;
    w->collide(&p);
    EXPECT_FLOAT_EQ(p.damage_taken, r == hurt || r == lift ? 1 : 0) << type;
    EXPECT_EQ(p.state, r == sink ? OBJ_DEAD : OBJ_ALIVE) << type;
    EXPECT_FLOAT_EQ(p.position.y, r == lift || r == floats ? 5 : 2) << type;
    EXPECT_EQ((reach.anywhere & obj_type_bit(type)) != 0, r != none) << type;
  }
}

}  // namespace
