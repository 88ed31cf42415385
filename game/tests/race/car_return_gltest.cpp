// R in the real game where the demo's land rises above the straight line
// between two gates (before gate 8, by up to about two units): the key puts
// the car back on the land, never under it, and the car drives on over the
// land from there.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/racing/obj_kdx_car.h"
#include "core/world/obj_heightmap.h"
#include "game/console/console_run.h"
#include "game/input/keys.h"
#include "game/tests/support/race_world.h"
#include "game/tests/support/running_game.h"
#include "game/world/world_list.h"

namespace {

using namespace running_game;

constexpr uint32_t kFrameMs = 40;

std::vector<obj_world*> gates() {
  std::vector<obj_world*> found;
  for (obj_world* o = world_root; o; o = o->next)
    if (o->getType() == OBJ_KDX_RACEORDER) found.push_back(o);
  return found;
}

obj_heightmap* land() {
  for (obj_world* o = world_root; o; o = o->next)
    if (o->getType() == OBJ_HEIGHTMAP) return static_cast<obj_heightmap*>(o);
  return nullptr;
}

// How high the car stands over the land under it (negative: under it).
float over_land(const obj_world& car, const obj_heightmap& ground) {
  return car.position.y - ground.ground_height(car.position.x, car.position.z);
}

int play() {
  const std::string tree = race_world::copy_game_tree("kordax_car_return");
  if (tree.empty() || chdir(tree.c_str()) != 0) return fail("no game tree");
  if (!race_world::start_game("OpenGL")) return fail("start-up");
  std::optional<race_world::stepped_clock> clock;
  clock.emplace(engine);
  auto frame = [&clock] {
    clock->advance(kFrameMs);
    pump();
  };
  console_run("/loadrace demo");
  race_world::start_now();
  frame();
  auto* car = static_cast<obj_kdx_car*>(current_race.player_car);
  const std::vector<obj_world*> course = gates();
  obj_heightmap* ground = land();
  if (!car || course.size() < 9 || !ground) return fail("not the demo race");
  obj_world *gate7 = course[7], *gate8 = course[8];
  Vector3 along = gate8->position - gate7->position;
  along.y = 0;
  along.normalize();

  const int r_key = action_key(ACTION_RETURN);
  float highest_rise = -100, rise_at = 0;
  for (float before = 17; before <= 57; before += 4) {
    // Somewhere off the line before gate 8, on the land; gate 7 passed.
    Vector3 at = gate8->position - along * before + Vector3(along.z, 0, -along.x) * 3;
    at.y = ground->ground_height(at.x, at.z) + 0.5f;
    car->position = at;
    car->prev_checkpoint = gate7;
    car->set_next_checkpoint(gate8);
    frame();
    press(r_key);
    // The line's height where the car was put, and how far the land rises over it.
    const Vector3 p = car->position, from = gate7->position, to = gate8->position;
    const float t = ((p - from).x * (to - from).x + (p - from).z * (to - from).z) /
                    ((to - from).x * (to - from).x + (to - from).z * (to - from).z);
    const float line = from.y + (to.y - from.y) * t + 0.65f;
    const float rise = ground->ground_height(p.x, p.z) - line;
    if (rise > highest_rise) highest_rise = rise, rise_at = before;
    if (over_land(*car, *ground) < -0.05f) {
      fprintf(stderr, "%g before gate 8: the car %g under the land, which rises %g over the line\n", before,
              -over_land(*car, *ground), rise);
      return fail("R put the car under the land");
    }
  }
  fprintf(stderr, "the land rises up to %g over the line, %g before gate 8\n", highest_rise, rise_at);
  if (highest_rise < 1) return fail("the land does not rise over the line here: nothing was checked");

  // From where the land rises most the car drives on over it.
  car->position = gate8->position - along * rise_at;
  press(r_key);
  key_down(action_key(ACTION_FORWARD));
  for (int i = 0; i < 100; i++) {
    frame();
    if (over_land(*car, *ground) < -0.1f) return fail("the car drove on under the land");
  }
  key_up(action_key(ACTION_FORWARD));
  frame();

  clock.reset();  // the engine's own clock back before it goes
  quit();
  std::filesystem::remove_all(tree);
  return 0;
}

TEST(CarReturn, RPutsTheCarOnTheLandWhereItRisesAboveTheLine) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(_exit(play()), ::testing::ExitedWithCode(0), "");
}

}  // namespace
