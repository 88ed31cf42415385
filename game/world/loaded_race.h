#pragma once
// A loaded race and everything it owns, in one record: /loadrace makes it,
// leaving the race (/unloadrace, or the next race loaded whole) wipes it. It
// owns
// - the objects of the world list behind the root, the player's car among
//   them (the root itself stays for the whole run, and takes the next race);
// - whether the race is halted (/stoprace until /resumerace);
// - the cars that have finished, with their times;
// - while its race file runs, the leave its lines have to build the race
//   without cheats.
// The race controller (race.h) keeps the countdown and the clock: /loadrace
// starts it over, and it runs on over the menus once the race is left, so
// that the time stays on screen until the next race.
#include <cstdint>
#include <vector>

#include "core/free_camera.h"

class obj_world;

struct race_finisher {
  obj_world* object;
  float time;  // seconds since the start
};

struct loaded_race {
  uint8_t race_loaded = 0;  // 1 once /loadrace has built the race
  uint8_t race_stopped = 0;  // 1 after /stoprace until /resumerace: the world and the car's HUD are not drawn
  obj_world* player_car = nullptr;  // made by /loadrace; null when it could not be made
  std::vector<race_finisher> finishers;  // in the order they finished
  bool file_running = false;  // set while the race file's lines run
};

extern loaded_race current_race;

// Leaves the race: its objects are killed and deleted and the record wiped,
// so that nothing points into the world once it is gone; the root stays.
void race_leave();

// A race built beside the loaded one, while /loadrace runs its file: the
// world list starts over on a root of its own, and the loaded race (or the
// empty world of the menus) waits aside, paused and its music stopped.
// keep() makes the new race the world and leaves the one set aside as
// race_leave does. Without keep(), the new objects are deleted and what was
// set aside comes back as it was, running or halted, with its music and the
// camera where it was: a race that cannot be loaded whole leaves nothing of
// itself behind.
class race_build {
 public:
  race_build();
  ~race_build();
  race_build(const race_build&) = delete;
  race_build& operator=(const race_build&) = delete;
  void keep();

 private:
  obj_world* aside_;
  free_camera camera_aside_;
  bool kept_ = false;
};
