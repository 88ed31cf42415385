#pragma once
// The console commands the game registers with the console library.
#include "console/console_mox2.h"

// The command table in registration order.
extern const con_command game_commands[];
extern const int game_command_count;

// Registers every command of the table with the console library, each behind
// the start-up wait (game/console/startup_wait.h).
void cmd_register_all(con_addCmd_proc add);

// The settings steps of /applyvis: shader options and line smoothing.
void apply_visual_settings();
