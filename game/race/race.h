#pragma once
// The race controller: a five-second countdown, the start command to every
// object, the running time, each car's finish, the player's result and the
// record kept in the string settings, and the end of the race 6.5 seconds
// after the last car has finished.
#include <cstdint>

class obj_world;

// The controller's own state; the cars that finished belong to the loaded
// race (loaded_race.h).
struct race_t {
  float countdown = -2.0f;  // seconds; counts down while at least -2
  float frame_step = 0;
  uint32_t last_tick = 0;
  uint32_t start_tick = 0;
  int started = 0;
  float elapsed = 0;
  char time_text[255] = {};
  int racer_count = 0;
  int done = 0;
  int active = 0;
  uint32_t end_tick = 0;
};

extern race_t race;

// The controller as the process starts it: inactive, without finishers.
void race_init();
// Starts the race over: the countdown from 5 seconds.
void race_reset();
// The per-frame step; nothing while no race is active.
void race_proc();
// The countdown, "Go!" or the running time.
void race_draw_hud();
int race_has_finished(obj_world* object);

// MM:SS:hh. Times of 100 minutes or more show as 99:59:99.
const char* race_time_to_text(float seconds);
float race_time_from_text(const char* text);
