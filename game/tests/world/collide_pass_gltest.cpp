// The collision pass that leaves out the calls that would do nothing and the
// pass that makes every call, each run in a game of its own on the same
// generated races with the real world objects: a rolling terrain with its
// water, a sky, statics, decor, planes and track marks along the course, a
// heap of marks on the racing line around a barrier, the player's car and
// seven driven by the computer, for hundreds of frames. Every object ends
// every frame where the other pass leaves it, with the same contacts (the
// marks' hits, falls and speeds, the cars' speeds).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "core/world/obj_world.h"
#include "game/race/race.h"
#include "game/startup/startup.h"
#include "game/tests/support/running_game.h"
#include "game/world/world_list.h"

namespace {

using namespace running_game;

constexpr int kFrames = 400;  // per race

// One object at the end of a frame, bit for bit.
struct object_state {
  int32_t type, hit, fallen, finished;
  float x, y, z, yaw, speed;
  bool operator==(const object_state& o) const { return std::memcmp(this, &o, sizeof o) == 0; }
};

object_state state_of(obj_world* o) {
  return {o->getType(), o->getInt(ATTR_HIT), o->getInt(ATTR_FALLEN), o->getInt(ATTR_FINISHED),
          o->position.x, o->position.y, o->position.z, o->getFloat(ATTR_YAW), o->getFloat(ATTR_SPEED)};
}

// Whether every object says what its collide reaches: otherwise the pass
// that leaves calls out would make every call itself.
bool all_say_what_they_reach() {
  for (obj_world* o = world_root; o; o = o->next)
    if (o->reach().anywhere == ~uint64_t{0}) return false;
  return true;
}

// Runs in a child process: plays both races with one pass and writes each
// frame's objects to `out` (a count, then the states).
int play(bool every_pair, const std::string& out) {
  const std::string tree = start_bench_game("kordax_collide_pass", 129);
  if (tree.empty()) return 1;
  std::optional<race_world::stepped_clock> clock;
  clock.emplace(engine);
  FILE* f = fopen(out.c_str(), "wb");
  if (!f) return fail("no output file");
  const std::string races[] = {race_world::write_race(129, 300), race_world::write_stacked_race(129, 60, 1.5f, true)};
  int hits = 0, water = 0, statics = 0;
  for (const std::string& name : races) {
    if (name.empty() || !race_world::load_race(name, 7)) return fail("race not loaded");
    race_world::start_now();
    for (int frame = 0; frame < kFrames; frame++) {
      if (!all_say_what_they_reach()) return fail("an object does not say what it reaches");
      clock->advance(16);
      race_proc();
      every_pair ? world_collide_every_pair() : world_collide_all();
      world_remove_dead();
      world_update_all();
      std::vector<object_state> states;
      for (obj_world* o = world_root; o; o = o->next) states.push_back(state_of(o));
      const uint32_t count = static_cast<uint32_t>(states.size());
      fwrite(&count, sizeof count, 1, f);
      fwrite(states.data(), sizeof(object_state), states.size(), f);
    }
    for (obj_world* o = world_root; o; o = o->next) {
      hits += o->getInt(ATTR_HIT);
      water += o->getType() == OBJ_WATER;
      statics += o->getType() == OBJ_STATIC;
    }
  }
  fclose(f);
  // Both races had what the pass must handle, and marks were touched.
  if (water == 0 || statics < 2 || hits < 20) {
    fprintf(stderr, "water %d statics %d marks hit %d\n", water, statics, hits);
    return fail("too little happened");
  }
  clock.reset();  // the engine's own clock back before it goes
  quit();
  std::filesystem::remove_all(tree);
  return 0;
}

std::vector<std::vector<object_state>> read_frames(const std::string& path) {
  std::vector<std::vector<object_state>> frames;
  std::ifstream in(path, std::ios::binary);
  uint32_t count = 0;
  while (in.read(reinterpret_cast<char*>(&count), sizeof count)) {
    std::vector<object_state> states(count);
    in.read(reinterpret_cast<char*>(states.data()), static_cast<std::streamsize>(count * sizeof(object_state)));
    if (!in) break;
    frames.push_back(std::move(states));
  }
  return frames;
}

TEST(CollidePass, LeavesEveryObjectWhereEveryPairLeavesIt) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The children run this test again up to their own statement: they find
  // the folder the parent chose in their environment.
  if (!getenv("MOX_COLLIDE_PASS_DIR")) {
    const std::string chosen = std::filesystem::temp_directory_path() / ("collide_pass_" + std::to_string(getpid()));
    setenv("MOX_COLLIDE_PASS_DIR", chosen.c_str(), 1);
  }
  const std::string dir = getenv("MOX_COLLIDE_PASS_DIR");
  std::filesystem::create_directories(dir);
  const std::string grid = dir + "/grid", every = dir + "/every_pair";
  EXPECT_EXIT(_exit(play(false, grid)), ::testing::ExitedWithCode(0), "");
  EXPECT_EXIT(_exit(play(true, every)), ::testing::ExitedWithCode(0), "");
  const auto a = read_frames(grid), b = read_frames(every);
  std::filesystem::remove_all(dir);
  ASSERT_EQ(a.size(), 2u * kFrames);
  ASSERT_EQ(b.size(), a.size());
  for (size_t frame = 0; frame < a.size(); frame++) {
    ASSERT_EQ(a[frame].size(), b[frame].size()) << "frame " << frame;
    for (size_t i = 0; i < a[frame].size(); i++) {
      const object_state &s = a[frame][i], &t = b[frame][i];
      ASSERT_TRUE(s == t) << "frame " << frame << ", object " << i << " of type " << s.type << ": at (" << s.x
                          << ", " << s.y << ", " << s.z << ") yaw " << s.yaw << " speed " << s.speed << " hit "
                          << s.hit << " fallen " << s.fallen << " after the pass that leaves calls out, at ("
                          << t.x << ", " << t.y << ", " << t.z << ") yaw " << t.yaw << " speed " << t.speed
                          << " hit " << t.hit << " fallen " << t.fallen << " after every pair";
    }
  }
}

}  // namespace
