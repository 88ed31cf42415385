#pragma once
// The console commands the game registers with the console library: one row
// per command holding its name, its handler and what it is, from which the
// rest of the game learns whether it waits for start-up, may stand in a race
// file, is a cheat, and what it builds.
#include "console/console_mox2.h"

// What a command is, beside its name and handler.
enum command_flag : unsigned {
  // Needs the engine, the world or screen state that start-up sets later:
  // given during start-up, it waits until the end (game/console/startup_wait.h).
  COMMAND_WAITS_FOR_START = 1u << 0,
  // May stand in a race file; a race file runs no other command.
  COMMAND_IN_RACE_FILE = 1u << 1,
  // Acts only in devmode or a campaign, or in a race file while it runs;
  // otherwise it prints the cheat message.
  COMMAND_CHEAT = 1u << 2,
  // Sets a setting: given during start-up it takes effect at once, also
  // after a command that waits, so that the game starts with the window,
  // renderer and textures the configuration names wherever they stand in it.
  COMMAND_SETTING = 1u << 3,
};

struct game_command {
  con_command entry;  // the name with its slash, and the handler
  unsigned flags = 0;  // command_flag bits
  // What it builds anew each time it runs, replacing the one before ("terrain",
  // "skybox", "music"), named by its first word; null for none. The build is
  // taken into the command's work (game/console/command_budget.h).
  const char* builds = nullptr;
};

// The command table in registration order.
extern const game_command game_commands[];
extern const int game_command_count;

// The row of the command a word names, with or without its slash, in any
// case; null for a word that names none.
const game_command* command_named(const char* word);

// Registers every command of the table with the console library, each behind
// what its row says: the start-up wait, the cheat check and its builds'
// place in the command's work.
void cmd_register_all(con_addCmd_proc add);

// The settings steps of /applyvis: shader options and line smoothing.
void apply_visual_settings();
