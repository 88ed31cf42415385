/*
 * Opens a popup over the current menu page at once, or holds it until the menus are up; a click
 * passed to the menu procedure closes a popup that was open before it.
 */
#include "game/menus/menu_popup.h"

#include "game/shared/game_state.h"
#include "game/shared/gui_bindings.h"

namespace {
bool popup_open = false;
int waiting_popup = -1;
}  // namespace

void menu_popup_open(int popup) {
  if (!gui.setmenulevel || !gui.getmenulevel) return;
  if (!screen.menu_active) {
    waiting_popup = popup;
    return;
  }
  gui.setmenulevel(gui.getmenulevel(), popup);
  popup_open = true;
  waiting_popup = -1;
}

void menu_popup_open_waiting() {
  if (waiting_popup >= 0 && screen.menu_active) menu_popup_open(waiting_popup);
}

void menu_click(int button) {
  if (!gui.menuproc) return;
  const bool was_open = popup_open;
  gui.menuproc(button);
  // Tested on the state before the call, so a popup opened during the click itself stays open.
  if (was_open && gui.setmenulevel && gui.getmenulevel) {
    gui.setmenulevel(gui.getmenulevel(), -1);
    popup_open = false;
  }
}
