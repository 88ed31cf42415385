#pragma once
// A race the way a player meets it, for the tests of the running game, the
// benchmarks and the soak: the real game started in-process on a copy of the
// built game tree, a course of checkpoints on a rolling terrain of any size,
// props and track marks around it, the player's car and cars driven by the
// computer driver, all made through the core's factories and linked into the
// game's world list.
#include <cstdint>
#include <string>

#include "engine/mox23.h"

namespace race_world {

// Copies the built game tree into a fresh folder under /tmp and returns its
// name ("" on failure). Libraries are linked, not copied; the settings and
// the console log are left behind so that the game starts from defaults.
std::string copy_game_tree(const char* prefix);

// What a game started without a person needs, set before it starts: message
// boxes that never wait, and sound on OpenAL Soft's null output unless a
// driver was chosen (without a sound device the game would not start).
void run_unattended();

// Starts the game in the current folder with the renderer given ("OpenGL",
// "DirectX9", ...) and draws its first frames. False when it did not start.
bool start_game(const char* renderer);

// The files a bench race needs, written into the current game tree: the
// driver "kdx_ai\bench.dat", a track-mark model, the driver's marker model,
// and a terrain of samples x samples pixels, kCell units apart
// ("heightmaps\bench<samples>").
constexpr float kCell = 5.0f;
bool write_common_files();
bool write_terrain(int samples);

// Writes "races\<name>.dat": the terrain of `samples`, a sky, eight
// checkpoints on a circle around the centre with the finish at the last, and
// `props` props and track marks (static, decor, plane and kdx_mark in turn,
// with several headings) off the racing line. Returns the race's name.
std::string write_race(int samples, int props);

// The race of write_race(samples, 0) with `marks` of the demo's cones on the
// racing line halfway between the first two checkpoints, where the computer
// drivers pass: all on one spot when `spread` is 0, otherwise scattered over
// a disc of that radius around it; with `on_static` a barrier (a static
// object) stands across the spot. Returns the race's name.
std::string write_stacked_race(int samples, int marks, float spread, bool on_static = false);

// Loads a race with /loadrace (the player's car stands on the first
// checkpoint), then adds `computer_cars` drivers made by the core's
// new_kdx_ai on a grid behind the start. True when the race runs.
bool load_race(const std::string& name, int computer_cars);

// Ends the countdown so that the next race step starts the race.
void start_now();

// One frame's world step as the game runs it, without input and drawing:
// the race controller, the collision pass, removal of the dead, the update.
void step_world();

// A clock the game and the core read instead of the engine's tick count:
// it moves only when told, so a frame lasts what the caller says.
class stepped_clock final : public mox23_input {
 public:
  explicit stepped_clock(mox23_engine* engine);
  ~stepped_clock();
  void advance(uint32_t ms) { now_ += ms; }

  uint32_t get_time() override { return now_; }
  int32_t get_elapsed() override { return real_->get_elapsed(); }
  int32_t* get_cursor(int32_t* pos, uint8_t flag) override { return real_->get_cursor(pos, flag); }
  int32_t set_cursor(int32_t x, int32_t y) override { return real_->set_cursor(x, y); }
  int32_t reserved(int32_t a, int32_t b) override { return real_->reserved(a, b); }

 private:
  mox23_engine* engine_;
  mox23_input* real_;
  uint32_t now_;
};

// Cars in the world list, and how many of them have finished.
int car_count();
int finished_count();
// A hash of every car's position, bit for bit: equal runs give equal hashes.
uint64_t car_positions_hash();

}  // namespace race_world
