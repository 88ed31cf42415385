#pragma once
// A loaded race and everything it owns, in one record: /loadrace makes it,
// leaving the race (/unloadrace, or the next /loadrace) wipes it. It owns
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
