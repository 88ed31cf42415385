// The object kit every world object is built with: the data-file reader and
// its policies for a missing file, field tables that read a file and answer
// the attribute slots, the posed-model draw and the triangle walker.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <fstream>
#include <limits>
#include <new>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "core/core_files.h"
#include "core/core_globals.h"
#include "core/core_packs.h"
#include "core/world/coll_placement.h"
#include "core/world/model_triangles.h"
#include "core/world/obj_data_file.h"
#include "core/world/obj_fields.h"
#include "core/world/obj_kit.h"
#include "core/world/obj_pose.h"
#include "core/world/obj_world.h"
#include "engine/tests/support/fake_engine.h"
#include "modellib/modellib.h"
#include "support/object_fixture.h"
#include "tools/modelgen/modelgen.h"

namespace {

using object_test::messages;
using object_test::said;

// An object with one value of every kind a row can hold.
class gadget : public obj_world {
 public:
  gadget() : obj_world(Vector3()) {}
  int getType() override { return OBJ_BRICK; }

  char name[255] = {};
  float speed = 1;
  float width = 0, depth = 0;
  float mass = 5;
  int count = 0;
  uint8_t flag = 0;
  Vector3 head;
  float levels[kObjLevels] = {};
  int lines_seen = 0;
};

const obj_fields<gadget> kGadget(
    {
        {.key = "name", .attr = ATTR_NAME, .value = &gadget::name, .settable = true},
        {.key = "speed", .attr = ATTR_SPEED, .value = &gadget::speed, .settable = true},
        {.key = "size", .value = &gadget::width},
        {.key = "size", .value = &gadget::depth, .arg = 1},
        {.key = "mass", .attr = ATTR_MASS, .value = &gadget::mass, .range = {0.5f, 100}},
        {.key = "count", .attr = ATTR_AMMO, .value = &gadget::count, .settable = true},
        {.key = "flag", .attr = ATTR_FLY, .value = &gadget::flag, .settable = true},
        {.key = "head", .attr = ATTR_HEAD_HEIGHT, .value = obj_height<gadget>{&gadget::head}},
        {.key = "levels", .value = obj_per_level<gadget>{&gadget::levels}},
        {.key = "speed", .value = obj_reader<gadget>{[](gadget& g, const char*, const parsed_line&) { ++g.lines_seen; }}},
        {.attr = ATTR_RADIUS, .value = obj_computed<gadget>{[](gadget& g) { return g.width * 2; }}},
    },
    obj_setters::finite);

class ObjectKit : public ::testing::Test {
 protected:
  void SetUp() override {
    tree_.enter(std::string("mox_kit_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories("base");
    std::filesystem::create_directories("gadgets");
    core_output = object_test::keep_message;
    core_init_packs();
    messages().clear();
  }
  void TearDown() override {
    core_done_packs();
    tree_.leave();
  }
  static void put(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

  object_test::temp_tree tree_;
};

TEST_F(ObjectKit, AMissingOrEmptyFileGoesByTheClassPolicy) {
  put("gadgets/empty.dat", "");
  put("gadgets/one.dat", "name One\n");
  std::filesystem::create_directories("gadgets/folder.dat");
  std::filesystem::create_symlink("gone.dat", "gadgets/dangling.dat");
  const std::string long_name(300, 'x');
  struct {
    const char* name;
    obj_missing missing;
    bool read;
    const char* said;  // null: nothing
  } cases[] = {
      {"one", obj_missing::fail, true, nullptr},
      {"none", obj_missing::quiet, false, nullptr},
      {"empty", obj_missing::quiet, false, nullptr},
      {"none", obj_missing::warn, false, "^3Warning! gadget file gadgets\\none.dat not found or empty."},
      {"empty", obj_missing::warn, false, "^3Warning! gadget file gadgets\\empty.dat not found or empty."},
      {"none", obj_missing::fail, false, "^1Error! gadget file gadgets\\none.dat not found or empty."},
      {"empty", obj_missing::fail, false, "^1Error! gadget file gadgets\\empty.dat not found or empty."},
      {"folder", obj_missing::warn, false,
       "^3Warning! gadget file gadgets\\folder.dat cannot be read: it is a folder, not a file."},
      {"dangling", obj_missing::fail, false,
       "^1Error! gadget file gadgets\\dangling.dat cannot be read: it is a link to a file that is not there."},
      {long_name.c_str(), obj_missing::quiet, false, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.said ? c.said : c.name);
    messages().clear();
    gadget g;
    if (c.missing == obj_missing::fail && !c.read) {
      EXPECT_THROW(kGadget.read(g, "gadgets", c.name, ".dat", "gadget file", c.missing), obj_load_error);
    } else {
      EXPECT_EQ(kGadget.read(g, "gadgets", c.name, ".dat", "gadget file", c.missing), c.read);
    }
    if (c.said)
      EXPECT_TRUE(said(c.said));
    else
      EXPECT_TRUE(messages().empty()) << messages().front();
  }
}

TEST_F(ObjectKit, OneRowReadsTheKeyAndAnswersTheAttribute) {
  put("gadgets/g.dat",
      "NAME Widget\nspeed 4\nsize 3 7\ncount 12\nflag 300\nhead 1.5\nlevels 1 2 3\nunknown 9\nSpeed 6\n");
  gadget g;
  ASSERT_TRUE(kGadget.read(g, "gadgets", "g", ".dat", "gadget file", obj_missing::fail));
  EXPECT_STREQ(g.name, "Widget");
  EXPECT_EQ(g.speed, 6);       // a later line overwrites, any case
  EXPECT_EQ(g.lines_seen, 2);  // every row of a key runs
  EXPECT_EQ(g.width, 3);
  EXPECT_EQ(g.depth, 7);
  EXPECT_EQ(g.flag, 44);  // a byte keeps the low 8 bits
  EXPECT_EQ(g.head.y, 1.5f);
  EXPECT_EQ(g.levels[2], 3);
  EXPECT_TRUE(messages().empty());

  EXPECT_STREQ(kGadget.get_string(g, ATTR_NAME), "Widget");
  EXPECT_EQ(kGadget.get_float(g, ATTR_SPEED), 6);
  EXPECT_EQ(kGadget.get_float(g, ATTR_HEAD_HEIGHT), 1.5f);
  EXPECT_EQ(kGadget.get_float(g, ATTR_RADIUS), 6);  // worked out when asked
  EXPECT_EQ(kGadget.get_int(g, ATTR_AMMO), 12);
  EXPECT_EQ(kGadget.get_int(g, ATTR_FLY), 44);
  // Ids no row answers, and the rows without an id.
  for (int id : {int{ATTR_HEALTH}, int{ATTR_TEAM}, kNoAttr}) {
    EXPECT_EQ(kGadget.get_float(g, id), 0.0f);
    EXPECT_EQ(kGadget.get_int(g, id), 0);
    EXPECT_EQ(kGadget.get_string(g, id), nullptr);
  }
}

TEST_F(ObjectKit, SettersTakeOnlyWhatTheirRowsAllow) {
  gadget g;
  kGadget.set_float(g, ATTR_SPEED, 9);
  EXPECT_EQ(g.speed, 9);
  kGadget.set_float(g, ATTR_MASS, 50);  // answered, not settable
  kGadget.set_float(g, ATTR_RADIUS, 50);
  EXPECT_EQ(g.mass, 5);
  // A finite table refuses numbers that are not finite, with a warning.
  for (float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
    messages().clear();
    kGadget.set_float(g, ATTR_SPEED, bad);
    EXPECT_EQ(g.speed, 9);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_NE(messages()[0].find("OBJ_BRICK"), std::string::npos);
    EXPECT_NE(messages()[0].find("attribute 0x4001"), std::string::npos);
  }
  // Integers wider than an int are held within its range.
  kGadget.set_int(g, ATTR_AMMO, static_cast<intptr_t>(1) << 40);
  EXPECT_EQ(g.count, INT32_MAX);
  kGadget.set_int(g, ATTR_FLY, 0x1FF);
  EXPECT_EQ(g.flag, 0xFF);
  kGadget.set_string(g, ATTR_NAME, "Other");
  EXPECT_STREQ(g.name, "Other");
  kGadget.set_string(g, ATTR_NAME, nullptr);
  EXPECT_STREQ(g.name, "");
}

TEST_F(ObjectKit, NumbersOutsideTheirRowsAreRefusedAndTheValueKept) {
  put("gadgets/bad.dat", "speed nan\nmass 0.1\nmass 7x\nsize inf 2\n");
  gadget g;
  kGadget.read(g, "gadgets", "bad", ".dat", "gadget file", obj_missing::fail);
  EXPECT_EQ(g.speed, 1);
  EXPECT_EQ(g.mass, 5);
  EXPECT_EQ(g.width, 0);
  EXPECT_EQ(g.depth, 2);
  // Without bounds: not a finite number; with them: not one within them.
  EXPECT_TRUE(said("^3WARNING^4 gadgets\\bad.dat: speed nan refused, not a finite number"));
  EXPECT_TRUE(said("^3Warning! gadgets\\bad.dat: mass \"0.1\" is not a number from 0.5 to 100; 5 is used."));
  EXPECT_TRUE(said("^3Warning! gadgets\\bad.dat: mass \"7x\" is not a number from 0.5 to 100; 5 is used."));
  EXPECT_TRUE(said("^3WARNING^4 gadgets\\bad.dat: size inf refused, not a finite number"));
}

TEST_F(ObjectKit, APoseDrawsAndPlacesWithTheSameTurns) {
  fake::engine engine;
  mox23_engine* saved = core_engine;
  core_engine = &engine.record;
  const obj_pose pose = obj_pose(Vector3(1, 2, 3)).yaw(30).turn(-10, 1, 0, 0);
  fake::calls().clear();
  pose.draw();
  EXPECT_EQ(fake::calls(),
            (std::vector<std::string>{"push", "translate 1 2 3", "rotate 30 0 1 0", "rotate -10 1 0 0", "pop"}));

  float from_pose[16], from_calls[16];
  pose.world_matrix(from_pose);
  coll_placement placement;
  placement.translate(1, 2, 3);
  placement.rotate(30, 0, 1, 0);
  placement.rotate(-10, 1, 0, 0);
  placement.world_matrix(from_calls);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(from_pose[i], from_calls[i]) << i;

  core_engine = nullptr;  // no engine: nothing drawn
  fake::calls().clear();
  pose.draw();
  EXPECT_TRUE(fake::calls().empty());
  core_engine = saved;
}

TEST_F(ObjectKit, TheWalkerVisitsEveryTriangleMeshByMesh) {
  modellib_init(256);
  object_test::write_model("models/kit_robot.ms3d", modelgen::jointed_model());
  const Model* model = obj_find_model("models\\kit_robot.ms3d");
  ASSERT_NE(model, nullptr);
  std::vector<Vector3> corners;
  model_each_triangle(*model, model_pose::rest, [&](Vector3 a, Vector3 b, Vector3 c) {
    corners.insert(corners.end(), {a, b, c});
  });
  int expected = 0;
  for (int m = 0; m < model->numMeshes; ++m) expected += model->meshes[m].numTriangles;
  ASSERT_EQ(corners.size(), 3u * expected);
  // The last corner is the third vertex of the last mesh's last triangle.
  const ModelMesh& last = model->meshes[model->numMeshes - 1];
  const ModelTriangle& t = model->triangles[last.triangleIndices[last.numTriangles - 1]];
  const float* p = model->vertices[t.vertexIndices[2]].position;
  EXPECT_EQ(corners.back().x, p[0]);
  EXPECT_EQ(corners.back().y, p[1]);
  EXPECT_EQ(corners.back().z, p[2]);
}

// A model no file provides is looked for (on disk and in every pack) once:
// the objects placed after it find it failed at once. So is a file that is
// no model.
TEST_F(ObjectKit, AModelThatCannotBeMadeIsLookedForOnce) {
  modellib_init(256);  // once per process: later calls keep the table
  static std::vector<std::string> looked_for;
  looked_for.clear();
  core_setlastfilescreen([](const char* name) { looked_for.push_back(name); });
  std::filesystem::create_directories("models");
  put("models/text.ms3d", "not a model");
  for (int i = 0; i < 100; ++i) {
    EXPECT_EQ(obj_find_model("models\\missing.ms3d"), nullptr);
    EXPECT_EQ(obj_find_model(i % 2 ? "models\\text.ms3d" : "MODELS\\TEXT.MS3D"), nullptr);
  }
  core_setlastfilescreen(nullptr);
  EXPECT_EQ(looked_for, (std::vector<std::string>{"models\\missing.ms3d", "MODELS\\TEXT.MS3D"}));
}

// Only an object that cannot be built (its data missing, memory short) is
// given up for the fallback; any other exception is a fault and goes on.
TEST(ObjectBuilding, GivesUpOnlyForMissingDataOrMemory) {
  const struct {
    const char* what;
    std::exception_ptr thrown;
    bool given_up;
  } cases[] = {
      {"nothing", nullptr, false},
      {"missing data", std::make_exception_ptr(obj_load_error("no model")), true},
      {"no memory", std::make_exception_ptr(std::bad_alloc()), true},
      {"a fault", std::make_exception_ptr(std::logic_error("bug")), false},
      {"another runtime error", std::make_exception_ptr(std::runtime_error("bug")), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    int fallbacks = 0;
    auto build = [&] {
      if (c.thrown) std::rethrow_exception(c.thrown);
      return 7;
    };
    auto fallback = [&] {
      ++fallbacks;
      return -1;
    };
    std::exception_ptr passed;
    try {
      EXPECT_EQ(obj_build_or(build, fallback), c.given_up ? -1 : 7);
    } catch (...) {
      passed = std::current_exception();
    }
    EXPECT_EQ(passed, c.given_up ? nullptr : c.thrown);
    EXPECT_EQ(fallbacks, c.given_up ? 1 : 0);
  }
}

TEST(KeyFrames, AStepMovesWholeFramesAndKeepsTheRest) {
  struct {
    int frame;
    float fraction, by;
    int want_frame;
    float want_fraction;
  } cases[] = {
      {0, 0, 0.25f, 0, 0.25f},
      {2, 0.5f, 1.75f, 4, 0.25f},
      {5, 0.5f, -1.25f, 4, 0.25f},  // a gate closing plays backwards
      {0, 0, std::numeric_limits<float>::infinity(), 0, 0},  // a broken frame rate
      {0, 0, std::numeric_limits<float>::quiet_NaN(), 0, 0},
      {0, 0, 3e9f, 0, 0},  // a clock jump: no whole number holds it
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.by);
    int frame = c.frame, next_frame = -7;
    float fraction = c.fraction;
    obj_advance_frames(frame, next_frame, fraction, c.by);
    EXPECT_EQ(frame, c.want_frame);
    EXPECT_EQ(next_frame, c.want_frame + 1);
    EXPECT_FLOAT_EQ(fraction, c.want_fraction);
  }
  // A loop starts again at its first frame once the next one is past its
  // last, or the frame before its first.
  for (auto [frame, want] : {std::pair{3, 3}, {4, 2}, {1, 2}}) {
    int next_frame = frame + 1;
    obj_loop_frames(frame, next_frame, 2, 4);
    EXPECT_EQ(frame, want);
    EXPECT_EQ(next_frame, want + 1);
  }
}

}  // namespace
