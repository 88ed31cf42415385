#pragma once
// The game's settings, key names, actions, key state and state records as
// start-up leaves them, for tests and fuzz targets that start over between
// cases.
#include <cstdlib>

#include "game/input/keys.h"
#include "game/race/race.h"
#include "game/settings/settings.h"
#include "game/shared/game_state.h"
#include "game/world/loaded_race.h"

// Releases the four lists start-up makes.
inline void game_defaults_release() {
  for (preflist* p : {&numeric_list, &strings_list, &action_list, &gamekey_list}) {
    std::free(p->names);
    std::free(p->values);
    *p = preflist{};
  }
}

// The game's state records as start-up's first picture leaves them.
inline void game_records_reset() {
  process_state_reset();
  current_race = loaded_race{};
  screen_state_reset();
  race_init();
}

// Makes them again with their defaults; no key is bound, held or captured,
// and the records hold what start-up's first picture leaves.
inline void game_defaults_reset() {
  game_defaults_release();
  settings_define(numeric_list, strings_list);
  input = input_state{};
  keynames_fill();
  game_actions_init();
  game_records_reset();
}
