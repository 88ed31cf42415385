#pragma once
// Commands given while the game starts up. The configuration and the command
// line run before the engine exists, so that their settings choose the
// renderer and the window; a command that needs the engine, the world or the
// screen state that start-up sets up later (a race, the menus, the console)
// waits until start-up has finished, and so does every command after it but
// a setting, so that a script keeps its order and its settings still choose
// the start wherever they stand. What waits runs as the command it came
// from: the configuration's lines as one command, the command line's as
// another, each within its own work (game/console/command_budget.h).
#include <cstddef>

#include "console/console_mox2.h"

// The most text that may wait; a command beyond it is dropped with a warning,
// and every command after it too.
constexpr size_t STARTUP_WAIT_BYTES_MAX = size_t{4} << 20;

// Start-up begins: commands that need the game wait from now on.
void startup_wait_begin();

// Start-up has finished: the waiting commands run in the order they came.
void startup_wait_end();

// Start-up failed: the waiting commands are dropped.
void startup_wait_cancel();

// Called by every command handler before it acts, with whether the command
// needs the game and whether it sets a setting, which never waits (the
// settings choose the window, the renderer and the textures the start opens):
// 1 when the command has been put aside to run once start-up has finished, 0
// when it is to run now.
int startup_wait(const con_args& args, bool needs_the_game, bool sets_a_setting = false);
