// A race driven to the finish in the real game, as a player drives it: the
// game started in-process on a copy of the game tree, the race loaded by
// typing /loadrace into the console once the menu is up, and the car driven
// by a small autopilot that reads the car's and its next checkpoint's
// positions each frame and posts the key messages of the keys bound to the
// game's actions (WM_KEYDOWN when it presses one, WM_KEYUP when it lets go).
// Frames last 80 ms on a clock the test turns, with one long frame of two
// seconds on the way. Run on the demo race with two renderers, on courses of
// its own (several start directions, turns both ways) and on every other race
// of the game tree.
#include <gtest/gtest.h>
#include <unistd.h>
#include <windows.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/racing/obj_kdx_car.h"
#include "core/world/coll_placement.h"
#include "core/world/obj_world.h"
#include "engine/mox23.h"
#include "game/console/console_run.h"
#include "game/frame/frame.h"
#include "game/input/keys.h"
#include "game/race/race.h"
#include "game/settings/settings.h"
#include "game/shared/game_state.h"
#include "game/startup/startup.h"
#include "game/tests/support/race_world.h"
#include "game/tests/support/running_game.h"
#include "game/world/world_list.h"

namespace fs = std::filesystem;

namespace {

constexpr uint32_t kFrameMs = 80;

using running_game::pump;

int fail(const std::string& what) { return running_game::fail(what.c_str()); }

// The key a console line is bound to, or -1.
int key_bound_to(const char* line) {
  for (int k = 0; k < KEY_COUNT; k++)
    if (std::string(key_line(k)) == line) return k;
  return -1;
}

// The player's hands: which action keys are down, changed only by posting
// the messages a keyboard sends.
class hands {
 public:
  explicit hands(HWND w) : window_(w) {}
  void hold(int action, bool down) {
    const int key = action_key(action);
    if (key <= 0 || key >= KEY_COUNT || held_[action] == down) return;
    held_[action] = down;
    PostMessageA(window_, down ? WM_KEYDOWN : WM_KEYUP, key, 0);
  }
  // A press now, the release with the next frame.
  void tap(int action) {
    hold(action, true);
    tapped_[action] = true;
  }
  void release_taps() {
    for (int a = 0; a < ACTION_COUNT; a++)
      if (tapped_[a]) {
        hold(a, false);
        tapped_[a] = false;
      }
  }
  void let_go() {
    for (int a = 0; a < ACTION_COUNT; a++) hold(a, false);
  }

 private:
  HWND window_;
  bool held_[ACTION_COUNT] = {};
  bool tapped_[ACTION_COUNT] = {};
};

// Steers towards the next checkpoint with the turning rate a heading error
// calls for, keeps the lean well inside the roll-over, slows for sharp turns,
// shifts by the revs and puts the car back when it rolled or stuck.
class autopilot {
 public:
  explicit autopilot(HWND w) : hands_(w) {}

  void drive(const obj_kdx_car& car) {
    hands_.release_taps();
    const obj_world* next = car.next_checkpoint();
    if (!next || car.finished) {
      hands_.let_go();
      return;
    }
    const Vector3 to = next->position - car.position;
    const float error = std::remainder(heading_of(to) - heading_of(car.direction), 360.0f);
    // A positive heading error lies to the left; a positive steer turns right.
    const float lean_room = 0.6f * car.angle_borderline * car.wheel_absorb / std::fmax(car.speed, 1.0f);
    const float reach = std::fmin(car.steer_max, lean_room);
    const float want = std::fmax(-reach, std::fmin(reach, -3.0f * error));
    hands_.hold(ACTION_STEERLEFT, car.steer > want + 2);
    hands_.hold(ACTION_STEERRIGHT, car.steer < want - 2);

    const float sharp = std::fabs(error);
    hands_.hold(ACTION_FORWARD, sharp < 25 || car.speed < 6);
    hands_.hold(ACTION_BACKWARD, sharp > 50 && car.speed > 10);

    const float band = car.rpm_max - car.rpm_min;
    const int last_gear = static_cast<int>(car.gears.size()) - 1;
    if (car.rpm > car.rpm_min + 0.85f * band && car.gear < last_gear && sharp < 25) hands_.tap(ACTION_SHIFTUP);
    if (car.rpm < car.rpm_min + 0.3f * band && car.gear > 0) hands_.tap(ACTION_SHIFTDOWN);

    stuck_frames_ = car.speed < 0.5f ? stuck_frames_ + 1 : 0;
    if (car.rolled || stuck_frames_ > static_cast<int>(3000 / kFrameMs)) {
      hands_.tap(ACTION_RETURN);
      stuck_frames_ = 0;
    }
  }
  void let_go() { hands_.let_go(); }

 private:
  hands hands_;
  int stuck_frames_ = 0;
};

struct course_result {
  std::string error;  // empty when the race was driven to its finish
  float seconds = 0;
};

// Loads the race from the console and drives it to the finish.
course_result drive_race(const std::string& name, race_world::stepped_clock& clock) {
  course_result result;
  const HWND w = engine->window->hwnd;
  const int console_key = key_bound_to("/toggleconsole");
  if (console_key < 0) return {"no key opens the console"};
  running_game::key_down(console_key);
  running_game::key_up(console_key);
  pump();
  if (!screen.console_open) return {"the console key did not open the console"};
  running_game::type_line("/loadrace " + name);
  running_game::key_down(console_key);
  running_game::key_up(console_key);
  pump();
  if (screen.console_open) return {"the console did not close"};
  if (!current_race.race_loaded || !current_race.player_car || current_race.player_car->getType() != OBJ_KDX_CAR) return {"race " + name + " not loaded"};
  auto* car = static_cast<obj_kdx_car*>(current_race.player_car);

  // The course: the checkpoints in list order.
  std::vector<obj_world*> course;
  for (obj_world* o = world_root; o; o = o->next)
    if (o->getType() == OBJ_KDX_RACEORDER) course.push_back(o);
  if (course.size() < 2) return {"fewer than two checkpoints"};

  // The car waits on the first checkpoint facing the second.
  Vector3 way = course[1]->position - course[0]->position;
  way.y = 0;
  way.normalize();
  if (car->direction.dot(way) < 0.999f) return {"the car does not face the second checkpoint"};

  autopilot pilot(w);
  std::vector<obj_world*> reached = {course[0]};
  bool hitch_done = false;
  const int most_frames = static_cast<int>(240000 / kFrameMs);
  for (int frame = 0; frame < most_frames && !race_has_finished(car); frame++) {
    if (race.started) pilot.drive(*car);
    // Once, while it drives fast: a frame of two seconds.
    const bool hitch = !hitch_done && car->speed > 10;
    const Vector3 before = car->position;
    const float speed = car->speed;
    clock.advance(hitch ? 2000 : kFrameMs);
    pump();
    if (hitch) {
      hitch_done = true;
      const float moved = (car->position - before).length();
      if (moved > speed * 0.1f + 0.5f) return {"a long frame moved the car " + std::to_string(moved) + " units"};
    }
    if (car->prev_checkpoint.get() != reached.back()) reached.push_back(car->prev_checkpoint.get());
    if (!std::isfinite(car->position.x + car->position.y + car->position.z)) return {"the car left the numbers"};
  }
  pilot.let_go();
  pump();
  if (!race_has_finished(car)) {
    char where[200];
    snprintf(where, sizeof where, "not finished: at %g %g %g after checkpoint %zu of %zu", car->position.x,
             car->position.y, car->position.z, reached.size(), course.size());
    return {where};
  }
  // Every checkpoint in order, the finish last.
  course.pop_back();
  if (reached != course) return {"checkpoints not passed in order"};
  for (const race_finisher& f : current_race.finishers)
    if (f.object == car) result.seconds = f.time;
  if (!(result.seconds > 0)) return {"no finish time"};
  return result;
}

// The race controller wrote the player's result, and with a time under the
// five-minute default, the record.
std::string check_result(const course_result& r) {
  const std::string time = race_time_to_text(r.seconds);
  if (setting_text(STR_R_L_TIME) != time) return std::string("last time ") + setting_text(STR_R_L_TIME);
  if (setting_text(STR_R_R_TIME) != time) return std::string("record ") + setting_text(STR_R_R_TIME);
  return "";
}

// The game in the current folder with a small window (frames stay quick; the
// Direct3D window wants one of the display's modes).
bool start(const char* renderer) {
  std::ifstream defaults("game/default.cfg", std::ios::binary);
  std::string config((std::istreambuf_iterator<char>(defaults)), std::istreambuf_iterator<char>());
  config += "\nseta wnd_width 640\nseta wnd_height 480\n";
  std::ofstream("base/config.cfg", std::ios::binary) << config;
  return race_world::start_game(renderer);
}

int run_demo(const char* renderer) {
  const std::string tree = race_world::copy_game_tree("kordax_drive");
  if (tree.empty() || chdir(tree.c_str()) != 0) return fail("no game tree");
  if (!fs::exists("races/demo.dat")) return fail("no demo race in the tree");
  if (!start(renderer)) return fail("start-up");
  race_world::stepped_clock clock(engine);
  const course_result r = drive_race("demo", clock);
  if (!r.error.empty()) return fail(r.error);
  fprintf(stderr, "demo with %s: finished in %s\n", renderer, race_time_to_text(r.seconds));
  const std::string wrong = check_result(r);
  if (!wrong.empty()) return fail(wrong);
  PostQuitMessage(0);
  game_message_loop();
  game_shutdown();
  fs::remove_all(tree);
  return 0;
}

// A course of six checkpoints on a flat terrain, turning right, left, left
// and right, started towards the given heading.
std::string write_course(float heading) {
  const Vector3 local[] = {{0, 0, -40}, {0, 0, -12}, {-20, 0, 8}, {-20, 0, 32}, {8, 0, 48}, {16, 0, 68}};
  const heading_turn turn(heading);
  std::string race = "/heightmap bench33\n";
  const int count = static_cast<int>(sizeof local / sizeof local[0]);
  for (int i = 0; i < count; i++) {
    const Vector3 p = turn.to_world(local[i]);
    char line[160];
    snprintf(line, sizeof line, "/addobj kdx_raceorder %d %d %g 1 %g\n", i, i == count - 1 ? 1 : 0, p.x, p.z);
    race += line;
  }
  char name[32];
  snprintf(name, sizeof name, "own_%d", static_cast<int>(heading));
  std::ofstream("races/" + std::string(name) + ".dat", std::ios::binary) << race;
  return name;
}

// The test's own courses, then every race of the game tree but the demo.
int run_other_courses() {
  const std::string tree = race_world::copy_game_tree("kordax_courses");
  if (tree.empty() || chdir(tree.c_str()) != 0) return fail("no game tree");
  if (!race_world::write_terrain(33)) return fail("no terrain");
  std::vector<std::string> races;
  for (float heading : {90.0f, 200.0f, 315.0f}) races.push_back(write_course(heading));
  for (const auto& e : fs::directory_iterator("races"))
    if (e.path().extension() == ".dat" && e.path().stem() != "demo" && e.path().stem().string().rfind("own_", 0) != 0)
      races.push_back(e.path().stem().string());
  if (!start("OpenGL")) return fail("start-up");
  race_world::stepped_clock clock(engine);
  for (const std::string& name : races) {
    // Each run starts from the default record, so each sets a new one.
    console_run("/sets r_r_time 05:00:00");
    const course_result r = drive_race(name, clock);
    if (!r.error.empty()) return fail(name + ": " + r.error);
    fprintf(stderr, "%s: finished in %s\n", name.c_str(), race_time_to_text(r.seconds));
    const std::string wrong = check_result(r);
    if (!wrong.empty()) return fail(name + ": " + wrong);
  }
  PostQuitMessage(0);
  game_message_loop();
  game_shutdown();
  fs::remove_all(tree);
  return 0;
}

class DemoRace : public ::testing::TestWithParam<const char*> {};

TEST_P(DemoRace, DrivenToTheFinishWithTheBoundKeys) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(_exit(run_demo(GetParam())), ::testing::ExitedWithCode(0), "");
}

INSTANTIATE_TEST_SUITE_P(Renderers, DemoRace, ::testing::Values("OpenGL", "DirectX9"));

TEST(OtherCourses, OwnCoursesInOtherDirectionsAndTheTreesOtherRaces) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(_exit(run_other_courses()), ::testing::ExitedWithCode(0), "");
}

}  // namespace
