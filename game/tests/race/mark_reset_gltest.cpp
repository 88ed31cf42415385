// A track mark knocked over by the computer drivers in the real game, put
// back by /resetrace (the race menu's Restart): it stands where it is drawn,
// upright on the ground, and collides there at once. A plate laid under it
// after the reset, its top halfway up the lift the fallen mark had, blocks
// it in the very next collision pass; a model still lifted would pass over.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "core/racing/obj_kdx_mark.h"
#include "core/world/obj_world.h"
#include "game/console/console_run.h"
#include "game/race/race.h"
#include "game/shared/game_state.h"
#include "game/startup/startup.h"
#include "game/tests/support/race_world.h"
#include "game/tests/support/running_game.h"
#include "game/world/spawner.h"
#include "game/world/world_list.h"
#include "tools/modelgen/modelgen.h"

namespace {

using running_game::fail;

obj_kdx_mark* first_fallen_mark() {
  for (obj_world* o = world_root; o; o = o->next)
    if (o->getType() == OBJ_KDX_MARK && o->getInt(ATTR_FALLEN)) return static_cast<obj_kdx_mark*>(o);
  return nullptr;
}

int play() {
  const std::string tree = running_game::start_bench_game("kordax_mark_reset", 129);
  if (tree.empty()) return 1;
  std::optional<race_world::stepped_clock> clock;
  clock.emplace(engine);
  const std::string name = race_world::write_stacked_race(129, 20, 0);
  if (name.empty() || !race_world::load_race(name, 7)) return fail("race not loaded");
  race_world::start_now();
  obj_kdx_mark* mark = nullptr;
  for (int frame = 0; frame < 3000 && !(mark = first_fallen_mark()); frame++) {
    clock->advance(16);
    race_world::step_world();
  }
  if (!mark) return fail("no mark fell");
  const float lift = mark->tilt_offset.y;
  if (!(lift > 0.05f)) return fail("the fallen mark is not lifted");

  console_run("/resetrace");
  if (mark->getInt(ATTR_FALLEN) || mark->tilt != 0 || mark->tilt_offset.y != 0)
    return fail("not upright after the reset");
  const Vector3 at = mark->start_position;
  if (mark->position.x != at.x || mark->position.y != at.y || mark->position.z != at.z)
    return fail("not back where it started");
  // A box 4 wide and high standing on its base, wider than the mark: its
  // top face cuts through the mark's sides.
  modelgen::Ms3dModel plate = modelgen::box_model(4);
  plate.materials[0].name = plate.materials[0].texture = "checkpoint_sign.tga";
  if (!modelgen::write_file("models/plate.ms3d", modelgen::write_ms3d(plate))) return fail("no plate model");
  char line[160];
  snprintf(line, sizeof line, "static plate.ms3d 0 %g %g %g", at.x, at.y + lift / 2 - 4, at.z);
  obj_world* laid = world_addobj(line);
  if (!laid) return fail("no plate");
  world_append(laid);
  world_collide_all();
  if (!mark->blocked) {
    fprintf(stderr, "lift %g, mark at (%g, %g, %g)\n", lift, at.x, at.y, at.z);
    return fail("the plate under the reset mark does not block it");
  }

  clock.reset();  // the engine's own clock back before it goes
  running_game::quit();
  std::filesystem::remove_all(tree);
  return 0;
}

TEST(ResetMark, CollidesWhereItIsDrawn) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(_exit(play()), ::testing::ExitedWithCode(0), "");
}

}  // namespace
