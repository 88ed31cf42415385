/*
 * Tests the scenery props that the factory functions build: a level mesh from a map model, planes,
 * houses, statues, decor and static props. Each test writes generated models into the temporary
 * tree, builds the object, clears the recorded calls and then checks what draw records, what the
 * attributes report and how update responds as the test moves the fixture's clock on. Visibility
 * is judged from a camera at z = -10 looking down +z, so props placed well behind it draw nothing.
 * Built objects go through keep, which frees them at the end of the test.
 */
#include "core/tests/scenery_fixture.h"
#include "core/world/obj_level.h"
#include "core/world/obj_props.h"
#include "core/world/scenery_factories.h"
#include "core/world/obj_kit.h"

namespace {

using namespace scenery_test;
using Calls = std::vector<std::string>;

class Props : public SceneryTest {
 protected:
  // The base SetUp has already saved the camera, so these changes are undone by its TearDown.
  void SetUp() override {
    SceneryTest::SetUp();
    // Looking down +z from behind the origin.
    core_camera.position = Vector3(0, 0, -10);
    core_camera.direction = Vector3(0, 0, 1);
  }
  // Writes the model under a name of this test's own (the model table lives
  // for the whole run) and returns the name.
  std::string model(const std::string& base, const modelgen::Ms3dModel& m) {
    // The model table is set up once for the whole run, so each test's name goes into the model
    // name to keep its models apart, for example "models\box_PlaneDrawsTurnedWhenInFront.ms3d".
    const std::string name = "models\\" + base + "_" +
                             ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".ms3d";
    std::string file = name;
    // The name the loaders get keeps its backslash; only the file written to disk uses the slash
    // form.
    file.replace(file.find('\\'), 1, "/");
    put(file, modelgen::write_ms3d(m));
    return name;
  }
  static bool has(const std::string& call) {
    for (const std::string& c : calls())
      if (c == call) return true;
    return false;
  }
};

// Three groups of 10, 20 and 5 triangles over one vertex strip; the last has
// no material.
modelgen::Ms3dModel three_mesh_level() {
  // Triangle i joins vertices i, i+1 and i+2, so the highest index used is 36 of the 40 vertices.
  modelgen::Ms3dModel m;
  for (int i = 0; i < 40; ++i) m.vertices.push_back({float(i), float(i % 3), float(-i)});
  for (int i = 0; i < 35; ++i) {
    modelgen::Ms3dTriangle t;
    t.v[0] = uint16_t(i), t.v[1] = uint16_t(i + 1), t.v[2] = uint16_t(i + 2);
    // Each triangle's second corner gets u = 0.5, which the buffer check below reads back.
    t.s[1] = 0.5f;
    m.triangles.push_back(t);
  }
  m.groups.resize(3);
  // Triangles 0-9 go to group 0, 10-29 to group 1 and 30-34 to group 2.
  for (int i = 0; i < 35; ++i) m.groups[i < 10 ? 0 : i < 30 ? 1 : 2].triangles.push_back(uint16_t(i));
  m.materials.resize(2);
  m.materials[0].texture = "rock.tga";
  m.materials[1].texture = "road.tga";
  // Group 2 is given no material index.
  m.groups[0].material = 0;
  m.groups[1].material = 1;
  return m;
}

TEST_F(Props, LevelMeshGetsOneBufferPerModelMesh) {
  put("maps/track.ms3d", modelgen::write_ms3d(three_mesh_level()));
  engine_.r.made.clear();
  obj_map_ms3d* level = keep<obj_map_ms3d>(new_map_ms3d("track"));
  EXPECT_EQ(level->getType(), OBJ_MAP_MS3D);
  EXPECT_NE(level->colModel, nullptr);
  ASSERT_EQ(level->buffers.size(), 3u);
  std::vector<int> counts;
  for (size_t i = 0; i < 3; ++i) {
    const fake::mesh& b = *static_cast<fake::mesh*>(level->buffers[i]);
    counts.push_back(b.vertex_count);
    EXPECT_EQ(b.mesh_type, 1);
    EXPECT_TRUE(b.uploaded);
  }
  // Three vertices per triangle with none shared: 10, 20 and 5 triangles give 30, 60 and 15.
  EXPECT_EQ(counts, (std::vector<int>{30, 60, 15}));
  // Triangle 10 is the second buffer's first: corners are vertices 10, 11, 12.
  const fake::mesh& second = *static_cast<fake::mesh*>(level->buffers[1]);
  // data[1] is the second corner of triangle 10, which is vertex 11: x = 11, z = -11, u = 0.5.
  EXPECT_FLOAT_EQ(second.data[1].x, 11);
  EXPECT_FLOAT_EQ(second.data[1].z, -11);
  EXPECT_FLOAT_EQ(second.data[1].u, 0.5f);
  EXPECT_FLOAT_EQ(second.data[2].y, 0);  // 12 % 3

  const int rock = level->model->materials[0].materialId;
  const int road = level->model->materials[1].materialId;
  const int b0 = static_cast<fake::mesh*>(level->buffers[0])->number;
  calls().clear();
  level->draw();
  // Buffers are numbered consecutively from b0. The two with materials are wrapped in begin and
  // end of their material id, and the material-less third is drawn bare.
  EXPECT_EQ(calls(), (Calls{"push", "translate 0 0 0", "begin " + std::to_string(rock),
                            "draw " + std::to_string(b0), "end " + std::to_string(rock),
                            "begin " + std::to_string(road), "draw " + std::to_string(b0 + 1),
                            "end " + std::to_string(road), "draw " + std::to_string(b0 + 2), "pop"}));
  // Killing frees the model, the collision model and the buffers, so a later draw records nothing.
  level->kill();
  EXPECT_EQ(level->model, nullptr);
  EXPECT_EQ(level->colModel, nullptr);
  EXPECT_EQ(level->buffers.size(), 0u);
  calls().clear();
  level->draw();
  EXPECT_TRUE(calls().empty());
}

TEST_F(Props, MissingModelsFailConstructionButAPlaneIsMadeWithout) {
  EXPECT_THROW(new_map_ms3d("none"), obj_load_error);
  EXPECT_THROW(new_house("models\\none.ms3d", "", 10, 0, Vector3()), obj_load_error);
  EXPECT_THROW(new_statue("models\\none.ms3d", 0, 10, Vector3()), obj_load_error);
  EXPECT_THROW(new_decor("models\\none.ms3d", 0, Vector3()), obj_load_error);
  EXPECT_THROW(new_static("models\\none.ms3d", 0, Vector3()), obj_load_error);
  // Unlike the other factories, a plane with a missing model is still built, with radius 0, and it
  // draws nothing.
  obj_plane* plane = keep<obj_plane>(new_plane("models\\none.ms3d", 30, Vector3(0, 0, 5)));
  EXPECT_EQ(plane->getType(), OBJ_PLANE);
  EXPECT_FLOAT_EQ(plane->getFloat(ATTR_RADIUS), 0);
  EXPECT_FLOAT_EQ(plane->getFloat(ATTR_YAW), 30);
  calls().clear();
  plane->draw();
  EXPECT_TRUE(calls().empty());
}

TEST_F(Props, PlaneDrawsTurnedWhenInFront) {
  const std::string box = model("box", modelgen::box_model());
  obj_plane* plane = keep<obj_plane>(new_plane(box.c_str(), 30, Vector3(1, 2, 3)));
  EXPECT_GT(plane->getFloat(ATTR_RADIUS), 0);
  plane->setFloat(ATTR_YAW, 90);
  plane->setFloat(ATTR_HEALTH, 5);
  EXPECT_FLOAT_EQ(plane->getFloat(ATTR_YAW), 90);
  calls().clear();
  plane->draw();
  ASSERT_GE(calls().size(), 4u);
  // Draw opens with push, the translation to the position, and then the yaw as a rotation about y.
  EXPECT_EQ(std::vector<std::string>(calls().begin(), calls().begin() + 3),
            (Calls{"push", "translate 1 2 3", "rotate 90 0 1 0"}));
  EXPECT_EQ(calls().back(), "pop");

  // At z = -30 the plane is 20 behind a camera at -10 that looks toward +z.
  plane->position = Vector3(0, 0, -30);  // behind the camera
  calls().clear();
  plane->draw();
  EXPECT_TRUE(calls().empty());
  plane->kill();
  EXPECT_EQ(plane->state, OBJ_DEAD);
  EXPECT_FLOAT_EQ(plane->getFloat(ATTR_RADIUS), 0);
}

TEST_F(Props, HouseCollapsesAfterItsHealthAndIsRemovedAfterTheAnimation) {
  // 40 frames put the last animation frame at 39.
  const std::string building = model("house", modelgen::jointed_model());  // 40 frames at 20 fps
  const std::string sign = model("sign", modelgen::prop_model());
  obj_house* house = keep<obj_house>(new_house(building.c_str(), sign.c_str(), 100, 45, Vector3(0, 0, 5)));
  EXPECT_EQ(house->getType(), OBJ_HOUSE);
  EXPECT_EQ(house->animLast, 39);
  EXPECT_NE(house->extra, nullptr);
  EXPECT_NE(house->colModel, nullptr);
  EXPECT_FLOAT_EQ(house->getFloat(ATTR_HEALTH_MAX), 100);
  // A house keeps the yaw it was built with and ignores this set.
  house->setFloat(ATTR_YAW, 10);
  EXPECT_FLOAT_EQ(house->getFloat(ATTR_YAW), 45);

  input_.now += 500;
  house->update();  // intact: no animation
  EXPECT_EQ(house->currentFrame, 0);
  // Health 100: 60 leaves it alive, then 50 more brings it to -10, so it starts dying and drops
  // its extra model.
  house->damage(60);
  EXPECT_EQ(house->state, OBJ_ALIVE);
  house->damage(50);
  EXPECT_EQ(house->state, OBJ_DYING);
  EXPECT_FLOAT_EQ(house->getFloat(ATTR_HEALTH), -10);
  EXPECT_EQ(house->extra, nullptr);

  // 1000 ms at 20 fps advances 20 frames.
  input_.now += 1000;
  house->update();
  EXPECT_EQ(house->currentFrame, 20);
  input_.now += 900;
  house->damage(1);  // a hit restarts the clock
  input_.now += 100;
  house->update();
  // The hit at 900 ms restarted the clock, so 100 ms later is 2 frames on from 20 rather than 20
  // frames on.
  EXPECT_EQ(house->currentFrame, 22);
  EXPECT_EQ(house->state, OBJ_DYING);
  input_.now += 1000;
  // 1000 ms more runs past frame 39, ending the collapse: the house is dead, its models are freed
  // and its radius is 0.
  house->update();
  EXPECT_EQ(house->state, OBJ_DEAD);
  EXPECT_EQ(house->model, nullptr);
  EXPECT_EQ(house->colModel, nullptr);
  EXPECT_FLOAT_EQ(house->getFloat(ATTR_RADIUS), 0);
  house->damage(5);
  EXPECT_EQ(house->state, OBJ_DEAD);
  calls().clear();
  house->draw();
  EXPECT_TRUE(calls().empty());
}

TEST_F(Props, StatueLoopsOverItsFramesAndDiesOfDamage) {
  const std::string figure = model("figure", modelgen::jointed_model());
  obj_statue* statue = keep<obj_statue>(new_statue(figure.c_str(), 15, 20, Vector3(0, 1, 5)));
  EXPECT_EQ(statue->getType(), OBJ_STATUE);
  EXPECT_EQ(statue->getInt(ATTR_ANIM_FIRST), 0);
  EXPECT_EQ(statue->getInt(ATTR_ANIM_LAST), 39);
  // 1900 ms at 20 fps is frame 38, blending toward 39.
  input_.now += 1900;
  statue->update();
  EXPECT_EQ(statue->currentFrame, 38);
  EXPECT_EQ(statue->nextFrame, 39);
  // At 1950 ms the loop has reached its end and starts over between frames 0 and 1.
  input_.now += 50;
  statue->update();
  EXPECT_EQ(statue->currentFrame, 0);
  EXPECT_EQ(statue->nextFrame, 1);

  statue->setInt(ATTR_ANIM_LAST, 5);
  statue->setInt(ATTR_ANIM_FIRST, 2);
  EXPECT_EQ(statue->getInt(ATTR_ANIM_LAST), 5);
  EXPECT_EQ(statue->getInt(ATTR_ANIM_FIRST), 2);
  // Unlike a house, a statue takes a new yaw.
  statue->setFloat(ATTR_YAW, 90);
  EXPECT_FLOAT_EQ(statue->getFloat(ATTR_YAW), 90);
  calls().clear();
  statue->draw();
  ASSERT_GE(calls().size(), 3u);
  EXPECT_EQ(std::vector<std::string>(calls().begin(), calls().begin() + 3),
            (Calls{"push", "translate 0 1 5", "rotate 90 0 1 0"}));

  // Damage of 15 leaves 5, and 5 more kills it and frees its collision model.
  statue->damage(15);
  EXPECT_FLOAT_EQ(statue->getFloat(ATTR_HEALTH), 5);
  statue->damage(5);
  EXPECT_EQ(statue->state, OBJ_DEAD);
  EXPECT_EQ(statue->colModel, nullptr);
  // Further damage to a dead statue leaves it dead.
  statue->damage(5);
  input_.now += 100;
  statue->update();  // no model left: the frames stay
  EXPECT_EQ(statue->state, OBJ_DEAD);
}

TEST_F(Props, DecorIsAlphaTestedStaticIsOpaqueAndBothSkipWhatIsBehind) {
  const std::string sign = model("sign", modelgen::prop_model());
  obj_decor* decor = keep<obj_decor>(new_decor(sign.c_str(), 0, Vector3(0, 0, 5)));
  // At z = -50 the wall is behind the camera.
  obj_static* wall = keep<obj_static>(new_static(sign.c_str(), 180, Vector3(0, 0, -50)));
  EXPECT_EQ(decor->getType(), OBJ_DECOR);
  EXPECT_EQ(wall->getType(), OBJ_STATIC);
  // Decor reports itself as transparent and as not hit.
  EXPECT_EQ(decor->getInt(ATTR_TRANSPARENT), 1);
  EXPECT_EQ(decor->getInt(ATTR_HIT), 0);
  EXPECT_EQ(wall->getInt(ATTR_TRANSPARENT), 0);
  EXPECT_NE(wall->model, nullptr);
  EXPECT_FLOAT_EQ(wall->getFloat(ATTR_YAW), 180);
  wall->setFloat(ATTR_YAW, 20);
  EXPECT_FLOAT_EQ(wall->getFloat(ATTR_YAW), 20);
  EXPECT_GT(wall->model->bound_radius, 0);
  // The static prop's radius is its model's bound radius.
  EXPECT_FLOAT_EQ(wall->getFloat(ATTR_RADIUS), wall->model->bound_radius);

  calls().clear();
  wall->draw();  // behind the camera
  EXPECT_TRUE(calls().empty());
  decor->draw();
  EXPECT_TRUE(has("translate 0 0 5"));

  // Even after 5000 ms, decor does not animate.
  input_.now += 5000;
  decor->update();  // the pose between frames 0 and 1 stays
  EXPECT_EQ(decor->currentFrame, 0);
  EXPECT_EQ(decor->nextFrame, 1);
  decor->kill();
  EXPECT_EQ(decor->state, OBJ_DEAD);
  EXPECT_EQ(decor->colModel, nullptr);
  EXPECT_FLOAT_EQ(decor->getFloat(ATTR_RADIUS), 0);
}

}  // namespace
