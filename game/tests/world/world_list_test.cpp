// The world list, the spawner and the commands that build the world.
#include <gtest/gtest.h>

#include <algorithm>
#include <exception>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/commands/media_commands.h"
#include "game/console/console_run.h"
#include "game/race/race.h"
#include "game/settings/settings.h"
#include "game/tests/support/test_tree.h"
#include "game/tests/support/world_fakes.h"
#include "game/world/spawner.h"
#include "game/world/world_list.h"

namespace {

using namespace world_fakes;

class World : public GameTree {
 protected:
  void SetUp() override {
    GameTree::SetUp();
    install();
  }
  void TearDown() override {
    uninstall();
    GameTree::TearDown();
  }
  static bool logged(const std::string& text) {
    for (int i = LOG_LINES - 8; i < LOG_LINES; i++)
      if (text == con_log_line(i)) return true;
    return false;
  }
  // The last two lines of the log.
  static std::vector<std::string> last_two() { return {con_log_line(LOG_LINES - 2), con_log_line(LOG_LINES - 1)}; }
  // Whether the lines stand one after the other among the last eight.
  static bool logged_in_a_row(const std::vector<std::string>& lines) {
    for (int first = LOG_LINES - 8; first + static_cast<int>(lines.size()) <= LOG_LINES; first++) {
      bool all = true;
      for (size_t i = 0; i < lines.size() && all; i++) all = lines[i] == con_log_line(first + static_cast<int>(i));
      if (all) return true;
    }
    return false;
  }
};

TEST_F(World, DeadObjectsInARowGoInOnePass) {
  fake* alive = nullptr;
  for (int i = 0; i < 3; i++) add(OBJ_DECOR, "dead")->state = OBJ_DEAD;
  alive = add(OBJ_DECOR, "alive");
  add(OBJ_DECOR, "dead at the tail")->state = OBJ_DEAD;
  world_remove_dead();
  EXPECT_EQ(deleted, 4);
  EXPECT_EQ(world_root->next, alive);
  EXPECT_EQ(alive->next, nullptr);
}

// The game appends at the tail whatever went before: an object that linked
// one of its own behind itself, the last one appended deleted, the world
// unloaded, the root made anew.
TEST_F(World, AppendsGoToTheTailWhateverWentBefore) {
  auto names = [] {
    std::string all;
    for (obj_world* o = world_root; o; o = o->next) all += static_cast<fake*>(o)->name + " ";
    return all;
  };
  fake* a = add(OBJ_DECOR, "a");
  a->append(new fake(OBJ_DECOR, Vector3(), "a's own"));
  fake* b = add(OBJ_DECOR, "b");
  EXPECT_EQ(names(), "root a a's own b ");
  b->state = OBJ_DEAD;
  world_remove_dead();
  add(OBJ_DECOR, "c");
  EXPECT_EQ(names(), "root a a's own c ");
  world_unload();
  add(OBJ_DECOR, "d");
  EXPECT_EQ(names(), "root d ");
  uninstall();
  install();
  add(OBJ_DECOR, "e");
  EXPECT_EQ(names(), "root e ");
}

TEST_F(World, EveryObjectCollidesWithEveryObject) {
  add(OBJ_DECOR, "a");
  add(OBJ_DECOR, "b");
  world_collide_all();
  EXPECT_EQ(calls.size(), 9u);
  EXPECT_EQ(std::count_if(calls.begin(), calls.end(),
                          [](const std::string& c) { return c.ends_with("itself"); }),
            3);
}

TEST_F(World, FindKillCommandAndUnload) {
  fake* first = add(OBJ_KDX_RACEORDER, "cp1");
  add(OBJ_DECOR, "tree");
  fake* second = add(OBJ_KDX_RACEORDER, "cp2");
  fake* other_team = add(OBJ_KDX_RACEORDER, "cp3");
  other_team->team = 2;
  EXPECT_EQ(world_find_type(OBJ_KDX_RACEORDER, world_root, 0), first);
  EXPECT_EQ(world_find_type(OBJ_KDX_RACEORDER, first->next, 0), second);
  EXPECT_EQ(world_find_type(OBJ_KDX_RACEORDER, world_root, 2), other_team);

  world_command_type(OBJ_DECOR, CMD_PAUSE);
  EXPECT_EQ(calls, std::vector<std::string>{"tree command 24"});

  world_kill_type(OBJ_KDX_RACEORDER);
  EXPECT_EQ(count(), 2);
  EXPECT_EQ(world_find_type(OBJ_KDX_RACEORDER, world_root, 0), nullptr);

  // Leaving the race takes its world, and everything of the race that
  // points into it, in one step; the root stays for the next race.
  current_race.race_loaded = current_race.race_stopped = 1;
  current_race.player_car = add(OBJ_KDX_CAR, "car");
  current_race.finishers.push_back({current_race.player_car, 12.5f});
  obj_world* root = world_root;
  race_leave();
  EXPECT_EQ(world_root, root);
  EXPECT_EQ(world_root->next, nullptr);
  EXPECT_EQ(deleted, 5);
  EXPECT_EQ(current_race.player_car, nullptr);
  EXPECT_TRUE(current_race.finishers.empty());
  EXPECT_EQ(current_race.race_loaded, 0);
  EXPECT_EQ(current_race.race_stopped, 0);
}

struct spawn_case {
  const char* line;
  const char* kind;
  const char* model;
  float a, b;
  int order, finish;
  Vector3 at;
};

TEST_F(World, SpawnerLineForms) {
  const spawn_case cases[] = {
      {"kdx_raceorder 2.9 1 0 0 0", "kdx_raceorder", "", 0, 0, 2, 1, {0, 0, 0}},
      {"plane tree.ms3d 90 5 7", "plane", "models\\tree.ms3d", 90, 0, 0, 0, {5, 0, 7}},
      {"KDX_MARK cone.ms3d 3 45 1 2", "kdx_mark", "models\\cone.ms3d", 3, 45, 0, 0, {1, 0, 2}},
      {"decor rock.ms3d 10 1 2 3", "decor", "models\\rock.ms3d", 10, 0, 0, 0, {1, 2, 3}},
      {"kdx_car mini 30 4 5 6", "kdx_car", "mini", 30, 0, 0, 0, {4, 5, 6}},
      {"plane tree.ms3d", "plane", "models\\tree.ms3d", 0, 0, 0, 0, {0, 0, 0}},
  };
  for (const spawn_case& c : cases) {
    SCOPED_TRACE(c.line);
    obj_world* obj = world_addobj(c.line);
    ASSERT_NE(obj, nullptr);
    EXPECT_EQ(last.kind, c.kind);
    EXPECT_EQ(last.model, c.model);
    EXPECT_EQ(last.a, c.a);
    EXPECT_EQ(last.b, c.b);
    EXPECT_EQ(last.order, c.order);
    EXPECT_EQ(last.finish, c.finish);
    EXPECT_EQ(last.at.x, c.at.x);
    EXPECT_EQ(last.at.y, c.at.y);
    EXPECT_EQ(last.at.z, c.at.z);
    delete obj;
  }
}

// A mark without mass would share speeds by dividing by nothing.
TEST_F(World, MarkWithoutMassTakesOne) {
  obj_world* mark = world_addobj("kdx_mark cone.ms3d 0 45 1 2");
  ASSERT_NE(mark, nullptr);
  EXPECT_EQ(last.a, 1);
  EXPECT_EQ(last_log(), "^3Warning! addobj kdx_mark: mass \"0\" is not a number from 0.001 to 1e+06; 1 is used.");
  delete mark;
}

TEST_F(World, CarStartsAtTheFirstCheckpointWhenThereIsOne) {
  delete world_addobj("kdx_car mini 0 0 0 0");
  EXPECT_EQ(last.start, nullptr);
  fake* cp = add(OBJ_KDX_RACEORDER, "cp1");
  delete world_addobj("kdx_car mini 0 0 0 0");
  EXPECT_EQ(last.start, cp);
}

TEST_F(World, UnknownKindsAndFailedFactoriesMakeNothing) {
  EXPECT_EQ(world_addobj("house hut.ms3d 0 1 2"), nullptr);
  EXPECT_EQ(last_log(), "^1Warning:^7 \"house hut.ms3d 0 1 2\" not loaded");
  throw_next = true;
  EXPECT_EQ(world_addobj("decor %s%n 0 1 2 3"), nullptr);
  EXPECT_EQ(last_two(), (std::vector<std::string>{"^3Warning! DECOR load error: decor %s%n 0 1 2 3", "^3no data file."}));
}

// /addobj hands the spawner its tokens 1 to 8 joined by single blanks: the
// warnings show those eight fields, the empty ones' blanks included, and a
// load error's cause follows on a line of its own.
TEST_F(World, AddobjLinesAreShownAsTheirEightFields) {
  game.devmode = 1;
  const struct {
    const char* command;
    bool throws;
    std::vector<std::string> told;
  } cases[] = {
      {"/addobj house", false, {"^1Warning:^7 \"house       \" not loaded"}},
      {"/addobj house hut.ms3d 0 1 2", false, {"^1Warning:^7 \"house hut.ms3d 0 1 2   \" not loaded"}},
      {"/addobj decor \"old rock.ms3d\" 0 1 2 3", true,
       {"^3Warning! DECOR load error: decor old rock.ms3d 0 1 2 3  ", "^3no data file."}},
      {"/addobj kdx_car mini 0 1 2 3", true,
       {"^3Warning! KDX_CAR load error: kdx_car mini 0 1 2 3  ",
        "^3The car mini (vehicles\\mini.kdx) cannot be made: no data file."}},
  };
  for (const auto& c : cases) {
    throw_next = c.throws;
    console_run(c.command);
    std::vector<std::string> told = c.told;
    told.push_back("Avaible objects:");  // a null result's usage lines follow
    EXPECT_TRUE(logged_in_a_row(told)) << c.command << ": " << con_log_line(LOG_LINES - 3);
  }
  throw_next = false;
}

// Out of memory, an object is not made either; an exception of any other kind
// is a fault in the factory and is not taken for a bad line.
TEST_F(World, OnlyObjectsThatCannotBeBuiltAreLeftOut) {
  static std::exception_ptr thrown;
  corep.new_decor = [](const char*, float, Vector3) -> obj_world* { std::rethrow_exception(thrown); };
  thrown = std::make_exception_ptr(std::bad_alloc());
  EXPECT_EQ(world_addobj("decor rock.ms3d 0 1 2 3"), nullptr);
  EXPECT_EQ(last_two(),
            (std::vector<std::string>{"^3Warning! DECOR load error: decor rock.ms3d 0 1 2 3", "^3not enough memory."}));
  thrown = std::make_exception_ptr(std::logic_error("a fault"));
  EXPECT_THROW(world_addobj("decor rock.ms3d 0 1 2 3"), std::logic_error);
}

// Words that are no number, or numbers no object can stand at, make nothing.
TEST_F(World, SpawnerRefusesNumbersItCannotTake) {
  for (const char* line : {"plane tree.ms3d nan 0 0", "kdx_raceorder 1e40 0 0 0 0", "decor rock.ms3d 0 1 2 abc",
                           "kdx_car mini 0 inf 0 0", "kdx_mark cone.ms3d 1 2 3 -2e6", "static s.ms3d 1,5 0 0 0"}) {
    last = factory_call{};
    EXPECT_EQ(world_addobj(line), nullptr) << line;
    EXPECT_EQ(last.kind, "") << line;  // no factory was called
    EXPECT_NE(last_log().find("is no number from -1e+06 to 1e+06"), std::string::npos) << line;
  }
}

TEST_F(World, AddobjNeedsCheatsAndAppends) {
  console_run("/addobj plane tree.ms3d 90 5 7");
  EXPECT_EQ(last_log(), "Cheats not avaible on this server.");
  EXPECT_EQ(count(), 1);
  game.devmode = 1;
  console_run("/addobj plane tree.ms3d 90 5 7");
  EXPECT_EQ(count(), 2);
  console_run("/addobj house");
  EXPECT_EQ(count(), 2);
  EXPECT_EQ(last_log(), "   plane <model> <yaw> <x> <z>");
}

// The console has split a line into words once: a quoted model or car name
// with blanks reaches the factory whole, and the player's car is made from
// the name the settings hold, blanks and all.
TEST_F(World, NamesWithBlanksReachTheFactoryWhole) {
  game.devmode = 1;
  console_run("/addobj decor \"old rock.ms3d\" 10 1 2 3");
  EXPECT_EQ(count(), 2);
  EXPECT_EQ(last.model, "models\\old rock.ms3d");
  EXPECT_EQ(last.a, 10);
  EXPECT_EQ(last.at.z, 3);
  console_run("/addobj kdx_car \"red mini\" 30 4 5 6");
  EXPECT_EQ(last.model, "red mini");
  EXPECT_EQ(last.at.x, 4);

  fake* cp = add(OBJ_KDX_RACEORDER, "cp1");
  obj_world* car = world_spawn_car("blue mini", 45, 1, 2, 3);
  ASSERT_NE(car, nullptr);
  EXPECT_EQ(last.kind, "kdx_car");
  EXPECT_EQ(last.model, "blue mini");
  EXPECT_EQ(last.a, 45);
  EXPECT_EQ(last.start, cp);
  EXPECT_EQ(last.at.y, 2);
  delete car;
  // The race's car that cannot be made: the line it is made from, as a race
  // makes it, then the car file and the cause.
  throw_next = true;
  EXPECT_EQ(world_spawn_car("blue mini", 0, 0, 0, 0), nullptr);
  EXPECT_EQ(last_two(), (std::vector<std::string>{
                            "^3Warning! KDX_CAR load error: kdx_car blue mini 0 0 0 0",
                            "^3The car blue mini (vehicles\\blue mini.kdx) cannot be made: no data file."}));
}

TEST_F(World, HeightmapReplacesTerrainAndWater) {
  console_run("/heightmap lake 0 -2 0");
  EXPECT_EQ(last.at.y, -2);
  EXPECT_EQ(last_log(), "New heightmap loaded: lake");
  console_run("/heightmap hills");
  EXPECT_EQ(last.model, "hills");
  EXPECT_EQ(last.at.y, 0);
  EXPECT_EQ(count(), 3);  // root, water, terrain
  EXPECT_EQ(world_root->next->getType(), OBJ_WATER);
  EXPECT_EQ(world_root->next->next->getType(), OBJ_HEIGHTMAP);
  console_run("/heightmap lake 1 2");
  EXPECT_EQ(last_log(), "Use: heightmap <name>");
  EXPECT_EQ(count(), 3);
}

TEST_F(World, SkyboxThatCannotBeMadeWarns) {
  console_run("/skybox day");
  console_run("/skybox night");
  EXPECT_EQ(count(), 2);
  throw_next = true;
  console_run("/skybox broken");
  EXPECT_TRUE(logged("^3Warning! skybox2 couldn't be created!"));
  EXPECT_EQ(last_log(), "New skybox loaded: broken");
  EXPECT_EQ(count(), 1);
}

}  // namespace

namespace {

obj_world* new_music(const char* path) {
  if (world_fakes::throw_next) throw obj_load_error("no sound");
  return new world_fakes::fake(OBJ_SND_LOOP, Vector3(0, 0, 0), path);
}

con_args line(const char* command, const char* word) {
  con_args a{};
  snprintf(a.tokens[0], sizeof a.tokens[0], "%s", command);
  snprintf(a.tokens[1], sizeof a.tokens[1], "%s", word);
  a.argc = word[0] ? 1 : 0;
  return a;
}

TEST_F(World, MusicReplacesTheLoopAndPlaysIt) {
  corep.new_sndloop = &new_music;
  add(OBJ_SND_LOOP, "old music");
  const int before = deleted;
  cmd_music(line("/music", "race1"));
  EXPECT_EQ(deleted, before + 1);  // the old music is gone
  EXPECT_EQ(count(), 2);           // root and the new music
  EXPECT_TRUE(logged("Music loaded: music\\race1.wav"));
  EXPECT_NE(std::find(calls.begin(), calls.end(), "music\\race1.wav command 2"), calls.end());

  throw_next = true;  // a sound that cannot be made
  cmd_music(line("/music", "none"));
  EXPECT_TRUE(logged("^3Warning! music couldn't be created!"));
}

TEST_F(World, ModelInfoOfAModelNeverLoaded) {
  cmd_model_info(line("/model_info", "models\\none.ms3d"));
  EXPECT_TRUE(logged("The model models\\none.ms3d not exists"));
  cmd_model_info(line("/model_info", ""));
  EXPECT_TRUE(logged("Use: model_info <model_file>"));
}

}  // namespace
