// The gates of both demo races as the real game loads them. A checkpoint
// counts a car that comes within 5 units of its point; the gate standing on
// it must promise no more than that:
// - no point of a gate's drawn opening, at the height a car rides over the
//   ground there, lies so far from the checkpoint that a car crossing the
//   gate there could step past the counting sphere in one frame (at top speed
//   over the longest frame a step covers);
// - a car driven through every gate, at its centre and as near each post as
//   its body passes, at top speed with the longest frames and slower with
//   short ones, has that checkpoint counted (the finish finishes the race).
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/racing/obj_kdx_car.h"
#include "core/racing/racing_clock.h"
#include "core/world/coll_placement.h"
#include "core/world/model_triangles.h"
#include "core/world/obj_heightmap.h"
#include "core/world/obj_props.h"
#include "core/world/obj_world.h"
#include "engine/mox23.h"
#include "game/console/console_run.h"
#include "game/race/race.h"
#include "game/shared/game_state.h"
#include "game/tests/support/race_world.h"
#include "game/tests/support/running_game.h"
#include "game/world/world_list.h"

namespace fs = std::filesystem;

namespace {

using running_game::fail;

constexpr float kCountRadius = 5.0f;

struct gate_on_course {
  obj_world* checkpoint;
  obj_world* before;  // the checkpoint the car passed last
  obj_static* gate;
  float inner_left, inner_right;  // the posts' inner faces, in the gate's own x
};

// The inner faces of a gate's posts: the x nearest to the middle on either
// side among the vertices a car can meet (below its roof).
bool opening_of(const Model& model, float& left, float& right) {
  left = -1e9f;
  right = 1e9f;
  model_each_triangle(model, model_pose::rest, [&](Vector3 a, Vector3 b, Vector3 c) {
    for (const Vector3& v : {a, b, c}) {
      if (v.y > 3.0f) continue;
      if (v.x < 0) left = std::max(left, v.x);
      else right = std::min(right, v.x);
    }
  });
  return left > -1e8f && right < 1e8f;
}

// The gates of the loaded race, each with its checkpoint: a static within a
// unit of a checkpoint, across the ground.
std::vector<gate_on_course> gates_of_race(std::string& error) {
  std::vector<obj_world*> checkpoints;
  std::vector<obj_static*> statics;
  for (obj_world* o = world_root; o; o = o->next) {
    if (o->getType() == OBJ_KDX_RACEORDER) checkpoints.push_back(o);
    if (o->getType() == OBJ_STATIC) statics.push_back(static_cast<obj_static*>(o));
  }
  std::vector<gate_on_course> gates;
  for (size_t i = 1; i < checkpoints.size(); i++) {
    gate_on_course g{checkpoints[i], checkpoints[i - 1], nullptr, 0, 0};
    for (obj_static* s : statics) {
      Vector3 d = s->position - g.checkpoint->position;
      d.y = 0;
      if (d.length() < 1.0f) g.gate = s;
    }
    if (!g.gate) {
      error = "checkpoint " + std::to_string(i) + " has no gate";
      return {};
    }
    if (!g.gate->model || !opening_of(*g.gate->model, g.inner_left, g.inner_right)) {
      error = "gate " + std::to_string(i) + " has no posts";
      return {};
    }
    gates.push_back(g);
  }
  return gates;
}

obj_heightmap* terrain() {
  for (obj_world* o = world_root; o; o = o->next)
    if (o->getType() == OBJ_HEIGHTMAP) return static_cast<obj_heightmap*>(o);
  return nullptr;
}

float top_speed(const obj_kdx_car& car) {
  float top = 0;
  for (const kdx_gear& g : car.gears) top = std::max(top, g.top_speed);
  return top;
}

// Every point across the drawn opening, at the height the car rides there,
// lies within the counting sphere by more than half a step at `speed`.
std::string opening_counts(const gate_on_course& g, const obj_heightmap& ground, float ride, float speed) {
  const float half_step = speed * RACING_LONGEST_FRAME_MS / 1000.0f / 2;
  const heading_turn turn(g.gate->yaw);
  for (int k = 0; k <= 40; k++) {
    const float x = g.inner_left + (g.inner_right - g.inner_left) * static_cast<float>(k) / 40;
    Vector3 p = g.gate->position + turn.to_world(Vector3(x, 0, 0));
    p.y = ground.heightmap_height(p.x, p.z) + ride;
    const float d = (p - g.checkpoint->position).length();
    if (d * d + half_step * half_step >= kCountRadius * kCountRadius) {
      char what[160];
      snprintf(what, sizeof what, "the opening at x %.2f is %.2f from the checkpoint (%.2f up)", x, d,
               p.y - g.checkpoint->position.y);
      return what;
    }
  }
  return "";
}

// Drives the car straight through the gate `lateral` units right of its
// middle (in the gate's own x), from `back` units before it to 8 past it, at
// `speed` in top gear with frames of `frame_ms`. True when the gate's
// checkpoint counted.
bool drive_through(obj_kdx_car& car, const gate_on_course& g, const obj_heightmap& ground, float lateral, float back,
                   float speed, uint32_t frame_ms, race_world::stepped_clock& clock) {
  console_run("/resetrace");
  race_world::start_now();
  race_world::step_world();
  car.prev_checkpoint = g.before;
  car.set_next_checkpoint(g.checkpoint);
  car.kdx_car_return();  // puts the car on its wheels, at rest
  const heading_turn turn(g.gate->yaw);
  const Vector3 ahead = turn.to_world(Vector3(0, 0, 1));
  Vector3 p = g.gate->position + turn.to_world(Vector3(lateral, 0, -back));
  p.y = ground.heightmap_height(p.x, p.z) + 0.05f;
  car.position = p;
  car.face(g.gate->yaw);
  car.gear = static_cast<int>(car.gears.size()) - 1;
  car.speed = speed;
  for (int frame = 0; frame < 400 && (car.position - g.gate->position).dot(ahead) < 8; frame++) {
    car.move(1.0f);
    clock.advance(frame_ms);
    race_world::step_world();
    if (car.prev_checkpoint.get() == g.checkpoint || car.finished) return true;
  }
  return false;
}

int check_race(const char* name, race_world::stepped_clock& clock) {
  console_run((std::string("/loadrace ") + name).c_str());
  if (!current_race.race_loaded || !current_race.player_car || current_race.player_car->getType() != OBJ_KDX_CAR) return fail("race not loaded");
  auto& car = *static_cast<obj_kdx_car*>(current_race.player_car);
  const obj_heightmap* ground = terrain();
  if (!ground) return fail("no terrain");
  std::string error;
  const std::vector<gate_on_course> gates = gates_of_race(error);
  if (!error.empty()) return fail(error.c_str());
  if (gates.size() < 5) return fail("too few gates");

  // How high the car rides over the ground, once it has settled at the start.
  race_world::start_now();
  for (int i = 0; i < 20; i++) {
    clock.advance(50);
    race_world::step_world();
  }
  const float ride = car.position.y - ground->heightmap_height(car.position.x, car.position.z);
  if (std::fabs(ride) > 0.5f) return fail("the car does not stand on the ground");

  const float top = top_speed(car);
  for (size_t i = 0; i < gates.size(); i++) {
    const gate_on_course& g = gates[i];
    // A car's speed overshoots its top speed by a frame's pull at most.
    const std::string wide = opening_counts(g, *ground, ride, top * 1.05f);
    if (!wide.empty()) {
      fprintf(stderr, "%s, gate %zu: %s\n", name, i + 1, wide.c_str());
      return fail("a gate is drawn wider than its checkpoint counts");
    }
    // The body sphere keeps the car's middle that far from a post.
    const float near_post = car.body_radius + 0.1f;
    const float lanes[] = {0.5f * (g.inner_left + g.inner_right), g.inner_left + near_post,
                           g.inner_right - near_post};
    for (float lateral : lanes) {
      const struct {
        float speed;
        uint32_t frame_ms;
      } runs[] = {{top, RACING_LONGEST_FRAME_MS}, {15.0f, 20}};
      // Starts a third of a long step apart: the steps fall differently.
      for (const auto& run : runs)
        for (float back : {14.0f, 15.5f, 17.0f})
          if (!drive_through(car, g, *ground, lateral, back, run.speed, run.frame_ms, clock)) {
            fprintf(stderr, "%s, gate %zu: %.1f across from %.1f before at %.0f units/s in %u ms frames: now at %.2f "
                    "%.2f %.2f\n", name, i + 1, lateral, back, run.speed, run.frame_ms, car.position.x,
                    car.position.y, car.position.z);
            return fail("a car through a gate was not counted");
          }
    }
  }
  return 0;
}

int run_gates() {
  const std::string tree = race_world::copy_game_tree("kordax_gates");
  if (tree.empty() || chdir(tree.c_str()) != 0) return fail("no game tree");
  std::ifstream defaults("game/default.cfg", std::ios::binary);
  std::string config((std::istreambuf_iterator<char>(defaults)), std::istreambuf_iterator<char>());
  config += "\nseta wnd_width 640\nseta wnd_height 480\n";
  std::ofstream("base/config.cfg", std::ios::binary) << config;
  if (!race_world::start_game("OpenGL")) return fail("start-up");
  race_world::stepped_clock clock(engine);
  for (const char* race : {"demo", "hillclimb"})
    if (check_race(race, clock) != 0) return 1;
  fs::remove_all(tree);
  return 0;
}

TEST(CourseGates, EveryGateOfBothDemoRacesCountsWhereItIsDrawn) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(_exit(run_gates()), ::testing::ExitedWithCode(0), "");
}

}  // namespace
