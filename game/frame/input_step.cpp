/*
 * Calls the frame's menu, driving and key-reading steps in turn.
 */
#include "game/frame/input_step.h"

#include "game/input/driving.h"
#include "game/input/keys.h"
#include "game/menus/host_procs.h"

void game_input_proc() {
  menus_take_click();
  drive_from_keys();
  keys_input_read();
}
