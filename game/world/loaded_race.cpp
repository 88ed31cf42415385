#include "game/world/loaded_race.h"

#include "core/world/obj_world.h"
#include "game/world/world_list.h"

loaded_race current_race;

void race_leave() {
  if (current_race.player_car) current_race.player_car->setView(nullptr);
  current_race = loaded_race{};
  world_unload();
  world_create_root();
}
