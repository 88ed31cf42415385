// The race controller and the race commands against fake objects and the
// recording engine's clock.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include "common/tests/full_disk.h"
#include "game/commands/race_commands.h"
#include "game/console/console_run.h"
#include "game/menus/page_notice.h"
#include "game/race/race.h"
#include "game/shared/gui_bindings.h"
#include "game/tests/support/engine_tree.h"
#include "game/tests/support/log_lines.h"
#include "game/tests/support/world_fakes.h"

namespace {

using namespace world_fakes;

class Race : public EngineTree {
 protected:
  void SetUp() override {
    EngineTree::SetUp();
    install();
  }
  void TearDown() override {
    uninstall();
    EngineTree::TearDown();
  }
  void at(uint32_t ms) {
    fake_engine_.i.now = ms;
    race_proc();
  }
  static std::string str(string_setting s) { return setting_text(s); }
};

TEST(RaceTime, TextForm) {
  const std::pair<float, const char*> cases[] = {
      {65.5f, "01:05:50"}, {0, "00:00:00"}, {125.25f, "02:05:25"}, {5999.0f, "99:59:00"},
      // Two minute digits cannot show 100 minutes: longer times stay at the top.
      {6005.25f, "99:59:99"}, {100000.0f, "99:59:99"}};
  for (auto [seconds, text] : cases) EXPECT_STREQ(race_time_to_text(seconds), text) << seconds;
  EXPECT_FLOAT_EQ(race_time_from_text("01:05:50"), 65.5f);
  EXPECT_FLOAT_EQ(race_time_from_text("05:00:00"), 300.0f);
  EXPECT_FLOAT_EQ(race_time_from_text("01"), 60.0f);
  EXPECT_FLOAT_EQ(race_time_from_text(""), 0.0f);
}

TEST_F(Race, CountdownStartFinishRecordAndEnd) {
  world_fakes::fake* car = add(OBJ_KDX_CAR, "car");
  world_fakes::fake* mark = add(OBJ_KDX_MARK, "mark");
  current_race.player_car = car;
  current_race.race_loaded = 1;
  race_reset();
  EXPECT_EQ(race.countdown, 5.0f);
  at(3000);
  EXPECT_EQ(race.started, 0);
  at(6000);  // the countdown passes 0: every object gets the start
  EXPECT_EQ(race.started, 1);
  EXPECT_EQ(race.racer_count, 1);
  EXPECT_EQ(calls, (std::vector<std::string>{"root command 21", "car command 21", "mark command 21"}));
  at(8500);  // below -2 now: finishes count from the next frame on
  mark->hit = 1;
  mark->fallen = 1;
  car->finished = 1;
  at(9000);
  ASSERT_EQ(current_race.finishers.size(), 1u);
  EXPECT_EQ(str(STR_R_L_TIME), "00:03:00");
  EXPECT_EQ(str(STR_R_L_PENALTY), "3");
  EXPECT_EQ(str(STR_R_R_TIME), "00:03:00");  // beats the default record
  EXPECT_EQ(str(STR_R_R_PENALTY), "3");
  EXPECT_EQ(race.done, 1);
  at(15499);
  EXPECT_EQ(race.active, 1);
  at(15500);
  EXPECT_EQ(race.active, 0);
  EXPECT_EQ(current_race.race_stopped, 1);  // ended with /stoprace
}

TEST_F(Race, EqualTimeKeepsTheRecordAndOtherCarsKeepTheRaceGoing) {
  preflist_set_string(strings_list, STR_R_R_TIME, "00:03:00");
  preflist_set_string(strings_list, STR_R_R_NAME, "Holder");
  world_fakes::fake* car = add(OBJ_KDX_CAR, "car");
  add(OBJ_KDX_CAR, "computer");
  current_race.player_car = car;
  race_reset();
  at(6000);
  at(8500);
  car->finished = 1;
  at(9000);
  EXPECT_EQ(str(STR_R_L_TIME), "00:03:00");
  EXPECT_EQ(str(STR_R_R_NAME), "Holder");
  EXPECT_EQ(race.done, 0);
  at(60000);
  EXPECT_EQ(race.active, 1);
}

// The run and a record it sets are in the configuration file as soon as the
// player finishes; settings the player did not save stay out of it.
TEST_F(Race, TheFinishWritesTheRunAndANewRecordIntoTheConfiguration) {
  const std::string saved = "seta wnd_width 800\nsets renderer \"OpenGL\"\nbind W \"_forward\"\n";
  test_tree::write("base/config.cfg", saved);
  console_run("/sets renderer DirectX9");  // from the command line, never saved
  world_fakes::fake* car = add(OBJ_KDX_CAR, "car");
  current_race.player_car = car;
  const std::string record = "sets r_r_name \"default\"\nsets r_r_car \"mini\"\nsets r_r_time \"00:03:00\"\n"
                             "sets r_r_penalty \"0\"\n";
  const struct {
    uint32_t start, finish;  // the countdown starts at `start`
    const char* file_after;
  } runs[] = {
      {0, 9000, "sets r_l_name \"default\"\nsets r_l_car \"mini\"\nsets r_l_time \"00:03:00\"\n"
                "sets r_l_penalty \"0\"\n"},
      // Slower: the run is written, the record stays.
      {9000, 20000, "sets r_l_name \"default\"\nsets r_l_car \"mini\"\nsets r_l_time \"00:05:00\"\n"
                    "sets r_l_penalty \"0\"\n"},
  };
  for (const auto& r : runs) {
    car->finished = 0;
    fake_engine_.i.now = r.start;
    race_reset();
    at(r.start + 6000);
    at(r.start + 8500);
    car->finished = 1;
    at(r.finish);
    ASSERT_EQ(current_race.finishers.size(), 1u);
    EXPECT_EQ(test_tree::read("base/config.cfg"), saved + record + r.file_after) << r.finish;
    EXPECT_EQ(str(STR_R_R_TIME), "00:03:00");
  }

  // A file that cannot be written is reported and kept.
  const std::string before = test_tree::read("base/config.cfg");
  {
    full_disk full(64);
    race_reset();
    at(40000);
    at(42500);
    at(43000);
  }
  EXPECT_EQ(last_log(), "^1The race result could not be saved into base\\config.cfg: File too large");
  EXPECT_EQ(test_tree::read("base/config.cfg"), before);
}

TEST_F(Race, RaceWithoutCarsEndsAfterItsDelay) {
  race_reset();
  at(6000);
  at(8500);
  at(9000);
  EXPECT_EQ(race.done, 1);
  at(15500);
  EXPECT_EQ(race.active, 0);
}

TEST_F(Race, LoadraceBuildsTheTrackAndPlacesTheCar) {
  test_tree::write("races/demo.dat",
                   "/addobj kdx_raceorder 1 0 2 0 0\r\n"
                   "/addobj kdx_raceorder 2 1 2 0 10\n"
                   "\n"
                   "/bind x /quit\n"
                   "/setp devmode 1\n"
                   "/skybox day\n");
  console_run("/loadrace demo");
  EXPECT_EQ(game.devmode, 0);  // the race file may not switch cheats on
  EXPECT_STREQ(key_line(keynames_index("x")), "");  // nor bind keys
  ASSERT_NE(current_race.player_car, nullptr);
  auto* car = static_cast<world_fakes::fake*>(current_race.player_car);
  EXPECT_EQ(last.model, "mini");
  obj_world* first = world_find_type(OBJ_KDX_RACEORDER, world_root, 0);
  EXPECT_EQ(car->owner, first);
  EXPECT_EQ(car->position.x, 2);
  EXPECT_NEAR(car->yaw, 0, 1e-4);  // the heading of +z, towards the second
  EXPECT_EQ(car->camera, &camera_);
  EXPECT_EQ(count(), 5);  // root, two checkpoints, sky, car
  EXPECT_EQ(current_race.race_loaded, 1);
  EXPECT_EQ(screen.menu_active, 0);
  EXPECT_EQ(race.active, 1);
  EXPECT_EQ(race.countdown, 5.0f);
  EXPECT_EQ(calls.back(), "kdx_car command 23");  // ended with /resetrace
  EXPECT_EQ(camera_.up.y, 1);

  game.devmode = 0;
  console_run("/addobj plane tree.ms3d 0 0 0");  // cheats again once loaded
  EXPECT_EQ(last_log(), "Cheats not avaible on this server.");

  console_run("/stoprace");
  EXPECT_EQ(current_race.race_stopped, 1);
  EXPECT_EQ(screen.menu_active, 1);
  console_run("/resumerace");
  EXPECT_EQ(current_race.race_stopped, 0);
  console_run("/unloadrace");
  EXPECT_EQ(current_race.player_car, nullptr);
  EXPECT_EQ(count(), 1);
  EXPECT_EQ(current_race.race_loaded, 0);
  EXPECT_EQ(race.active, 1);  // the controller runs on
}

// The car is given the heading (as objects are drawn: atan2(x, z)) from the
// first checkpoint towards the second, whichever way that is.
TEST_F(Race, LoadraceFacesTheCarTowardsTheSecondCheckpoint) {
  struct Case {
    float x, z, heading;
  } cases[] = {{10, 0, 90}, {0, 10, 0}, {-10, 0, -90}, {0, -10, 180}, {10, 10, 45}, {-5, 5 * 1.7320508f, -30}};
  for (const auto& c : cases) {
    char race[160];
    snprintf(race, sizeof race, "/addobj kdx_raceorder 1 0 5 1 5\n/addobj kdx_raceorder 2 1 %g 1 %g\n", 5 + c.x,
             5 + c.z);
    test_tree::write("races/way.dat", race);
    console_run("/loadrace way");
    ASSERT_NE(current_race.player_car, nullptr);
    const float yaw = static_cast<world_fakes::fake*>(current_race.player_car)->yaw;
    EXPECT_NEAR(std::remainder(yaw - c.heading, 360.0f), 0, 1e-3) << c.x << " " << c.z;
  }
}

// A race file of a hundred thousand props, written by the test, loads every
// one of them in file order, with the player's car behind the last: loading
// appends each at the tail without a walk down the list.
TEST_F(Race, ARaceOfManyPropsLoadsThemAllInFileOrder) {
  constexpr int kProps = 100000;
  std::string text = "/addobj kdx_raceorder 1 0 0 0 0\n/addobj kdx_raceorder 2 1 0 0 10\n";
  for (int i = 0; i < kProps; i++)
    text += (i % 2 ? "/addobj kdx_mark cone.ms3d 6 45 " : "/addobj plane rock.ms3d 0 ") + std::to_string(i) + " 140\n";
  test_tree::write("races/crowd.dat", text);
  console_run("/loadrace crowd");
  ASSERT_EQ(current_race.race_loaded, 1);
  int next = 0, checkpoints = 0;
  obj_world* o = world_root->next;
  for (; o && o->getType() == OBJ_KDX_RACEORDER; o = o->next) checkpoints++;
  for (; o && o != current_race.player_car; o = o->next, next++) {
    ASSERT_EQ(o->getType(), next % 2 ? OBJ_KDX_MARK : OBJ_PLANE) << next;
    ASSERT_EQ(o->position.x, next);
  }
  EXPECT_EQ(checkpoints, 2);
  EXPECT_EQ(next, kProps);
  ASSERT_NE(current_race.player_car, nullptr);
  EXPECT_EQ(current_race.player_car->next, nullptr);
}

// A line is run whole up to the reader's limit, however far along it its
// words stand.
TEST_F(Race, ARaceLineRunsWholeWhereverItsWordsStand) {
  test_tree::write("races/wide.dat", "/addobj kdx_raceorder 1 0" + std::string(1100, ' ') + "7 0 0\n" +
                                         "/addobj kdx_raceorder 2 1 7 0 10\n");
  console_run("/loadrace wide");
  ASSERT_NE(current_race.player_car, nullptr);
  EXPECT_EQ(current_race.player_car->position.x, 7);
}

TEST_F(Race, TracksWithoutCheckpointsOrCarStillLoad) {
  test_tree::write("races/flat.dat", "/addobj kdx_raceorder 1 1 3 0 4\n");
  console_run("/loadrace flat");
  ASSERT_NE(current_race.player_car, nullptr);
  EXPECT_EQ(current_race.player_car->position.x, 3);
  EXPECT_EQ(static_cast<world_fakes::fake*>(current_race.player_car)->yaw, 90);  // facing +x

  test_tree::write("races/empty.dat", "");
  throw_next = true;  // the car cannot be made
  console_run("/loadrace empty");
  EXPECT_EQ(current_race.player_car, nullptr);
  EXPECT_EQ(current_race.race_loaded, 1);
  EXPECT_EQ(race.countdown, 5.0f);
}

// A race that cannot be read starts nothing: the message says why, and a
// race already running goes on as it was.
TEST_F(Race, ARaceThatCannotBeReadStartsNothing) {
  test_tree::write("races/demo.dat", "/addobj kdx_raceorder 1 0 2 0 0\n/addobj kdx_raceorder 2 1 2 0 10\n");
  console_run("/loadrace demo");
  ASSERT_EQ(current_race.race_loaded, 1);
  obj_world* car = current_race.player_car;
  const int objects = count();
  ASSERT_EQ(::mkfifo("races/pipe.dat", 0644), 0);  // opened, it would wait for a writer for ever
  std::filesystem::create_directories("races/folder.dat");
  const struct {
    const char* name;
    const char* said;
  } cases[] = {
      {"missing", "^3Warning! Race missing not loaded: races\\missing.dat: not found."},
      {"pipe", "^3Warning! Race pipe not loaded: races\\pipe.dat: it is a FIFO, not a file."},
      {"folder", "^3Warning! Race folder not loaded: races\\folder.dat: it is a folder, not a file."},
      {"..\\..\\outside",
       "^3Warning! Race ..\\..\\outside not loaded: races\\..\\..\\outside.dat: the path leaves the game folder "
       "or is too long."},
  };
  for (const auto& c : cases) {
    console_run((std::string("/loadrace \"") + c.name + "\"").c_str());
    EXPECT_EQ(last_log(), c.said);
    EXPECT_EQ(current_race.race_loaded, 1) << c.name;
    EXPECT_EQ(current_race.player_car, car) << c.name;
    EXPECT_EQ(count(), objects) << c.name;
  }
  for (int i = 0; i < LOG_LINES; i++)
    EXPECT_EQ(std::string(con_log_line(i)).find("Race loaded: missing"), std::string::npos);
}

// A race picked on a menu page that cannot load says why on that page,
// where the player looks, as well as in the log.
TEST_F(Race, ARacePickedOnAPageThatCannotLoadSaysWhyThere) {
  std::string skies = "/addobj kdx_raceorder 1 0 2 0 0\n";
  for (int i = 0; i < 12; i++) skies += "/skybox day\n";
  test_tree::write("races/skies.dat", skies);
  const gui_getmenulevel_fn level_before = gui.getmenulevel;
  gui.getmenulevel = [] { return 2; };
  screen.menu_active = 1;
  const struct {
    const char* name;
    const char* notice;
  } cases[] = {
      {"missing", "^1Race missing not loaded: races\\missing.dat:\xA4^7not found."},
      {"skies",
       "^1Race skies not loaded: races\\skies.dat:\xA4^7it builds the same terrain, skybox or music more than 8 "
       "times over."},
  };
  for (const auto& c : cases) {
    console_run((std::string("/loadrace ") + c.name).c_str());
    EXPECT_EQ(page_notice_shown(), c.notice);
  }
  page_notice_set(-1, "", false);
  gui.getmenulevel = level_before;
}

// A race file whose lines cannot all run (the same sky built again and
// again, under one spelling or many) loads nothing: the message names the file and why, nothing says the race
// loaded, and what was there stays as it was: the menus' empty world, or the
// race running or halted with its objects, car and camera.
TEST_F(Race, ARaceThatCannotLoadWholeLeavesWhatWasThere) {
  const std::string start = "/addobj kdx_raceorder 1 0 2 0 0\n/addobj kdx_raceorder 2 1 2 0 10\n";
  std::string skies = start, spelled = start;
  for (int i = 0; i < 12; i++) skies += "/skybox day\n";
  for (int i = 0; i < 12; i++) spelled += "/skybox " + std::string(i % 2 ? "./" : "") + std::string(i, '\\') + "DAY\n";
  test_tree::write("races/skies.dat", skies);
  test_tree::write("races/spelled.dat", spelled);
  test_tree::write("races/demo.dat", start + "/skybox day\n");
  const struct {
    const char* name;
    const char* why;
  } races[] = {
      {"skies", "it builds the same terrain, skybox or music more than 8 times over"},
      {"spelled", "it builds the same terrain, skybox or music more than 8 times over"},
  };
  for (const char* before : {"the menus", "a race", "a halted race"}) {
    console_run("/unloadrace");
    if (std::string(before) != "the menus") console_run("/loadrace demo");
    if (std::string(before) == "a halted race") console_run("/stoprace");
    obj_world* root = world_root;
    auto* car = static_cast<world_fakes::fake*>(current_race.player_car);
    const int objects = count();
    const int stopped = current_race.race_stopped, menu = screen.menu_active;
    const Vector3 eye = camera_.position;
    for (const auto& r : races) {
      SCOPED_TRACE(std::string(r.name) + " over " + before);
      calls.clear();
      const int deleted_before = deleted;
      console_run((std::string("/loadrace ") + r.name).c_str());
      EXPECT_EQ(last_log(), std::string("^3Warning! Race ") + r.name + " not loaded: races\\" + r.name + ".dat: " +
                                r.why + ".");
      EXPECT_NE(std::string(con_log_line(LOG_LINES - 2)).find(std::string("(stopped in races\\") + r.name + ".dat)"),
                std::string::npos);
      EXPECT_EQ(world_root, root);
      EXPECT_EQ(count(), objects);
      EXPECT_GT(deleted, deleted_before);  // what the file built is gone
      EXPECT_EQ(current_race.player_car, car);
      EXPECT_EQ(current_race.race_stopped, stopped);
      EXPECT_EQ(screen.menu_active, menu);
      EXPECT_EQ(camera_.position.x, eye.x);
      EXPECT_EQ(camera_.position.y, eye.y);
      if (car) {
        // Held while the file ran, and running again after unless halted.
        EXPECT_EQ(car->camera, &camera_);
        const bool resumed = std::find(calls.begin(), calls.end(), "kdx_car command 25") != calls.end();
        EXPECT_EQ(resumed, !stopped);
      }
    }
  }
  for (int i = 0; i < LOG_LINES; i++) {
    EXPECT_EQ(std::string(con_log_line(i)).find("Race loaded: skies"), std::string::npos);
    EXPECT_EQ(std::string(con_log_line(i)).find("Race loaded: spelled"), std::string::npos);
  }
}

// Races loaded one after another in one command each load whole: two of
// them, and the same one again, its sky built again each time.
TEST_F(Race, RacesLoadedOneAfterAnotherInOneCommandAllLoad) {
  test_tree::write("races/demo.dat", "/addobj kdx_raceorder 1 0 2 0 0\n/heightmap lake\n/skybox day\n");
  test_tree::write("races/way.dat", "/addobj kdx_raceorder 1 0 5 1 5\n/heightmap hills\n/skybox night\n");
  test_tree::write("races.cfg", "/loadrace demo\n/loadrace way\n/loadrace demo\n/loadrace demo\n");
  clear_log();  // the log holds only this test's lines
  console_run("/exec races.cfg");
  int loaded = 0;
  for (int i = 0; i < LOG_LINES; i++) loaded += std::string(con_log_line(i)).rfind("Race loaded: ", 0) == 0;
  EXPECT_EQ(loaded, 4);
  EXPECT_EQ(count(), 6);  // root, checkpoint, water, terrain, sky, car
  EXPECT_EQ(current_race.race_loaded, 1);
}

TEST_F(Race, ResetraceNeedsARace) {
  console_run("/resetrace");
  EXPECT_EQ(last_log(), "^3Nincs p\xe1lya bet\xf6ltve!");
  ASSERT_NE(say_head.next, nullptr);
  EXPECT_EQ(say_head.next->remaining, 6500);
  EXPECT_EQ(race.active, 0);
  console_run("/loadrace");
  EXPECT_EQ(last_log(), "Use: loadrace <name>");
}

TEST(RaceFile, OnlyTrackCommandsRun) {
  for (const char* line : {"/addobj plane a 0 0 0", "heightmap lake", "/SKYBOX day", "/music theme", "/echo hi"})
    EXPECT_EQ(race_line_allowed(line), 1) << line;
  for (const char* line : {"/bind x /quit", "/exec other.cfg", "/setp devmode 1", "/savecfg", "/loadrace x", "",
                           "/seta snd_volume 0"})
    EXPECT_EQ(race_line_allowed(line), 0) << line;
}

}  // namespace
