/*
 * Holds the one loaded-race record and lets a race be built on a fresh root: the constructor sets
 * the current world and camera aside, paused and with its loop sounds stopped; keep() deletes what
 * was set aside, otherwise the destructor deletes the new world and restores the old one.
 */
#include "game/world/loaded_race.h"

#include "core/world/obj_codes.h"
#include "core/world/obj_world.h"
#include "game/shared/game_state.h"
#include "game/world/world_list.h"

loaded_race current_race;

namespace {

// The record is wiped, and nothing points into the world once it is gone.
void forget_race() {
  if (current_race.player_car) current_race.player_car->setView(nullptr);
  current_race = loaded_race{};
}

}  // namespace

void race_leave() {
  forget_race();
  world_unload();
  world_create_root();
}

race_build::race_build() : aside_(world_root), camera_aside_(camera ? *camera : free_camera{}) {
  if (!current_race.race_stopped) world_command_all(CMD_PAUSE);
  world_command_type(OBJ_SND_LOOP, CMD_STOP);
  // Nulled first, because world_create_root returns early while a root exists.
  world_root = nullptr;
  world_create_root();
}

race_build::~race_build() {
  if (kept_) return;
  world_delete(world_root);
  world_root = aside_;
  if (camera) *camera = camera_aside_;
  world_command_type(OBJ_SND_LOOP, CMD_PLAY);
  if (!current_race.race_stopped) world_command_all(CMD_RESUME);
}

void race_build::keep() {
  kept_ = true;
  forget_race();
  world_delete(aside_);
}
