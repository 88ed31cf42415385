#include "game/input/driving.h"

#include "core/free_camera.h"
#include "core/world/obj_world.h"
#include "game/input/input.h"
#include "game/shared/game_state.h"
#include "game/shared/gui_bindings.h"
#include "game/world/loaded_race.h"

namespace {
// A one-shot action: its key's press is taken once.
bool take_press(int action) {
  const int key = action_key(action);
  if (!input.keydown[key]) return false;
  input.keydown[key] = 0;
  return true;
}

// A held action: its key stays marked while it is down.
bool held(int action) { return input.keydown[action_key(action)] != 0; }
}  // namespace

void drive_from_keys() {
  if (input.keydown[KEY_ESCAPE] && current_race.race_loaded && !current_race.race_stopped) {
    show_menu(!screen.menu_active, menu_reason::escape);
    input.keydown[KEY_ESCAPE] = 0;
  } else if (input.keydown[KEY_ESCAPE] && screen.menu_active && gui.getmenulevel && gui.setmenulevel) {
    // Out of a race, Esc leaves any page for the main menu, as its Main menu
    // button does: a page whose buttons lie out of reach never holds the
    // player.
    if (gui.getmenulevel() != MENU_LEVEL_MAIN) gui.setmenulevel(MENU_LEVEL_MAIN, -1);
    input.keydown[KEY_ESCAPE] = 0;
  }
  if (screen.menu_active) return;
  obj_world* const car = current_race.player_car;
  // One-shot actions take their press once and send their command to the
  // player's car; a press with no car is taken all the same.
  const struct {
    int action, code;
  } one_shot[] = {
      {ACTION_RETURN, CMD_CARRETURN},       {ACTION_SHIFTUP, CMD_GEAR_UP},
      {ACTION_SHIFTDOWN, CMD_GEAR_DOWN},    {ACTION_CAMERANEXT, CMD_CAMERA_NEXT},
      {ACTION_CAMERAPREV, CMD_CAMERA_PREV},
  };
  for (const auto& a : one_shot)
    if (take_press(a.action) && car) car->command(a.code);
  // Held actions drive the car every frame while their keys stay down.
  if (!car) return;
  if (held(ACTION_FORWARD)) car->move(1.0f);
  if (held(ACTION_BACKWARD)) {
    car->move(-1.0f);
    if (camera) camera->pitch = 0;
  }
  if (held(ACTION_STEERLEFT)) car->turn(-1.0f);
  if (held(ACTION_STEERRIGHT)) car->turn(1.0f);
}
