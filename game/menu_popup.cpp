/*
 * Opens a popup on the current menu level and closes it again right after the next click that goes
 * through menuproc, so a popup lasts exactly one click.
 */
#include "game/menu_popup.h"

#include "game/game_state.h"
#include "game/host_procs.h"

namespace {
bool popup_open = false;
}  // namespace

void menu_popup_open(int popup) {
  if (!screen.menu_active || !gui.setmenulevel || !gui.getmenulevel) return;
  gui.setmenulevel(gui.getmenulevel(), popup);
  popup_open = true;
}

void menu_click(int button) {
  if (!gui.menuproc) return;
  const bool was_open = popup_open;
  gui.menuproc(button);
  if (was_open && gui.setmenulevel && gui.getmenulevel) {
    gui.setmenulevel(gui.getmenulevel(), -1);
    popup_open = false;
  }
}
